// The native converter: iconv, shaped to give what MultiByteToWideChar gives.
#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "text/charset_names.h"
#include "text/code_page.h"
#include "text/code_page_windows_bytes.h"

namespace t7 {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Chooses the path in ConvertFromCodePage: a table lookup per byte, a walk over lead and trail
// bytes, or iconv run over the text as a whole. GB18030 counts as stateful because its characters
// take up to four bytes, which the pair walk cannot follow.
enum class Kind { kSingleByte, kDoubleByte, kStateful };

struct NativeCodePage {
  uint32_t codePage;
  const char* iconvName;
  Kind kind;
};

// UTF-8 has no row because ConvertFromCodePage handles it before the lookup; 1200, 1201 and 65005
// have none either, so they give no result. Two pages may share a converter, as 28598 and 38598
// do.
constexpr NativeCodePage kNativeCodePages[] = {
    {37, "IBM037", Kind::kSingleByte},        {437, "CP437", Kind::kSingleByte},
    {500, "IBM500", Kind::kSingleByte},       {737, "CP737", Kind::kSingleByte},
    {775, "CP775", Kind::kSingleByte},        {850, "CP850", Kind::kSingleByte},
    {852, "CP852", Kind::kSingleByte},        {855, "CP855", Kind::kSingleByte},
    {857, "CP857", Kind::kSingleByte},        {858, "CP858", Kind::kSingleByte},
    {860, "CP860", Kind::kSingleByte},        {861, "CP861", Kind::kSingleByte},
    {862, "CP862", Kind::kSingleByte},        {863, "CP863", Kind::kSingleByte},
    {864, "CP864", Kind::kSingleByte},        {865, "CP865", Kind::kSingleByte},
    {866, "CP866", Kind::kSingleByte},        {869, "CP869", Kind::kSingleByte},
    {874, "CP874", Kind::kSingleByte},        {1026, "IBM1026", Kind::kSingleByte},
    {1250, "CP1250", Kind::kSingleByte},      {1251, "CP1251", Kind::kSingleByte},
    {1252, "CP1252", Kind::kSingleByte},      {1253, "CP1253", Kind::kSingleByte},
    {1254, "CP1254", Kind::kSingleByte},      {1255, "CP1255", Kind::kSingleByte},
    {1256, "CP1256", Kind::kSingleByte},      {1257, "CP1257", Kind::kSingleByte},
    {1258, "CP1258", Kind::kSingleByte},      {10000, "MACINTOSH", Kind::kSingleByte},
    {10007, "MAC-CYRILLIC", Kind::kSingleByte}, {20127, "ASCII", Kind::kSingleByte},
    {20866, "KOI8-R", Kind::kSingleByte},     {21866, "KOI8-U", Kind::kSingleByte},
    {28591, "ISO-8859-1", Kind::kSingleByte}, {28592, "ISO-8859-2", Kind::kSingleByte},
    {28593, "ISO-8859-3", Kind::kSingleByte}, {28594, "ISO-8859-4", Kind::kSingleByte},
    {28595, "ISO-8859-5", Kind::kSingleByte}, {28596, "ISO-8859-6", Kind::kSingleByte},
    {28597, "ISO-8859-7", Kind::kSingleByte}, {28598, "ISO-8859-8", Kind::kSingleByte},
    {28599, "ISO-8859-9", Kind::kSingleByte}, {28603, "ISO-8859-13", Kind::kSingleByte},
    {28605, "ISO-8859-15", Kind::kSingleByte}, {38598, "ISO-8859-8", Kind::kSingleByte},
    {932, "CP932", Kind::kDoubleByte},        {936, "CP936", Kind::kDoubleByte},
    {949, "CP949", Kind::kDoubleByte},        {950, "CP950", Kind::kDoubleByte},
    {1361, "JOHAB", Kind::kDoubleByte},       {20932, "EUC-JP", Kind::kDoubleByte},
    {50220, "ISO-2022-JP", Kind::kStateful},  {50225, "ISO-2022-KR", Kind::kStateful},
    {54936, "GB18030", Kind::kStateful},      {kCodePageUtf7, "UTF-7", Kind::kStateful},
};

const NativeCodePage* FindNativeCodePage(uint32_t codePage) {
  for (const auto& cp : kNativeCodePages)
    if (cp.codePage == codePage) return &cp;
  return nullptr;
}

std::optional<char16_t> WindowsByte(uint32_t codePage, uint8_t byte) {
  const auto all = WindowsByteMappings();
  // The search needs the mappings sorted by code page, then byte. lower_bound stops at the first
  // entry not below the key, which may belong to another byte or page, hence the equality test
  // after it.
  const auto it = std::lower_bound(all.begin(), all.end(), std::pair{codePage, byte},
                                   [](const WindowsByteMapping& m, const auto& key) {
                                     return std::pair<uint32_t, uint8_t>{m.codePage, m.byte} < key;
                                   });
  if (it != all.end() && it->codePage == codePage && it->byte == byte) return it->character;
  return std::nullopt;
}

// ConvertDoubleByte asks this only for bytes of 0x80 and above without a Windows mapping. For 932
// the range 0xA0 to 0xDF is left out because half-width katakana are single bytes: 0x83 begins a
// pair, 0xB1 stands alone.
bool IsLeadByte(uint32_t codePage, uint8_t b) {
  switch (codePage) {
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 1361: return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
    case 20932: return b == 0x8E || (b >= 0xA1 && b <= 0xFE);
    default: return b >= 0x81 && b <= 0xFE;
  }
}

// What a double-byte code page gives for a lead byte without a valid trail byte.
char16_t DefaultCharacter(uint32_t codePage) {
  return codePage == 932 || codePage == 20932 ? u'\x30FB' : u'?';
}

// Owns one iconv descriptor, so copying is deleted: two owners would close it twice. Callers check
// ok() before the first conversion.
class Iconv {
 public:
  // Naming the byte order keeps iconv from putting a byte order mark before the text; Append
  // relies on the low byte coming first.
  explicit Iconv(const char* from) : cd_(iconv_open("UTF-16LE", from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts a whole piece, appending to out; false if any byte of it was rejected.
  bool Convert(std::string_view piece, std::u16string& out) {
    // Collected apart, so that a rejected piece leaves out as it was and the caller can add its
    // own default character.
    std::u16string converted;
    int error = 0;
    if (ConvertPrefix(piece, converted, error) != piece.size() || error) return false;
    out += converted;
    return true;
  }

  // Converts as far as it can; returns the number of bytes consumed.
  size_t ConvertPrefix(std::string_view bytes, std::u16string& out, int& error) {
    // Back to the initial shift state, so that one converter can serve many unrelated pieces.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[4096];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    error = 0;
    while (inLeft) {
      char* o = buffer;
      size_t oLeft = sizeof buffer;
      const size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
      Append(buffer, o, out);
      // E2BIG only means that the buffer is full, and the next round goes on with an empty one. On
      // other errors iconv leaves in at the start of the rejected sequence, so the returned count
      // is its position.
      if (r == static_cast<size_t>(-1) && errno != E2BIG) {
        error = errno;
        break;
      }
    }
    if (!error) {
      char* o = buffer;
      size_t oLeft = sizeof buffer;
      // A call without input makes iconv write what it still holds back, such as a letter that
      // might have combined with the next one.
      iconv(cd_, nullptr, nullptr, &o, &oLeft);
      Append(buffer, o, out);
    }
    return bytes.size() - inLeft;
  }

 private:
  static void Append(const char* begin, const char* end, std::u16string& out) {
    // Low byte first, whatever the machine's own order: 0xAC 0x20 becomes U+20AC.
    for (const char* p = begin; p + 1 < end; p += 2)
      out.push_back(static_cast<char16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8)));
  }
  iconv_t cd_;
};

// UTF-8 as the Windows converter reads it: a sequence that the end of the text cuts short
// becomes one replacement character for the rest; otherwise each ill-formed part becomes one.
std::u16string ConvertUtf8(std::string_view bytes) {
  // Converted through a small buffer, so that the text is written once, never cleared first.
  std::u16string out;
  out.reserve(bytes.size());  // never more units than bytes
  constexpr ptrdiff_t kChunk = 2048;
  char16_t chunk[kChunk];
  char16_t* o = chunk;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    // Emptied while fewer than eight units are free, so the ASCII loop below has room for at least
    // one step.
    if (chunk + kChunk - o < 8) {
      out.append(chunk, static_cast<size_t>(o - chunk));
      o = chunk;
    }
    // Plain ASCII, eight bytes at a time.
    while (end - p >= 8 && chunk + kChunk - o >= 8) {
      uint64_t eight;
      std::memcpy(&eight, p, 8);
      if (eight & 0x8080808080808080ull) break;
      for (int k = 0; k < 8; ++k) o[k] = p[k];
      o += 8;
      p += 8;
    }
    if (p == end) break;
    // A character beyond U+FFFF writes two units below.
    if (chunk + kChunk - o < 2) continue;  // the buffer is emptied first
    const uint8_t lead = *p++;
    if (lead < 0x80) {
      *o++ = lead;
      continue;
    }
    // XOR with 0x80 maps the trail bytes 0x80 to 0xBF to 0 to 0x3F and other bytes to 0x40 or
    // more, so one comparison tests the byte and leaves its six bits. Thus 0xC3 0xA9 gives 0xC0 |
    // 0x29, U+00E9.
    if (lead >= 0xC2 && lead <= 0xDF && p < end && (*p ^ 0x80u) < 0x40) {  // a whole two-byte form
      *o++ = static_cast<char16_t>(((lead & 0x1Fu) << 6) | (*p++ ^ 0x80u));
      continue;
    }
    const int more = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                   : lead >= 0xF0 && lead <= 0xF4 ? 3 : 0;
    if (more == 0) {
      *o++ = kReplacement;
      continue;
    }
    if (end - p < more) {
      *o++ = kReplacement;
      p = end;
      continue;
    }
    uint32_t value = lead & (more == 1 ? 0x1F : more == 2 ? 0x0F : 0x07);
    bool valid = false;
    int stage = more;
    // Runs once; a break leaves valid false and p at the byte to be read next as a lead. The
    // stages fall through, so a four-byte form takes all three steps. For 0xE2 0x82 0xAC the value
    // goes from 2 to 0x82 to 0x20AC.
    do {
      uint32_t c;
      if (stage == 3) {
        if ((c = *p ^ 0x80u) >= 0x40) break;
        value = (value << 6) | c;
        ++p;
        if (value < 0x10) break;  // overlong four-byte form
        stage = 2;
      }
      if (stage == 2) {
        if ((c = *p ^ 0x80u) >= 0x40) break;
        value = (value << 6) | c;
        if (value >= (0x110000 >> 6)) break;  // above U+10FFFF
        ++p;
        // Only three-byte forms can fail this test and the next: in a four-byte form the value is
        // at least 0x400 here, above both ranges.
        if (value < 0x20) break;  // overlong three-byte form
        if (value >= (0xD800 >> 6) && value <= (0xDFFF >> 6)) break;  // a surrogate
      }
      if ((c = *p ^ 0x80u) >= 0x40) break;
      value = (value << 6) | c;
      ++p;
      valid = value >= 0x80;
    } while (false);
    if (!valid) {
      *o++ = kReplacement;
    } else if (value >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00.
      value -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (value >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
    } else {
      *o++ = static_cast<char16_t>(value);
    }
  }
  out.append(chunk, static_cast<size_t>(o - chunk));
  return out;
}

using ByteTable = std::array<char16_t, 256>;

// Single-byte code pages convert through a table made once from iconv, byte by byte.
const ByteTable* SingleByteTable(const NativeCodePage& cp) {
  static std::mutex mutex;
  static std::map<uint32_t, std::unique_ptr<ByteTable>> tables;
  // The lock covers both lookup and filling. The returned pointer stays good after it is released,
  // because a finished table is neither removed nor refilled.
  std::lock_guard lock(mutex);
  auto& table = tables[cp.codePage];
  if (!table) {
    Iconv converter(cp.iconvName);
    if (!converter.ok()) return nullptr;
    table = std::make_unique<ByteTable>();
    for (int b = 0; b < 256; ++b) {
      std::u16string unit;
      const char byte = static_cast<char>(b);
      // The Windows mapping goes before iconv; a byte that neither of them turns into exactly one
      // unit becomes '?'.
      if (auto windows = WindowsByte(cp.codePage, static_cast<uint8_t>(b))) {
        (*table)[b] = *windows;
      } else if (converter.Convert(std::string_view(&byte, 1), unit) && unit.size() == 1) {
        (*table)[b] = unit[0];
      } else {
        (*table)[b] = u'?';
      }
    }
  }
  return table.get();
}

std::optional<std::u16string> ConvertDoubleByte(const NativeCodePage& cp, std::string_view bytes) {
  Iconv converter(cp.iconvName);
  if (!converter.ok()) return std::nullopt;
  std::u16string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (b < 0x80 && !WindowsByte(cp.codePage, b)) {
      out.push_back(b);
      ++i;
    } else if (auto windows = WindowsByte(cp.codePage, b)) {
      out.push_back(*windows);
      ++i;
    } else if (IsLeadByte(cp.codePage, b)) {
      // A pair that fails, or a lead byte that ends the text, gives one default character, and the
      // trail byte goes with it: in 932, 0x81 0x20 becomes U+30FB without a space. i may end one
      // past the size, which the loop condition allows.
      if (i + 1 >= bytes.size() || !converter.Convert(bytes.substr(i, 2), out))
        out.push_back(DefaultCharacter(cp.codePage));
      i += 2;
    } else {
      if (!converter.Convert(bytes.substr(i, 1), out)) out.push_back(u'?');
      ++i;
    }
  }
  return out;
}

// Converts up to a rejected byte, puts a replacement character for it and resumes behind it.
// ConvertPrefix resets the converter each time, so the rest is read from the initial shift state.
// In ISO-2022-JP the bytes a, 0xFF, b give a, U+FFFD, b.
std::optional<std::u16string> ConvertStateful(const NativeCodePage& cp, std::string_view bytes) {
  Iconv converter(cp.iconvName);
  if (!converter.ok()) return std::nullopt;
  std::u16string out;
  size_t i = 0;
  while (i < bytes.size()) {
    int error = 0;
    i += converter.ConvertPrefix(bytes.substr(i), out, error);
    if (!error) break;
    out.push_back(kReplacement);
    ++i;
  }
  return out;
}

}  // namespace

uint32_t AnsiCodePage() { return 1252; }

std::optional<std::u16string> ConvertFromCodePage(uint32_t codePage, std::string_view bytes) {
  if (codePage == kCodePageUtf8) return ConvertUtf8(bytes);
  const NativeCodePage* cp = FindNativeCodePage(codePage);
  // The page is looked up before the length is tested, so an unknown page gives nothing even for
  // an empty text.
  if (!cp) return std::nullopt;
  if (bytes.empty()) return std::u16string();
  switch (cp->kind) {
    case Kind::kSingleByte: {
      const ByteTable* table = SingleByteTable(*cp);
      if (!table) return std::nullopt;
      std::u16string out(bytes.size(), u'\0');
      for (size_t i = 0; i < bytes.size(); ++i) out[i] = (*table)[static_cast<uint8_t>(bytes[i])];
      return out;
    }
    case Kind::kDoubleByte: return ConvertDoubleByte(*cp, bytes);
    case Kind::kStateful: return ConvertStateful(*cp, bytes);
  }
  return std::nullopt;
}

}  // namespace t7
