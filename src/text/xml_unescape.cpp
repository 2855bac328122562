/*
 * Replaces character references by their characters in one pass. UnescapeText copies up to each
 * "&", looks for a ";" close behind it and hands what lies between to ReferenceValue, which
 * computes numbers itself and passes names to LookupNamedReference. Names are found in a hash
 * table built on first use. A value of 0 means "no character" throughout and leads to the "&"
 * being copied as it stands.
 */
#include "text/xml_unescape.h"

#include <array>
#include <cstdint>
#include <vector>

namespace t7 {

namespace {

// Also bounds the digits of a number: "#" leaves room for 8, which the 32-bit sum in
// ReferenceValue relies on.
constexpr size_t kMaxReferenceLength = 9;  // characters between "&" and ";"
constexpr size_t kBucketCount = 130;

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

std::u16string Folded(std::u16string_view name) {
  std::u16string out(name);
  for (auto& c : out) c = FoldAscii(c);
  return out;
}

bool HasCapital(std::u16string_view name) {
  for (char16_t c : name)
    if (c >= u'A' && c <= u'Z') return true;
  return false;
}

// Takes the folded name, so that spellings differing in case share a bucket and one bucket serves
// both searches of a lookup.
size_t BucketOf(std::u16string_view foldedName) {
  size_t sum = 0;
  for (char16_t c : foldedName) sum += c;
  return sum % kBucketCount;
}

struct ReferenceTable {
  struct Entry {
    std::u16string folded;
    NamedReference reference;
  };
  // Within a bucket the capitalised spelling of a pair comes first.
  std::array<std::vector<Entry>, kBucketCount> buckets;

  ReferenceTable() {
    // Two passes, because the lookup by folded name takes the first match in a bucket.
    for (bool capitalised : {true, false}) {
      for (const auto& ref : NamedReferences()) {
        if (HasCapital(ref.name) != capitalised) continue;
        std::u16string folded = Folded(ref.name);
        // The bucket is chosen before the name is moved from, as C++17 evaluates the called object
        // before the arguments.
        buckets[BucketOf(folded)].push_back({std::move(folded), ref});
      }
    }
  }
};

const ReferenceTable& Table() {
  static const ReferenceTable table;
  return table;
}

// Lower case suffices, since the reference body is folded first; "&#X4A;" therefore works too.
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The code point of a folded reference body, or 0 when it is malformed or unknown.
uint32_t ReferenceValue(std::u16string_view folded, std::u16string_view original) {
  if (folded.empty()) return 0;
  if (folded[0] != u'#') return LookupNamedReference(original);
  const bool hex = folded.size() > 1 && folded[1] == u'x';
  const std::u16string_view digits = folded.substr(hex ? 2 : 1);
  if (digits.empty()) return 0;
  uint32_t value = 0;
  for (char16_t c : digits) {
    const int d = hex ? HexDigit(c) : (c >= u'0' && c <= u'9' ? c - u'0' : -1);
    if (d < 0) return 0;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(d);  // at most 8 digits: no overflow
  }
  return value <= 0x10FFFF ? value : 0;
}

}  // namespace

char16_t LookupNamedReference(std::u16string_view name) {
  const std::u16string folded = Folded(name);
  const auto& bucket = Table().buckets[BucketOf(folded)];
  for (const auto& e : bucket)
    if (e.reference.name == name) return e.reference.character;
  for (const auto& e : bucket)
    if (e.folded == folded) return e.reference.character;
  return 0;
}

std::u16string UnescapeText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t amp = text.find(u'&', i);
    if (amp == std::u16string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, amp - i));
    size_t semicolon = 0;
    for (size_t k = amp + 1; k < text.size() && k <= amp + 1 + kMaxReferenceLength; ++k) {
      if (text[k] == u';') {
        semicolon = k;
        break;
      }
      if (text[k] >= 0x80) break;
    }
    uint32_t value = 0;
    // 0 can stand for "none", as a semicolon found here lies after the "&".
    if (semicolon) {
      const std::u16string_view body = text.substr(amp + 1, semicolon - amp - 1);
      value = ReferenceValue(Folded(body), body);
    }
    if (value == 0) {
      // Only the "&" is consumed, so a reference starting inside the rejected stretch is still
      // found: "&&amp;" gives "&&".
      out.push_back(u'&');
      i = amp + 1;
      continue;
    }
    if (value > 0xFFFF) {
      // Splits into a surrogate pair: 0x1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
      value -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(value));
    }
    // The result is not scanned again, so "&amp;lt;" gives "&lt;".
    i = semicolon + 1;
  }
  return out;
}

}  // namespace t7
