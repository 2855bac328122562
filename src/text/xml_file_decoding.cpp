/*
 * Turns the bytes of a text file into UTF-16, or keeps them as UTF-8 on request, and notes in a
 * diagnostic text how it went. The encoding comes from a byte order mark, else from the XML
 * declaration or an HTML meta element in the first 1024 bytes, else from a leading '<', else from
 * a test for UTF-8, with the ANSI code page last. Zero bytes or units are dropped on the way.
 * UTF-16 with a mark is assembled here; other text that is not kept goes through
 * ConvertFromCodePage.
 */
#include "text/xml_file_decoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "base/utf.h"
#include "text/charset_names.h"
#include "text/code_page.h"
#include "text/xml_tokenizer.h"

namespace t7 {

namespace {

constexpr size_t kHeadSize = 1024;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

// The value of an attribute inside the text of a tag (after its name).
std::optional<std::u16string_view> AttributeValue(std::u16string_view tag, std::u16string_view name,
                                                  bool ignoreCase) {
  size_t i = 0;
  const size_t n = tag.size();
  while (i < n) {
    while (i < n && (IsXmlSpace(tag[i]) || tag[i] == u'/' || tag[i] == u'?')) ++i;
    const size_t nameStart = i;
    while (i < n && !IsXmlSpace(tag[i]) && tag[i] != u'=' && tag[i] != u'>' && tag[i] != u'/' && tag[i] != u'?') ++i;
    const std::u16string_view attribute = tag.substr(nameStart, i - nameStart);
    while (i < n && IsXmlSpace(tag[i])) ++i;
    std::u16string_view value;
    if (i < n && tag[i] == u'=') {
      ++i;
      while (i < n && IsXmlSpace(tag[i])) ++i;
      if (i < n && (tag[i] == u'"' || tag[i] == u'\'')) {
        const char16_t quote = tag[i++];
        // Without a closing quote the value runs to the end of the tag. i may then pass n, which
        // the loop conditions allow.
        const size_t close = std::min(tag.find(quote, i), n);
        value = tag.substr(i, close - i);
        i = close + 1;
      } else {
        const size_t valueStart = i;
        while (i < n && !IsXmlSpace(tag[i]) && tag[i] != u'>') ++i;
        value = tag.substr(valueStart, i - valueStart);
      }
    } else if (attribute.empty()) {
      // A '>' ends a name but is not skipped above, so without this step the loop would stand
      // still.
      ++i;  // a stray character
      continue;
    }
    // An attribute without a value gives an empty view, unlike the nullopt for a missing one. The
    // view points into tag and lives no longer than its text.
    if (ignoreCase ? EqualsIgnoringCase(attribute, name) : attribute == name) return value;
  }
  return std::nullopt;
}

// "text/html; charset=windows-1252" gives "windows-1252".
std::u16string CharsetOfContentType(std::u16string_view content) {
  // Lowering keeps the length, so a position in lower holds for content, from which the name is
  // cut with its own case. In the example "charset" is at 11, '=' at 18, and the name starts at
  // 19.
  std::u16string lower(content);
  for (auto& c : lower) c = Lower(c);
  size_t i = lower.find(u"charset");
  if (i == std::u16string::npos) return {};
  i += 7;
  while (i < content.size() && IsXmlSpace(content[i])) ++i;
  if (i >= content.size() || content[i] != u'=') return {};
  ++i;
  while (i < content.size() && IsXmlSpace(content[i])) ++i;
  const size_t start = i;
  while (i < content.size() && !IsXmlSpace(content[i]) && content[i] != u';' && content[i] != u'"' &&
         content[i] != u'\'')
    ++i;
  return std::u16string(content.substr(start, i - start));
}

// Looks at meta elements between the start and end tags of head, and only if the first start tag
// is html, so other XML gives an empty name at its first element. Token positions are offsets into
// the text passed in.
std::u16string HtmlMetaCharset(std::u16string_view head) {
  XmlTokenizer tokenizer(head);
  XmlToken token;
  bool firstElement = true;
  bool inHead = false;
  while (tokenizer.Next(token)) {
    const std::u16string_view name = head.substr(token.nameStart, token.nameLength);
    if (token.type == XmlNodeType::kEndTag && EqualsIgnoringCase(name, u"head")) break;
    if (token.type != XmlNodeType::kStartTag) continue;
    if (firstElement && !EqualsIgnoringCase(name, u"html")) break;
    firstElement = false;
    if (EqualsIgnoringCase(name, u"head")) inHead = true;
    if (!inHead || !EqualsIgnoringCase(name, u"meta")) continue;
    const size_t attributesStart = token.nameStart + token.nameLength;
    const std::u16string_view attributes =
        head.substr(attributesStart, token.start + token.length - attributesStart);
    const auto equiv = AttributeValue(attributes, u"http-equiv", true);
    const auto content = AttributeValue(attributes, u"content", true);
    if (equiv && content && EqualsIgnoringCase(*equiv, u"content-type")) {
      std::u16string charset = CharsetOfContentType(*content);
      // A content-type without a charset does not end the search; a later meta may still give one.
      if (!charset.empty()) return charset;
    }
  }
  return {};
}

std::u16string Number(size_t n) { return AsciiText(std::to_string(n)); }

}  // namespace

std::u16string DeclaredEncoding(std::u16string_view head) {
  // The character after "<?xml" keeps out targets such as "<?xml-stylesheet", and the size test
  // must come before head[5] is read. With a declaration the meta elements are not consulted, even
  // when it names no encoding.
  if (head.starts_with(u"<?xml") && head.size() > 5 && (IsXmlSpace(head[5]) || head[5] == u'?')) {
    const size_t end = std::min(head.find(u"?>"), head.size());
    const auto encoding = AttributeValue(head.substr(5, end - 5), u"encoding", false);
    return encoding ? std::u16string(*encoding) : std::u16string();
  }
  return HtmlMetaCharset(head);
}

// A lead byte 110xxxxx (or a stray 10xxxxxx) takes one following byte, 1110xxxx two,
// 11110xxx three, 11111xxx fails; a following byte only has to be 0x80 or above.
bool PassesUtf8Test(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size() && bytes[i] != 0) {
    const auto b = static_cast<uint8_t>(bytes[i++]);
    if (b < 0x80) continue;
    if ((b & 0xF8) == 0xF8) return false;
    // Accented ANSI text tends to fail here: 0xE9 0x20 asks for two following bytes, and 0x20 is
    // below 0x80.
    const int more = (b & 0xF0) == 0xF0 ? 3 : (b & 0xE0) == 0xE0 ? 2 : 1;
    for (int k = 0; k < more; ++k, ++i)
      if (i >= bytes.size() || static_cast<uint8_t>(bytes[i]) < 0x80) return false;
  }
  return true;
}

std::u16string FromUtf8AsciiFirst(std::string_view bytes) {
  size_t ascii = 0;
  while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
  std::u16string out(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(ascii));
  if (ascii < bytes.size()) out += FromUtf8(bytes.substr(ascii));
  return out;
}

// Counts the UTF-16 units that the text would take, or gives -1 at the first ill-formed or cut
// sequence. 0xC3 0xA9, 0xE2 0x82 0xAC and 0xF0 0x9F 0x98 0x80 make 1 + 1 + 2 = 4.
ptrdiff_t Utf16LengthOfUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto* end = p + bytes.size();
  ptrdiff_t units = 0;
  while (p < end) {
    // Plain ASCII, eight bytes at a time.
    while (end - p >= 8) {
      uint64_t eight;
      std::memcpy(&eight, p, 8);
      if (eight & 0x8080808080808080ull) break;
      p += 8;
      units += 8;
    }
    if (p == end) break;
    const uint8_t lead = *p++;
    ++units;
    if (lead < 0x80) continue;
    auto follows = [&](uint8_t low, uint8_t high) { return p < end && *p >= low && *p <= high && (++p, true); };
    bool ok;
    // The narrowed second-byte ranges shut out overlong forms (0xE0, 0xF0), surrogates (0xED) and
    // values above U+10FFFF (0xF4). 0xED must be tested before the 0xE1 to 0xEF branch, which
    // includes it.
    if (lead >= 0xC2 && lead <= 0xDF) {
      ok = follows(0x80, 0xBF);
    } else if (lead == 0xE0) {
      ok = follows(0xA0, 0xBF) && follows(0x80, 0xBF);
    } else if (lead == 0xED) {
      ok = follows(0x80, 0x9F) && follows(0x80, 0xBF);
    } else if (lead >= 0xE1 && lead <= 0xEF) {
      ok = follows(0x80, 0xBF) && follows(0x80, 0xBF);
    } else if (lead == 0xF0) {
      ok = follows(0x90, 0xBF) && follows(0x80, 0xBF) && follows(0x80, 0xBF);
      ++units;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
      ok = follows(0x80, 0xBF) && follows(0x80, 0xBF) && follows(0x80, 0xBF);
      ++units;
    } else if (lead == 0xF4) {
      ok = follows(0x80, 0x8F) && follows(0x80, 0xBF) && follows(0x80, 0xBF);
      ++units;
    } else {
      ok = false;
    }
    if (!ok) return -1;
  }
  return units;
}

DecodedText DecodeTextFile(std::string_view bytes, bool keepUtf8) {
  DecodedText out;
  if (bytes.empty()) {
    out.diagnostic = u"0 length ";
    return out;
  }
  const std::string_view head = bytes.substr(0, kHeadSize);
  std::u16string encoding;
  size_t skip = 0;
  bool utf16 = false;
  if (head.starts_with("\xEF\xBB\xBF")) {
    encoding = u"UTF-8";
    out.utf8Mark = true;
    skip = 3;
  } else if (head.starts_with("\xFF\xFE")) {
    encoding = u"UTF-16LE";
    out.utf16LittleEndian = utf16 = true;
    skip = 2;
  } else if (head.starts_with("\xFE\xFF")) {
    encoding = u"UTF-16BE";
    out.utf16BigEndian = utf16 = true;
    skip = 2;
  }
  std::u16string& diagnostic = out.diagnostic;
  if (skip) {
    diagnostic = encoding + u" BOM +";
  } else {
    encoding = DeclaredEncoding(FromUtf8AsciiFirst(head));
    if (encoding.empty() && head[0] == '<') encoding = u"UTF-8";
    diagnostic = encoding.empty() ? u"ANSI " : encoding;
  }

  const std::string_view body = bytes.substr(skip);
  if (utf16) {
    // An odd last byte is dropped. Below, lo and hi are the first and second byte of a unit, so
    // big-endian 0x00 0x41 makes (0x00 << 8) | 0x41, U+0041.
    const size_t units = body.size() / 2;
    diagnostic += u"length " + Number(units) + u" ";
    out.text.reserve(units);
    for (size_t i = 0; i < units; ++i) {
      const auto lo = static_cast<uint8_t>(body[2 * i]);
      const auto hi = static_cast<uint8_t>(body[2 * i + 1]);
      const char16_t unit = out.utf16BigEndian ? static_cast<char16_t>((lo << 8) | hi)
                                               : static_cast<char16_t>((hi << 8) | lo);
      if (unit != 0) out.text.push_back(unit);
    }
    if (out.text.size() != units) diagnostic += u"(" + Number(units - out.text.size()) + u" nulls removed) ";
    if (out.utf16BigEndian) diagnostic += u"endian swap ";
    return out;
  }

  diagnostic += u"length " + Number(body.size()) + u" ";
  // Zero bytes are removed; a text without any (every usual one) is converted where it lies.
  std::string withoutNulls;
  std::string_view buffer = body;
  if (body.find('\0') != std::string_view::npos) {
    withoutNulls.reserve(body.size());
    std::copy_if(body.begin(), body.end(), std::back_inserter(withoutNulls), [](char c) { return c != 0; });
    buffer = withoutNulls;
    diagnostic += u"(" + Number(body.size() - buffer.size()) + u" nulls removed) ";
  }
  // Made after the zeros are removed, because the test stops at the first zero byte and would pass
  // what lies behind it unseen.
  if (encoding.empty() && PassesUtf8Test(buffer)) {
    encoding = u"UTF-8";
    diagnostic += u"(used UTF-8 detection) ";
  }
  uint32_t codePage = encoding.empty() ? 0 : CodePageOfCharset(encoding);
  if (codePage == 0) codePage = AnsiCodePage();
  // Only well-formed text is kept as bytes; a count of -1 falls through to the conversion, which
  // puts in replacement characters.
  if (keepUtf8 && codePage == kCodePageUtf8) {
    const ptrdiff_t units = Utf16LengthOfUtf8(buffer);
    if (units >= 0) {
      // The move may empty what buffer points at, so the units are counted before it.
      out.utf8 = withoutNulls.empty() ? std::string(buffer) : std::move(withoutNulls);
      out.keptUtf8 = true;
      diagnostic += u"to " + Number(static_cast<size_t>(units)) + u" wide chars ";
      return out;
    }
  }
  // A code page that the converter refuses leaves the text empty, and the diagnostic then reports
  // 0 wide chars.
  out.text = ConvertFromCodePage(codePage, buffer).value_or(std::u16string());
  diagnostic += u"to " + Number(out.text.size()) + u" wide chars ";
  return out;
}

}  // namespace t7
