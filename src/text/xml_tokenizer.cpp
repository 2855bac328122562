#include "text/xml_tokenizer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace t7 {

namespace {

constexpr size_t kNotFound = std::u16string_view::npos;

// The first offset from `i` whose unit is a, b or c, or the text's length. Four units are
// tested at a time: a lane of x ^ pattern is zero where the unit matches.
inline size_t FindAny(std::u16string_view text, size_t i, char16_t a, char16_t b, char16_t c) {
  constexpr uint64_t kOnes = 0x0001000100010001ull, kHighs = 0x8000800080008000ull;
  auto hasZeroLane = [](uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
  const uint64_t pa = a * kOnes, pb = b * kOnes, pc = c * kOnes;
  const char16_t* p = text.data();
  const size_t n = text.size();
  for (; i + 4 <= n; i += 4) {
    uint64_t x;
    std::memcpy(&x, p + i, sizeof(x));
    if (hasZeroLane(x ^ pa) || hasZeroLane(x ^ pb) || hasZeroLane(x ^ pc)) break;
  }
  for (; i < n; ++i)
    if (p[i] == a || p[i] == b || p[i] == c) return i;
  return n;
}

// The first offset from `i` whose unit is c, or the text's length.
inline size_t FindUnit(std::u16string_view text, size_t i, char16_t c) {
  constexpr uint64_t kOnes = 0x0001000100010001ull, kHighs = 0x8000800080008000ull;
  const uint64_t pattern = c * kOnes;
  const char16_t* p = text.data();
  const size_t n = text.size();
  for (; i + 4 <= n; i += 4) {
    uint64_t x;
    std::memcpy(&x, p + i, sizeof(x));
    x ^= pattern;
    if (((x - kOnes) & ~x & kHighs) != 0) break;
  }
  for (; i < n; ++i)
    if (p[i] == c) return i;
  return n;
}

bool CanStartTagName(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u':' || c == u'_' ||
         c > 0x7A;
}

std::u16string Incorrect(const char* what, size_t offset) {
  return AsciiText("Incorrect ") + AsciiText(what) + AsciiText(" at offset ") +
         AsciiText(std::to_string(offset));
}

}  // namespace

bool IsXmlSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

size_t TagNameLength(std::u16string_view afterOpener) {
  size_t n = 0;
  while (n < afterOpener.size() && !IsXmlSpace(afterOpener[n]) && afterOpener[n] != u'/' &&
         afterOpener[n] != u'>')
    ++n;
  return n;
}

std::u16string AsciiText(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

void XmlTokenizer::Error(XmlToken& token, std::u16string problem, size_t resume) {
  token.type = XmlNodeType::kError;
  token.length = resume - token.start;
  token.problem = std::move(problem);
  pos_ = resume;
}

void XmlTokenizer::Unterminated(XmlToken& token, const char* construct) {
  Error(token,
        AsciiText(construct) + AsciiText(" at offset ") + AsciiText(std::to_string(token.start)) +
            AsciiText(" unterminated"),
        text_.size());
}

// The offset just past the closing ">", or kNotFound.
size_t XmlTokenizer::FindTagEnd(size_t from, bool honourQuotes) const {
  const size_t n = text_.size();
  for (size_t i = from;;) {
    i = honourQuotes ? FindAny(text_, i, u'>', u'"', u'\'') : FindUnit(text_, i, u'>');
    if (i == n) return kNotFound;
    const char16_t c = text_[i];
    if (c == u'>') return i + 1;
    const size_t close = FindUnit(text_, i + 1, c);  // the end of the quoted value
    if (close == n) return kNotFound;
    i = close + 1;
  }
}

// A DOCTYPE may hold an internal subset with nested declarations, comments and quoted texts.
size_t XmlTokenizer::FindDoctypeEnd(size_t from) const {
  int depth = 1;
  char16_t quote = 0;
  for (size_t i = from; i < text_.size(); ++i) {
    const char16_t c = text_[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (text_.substr(i, 4) == u"<!--") {
      const size_t end = text_.find(u"-->", i + 4);
      if (end == kNotFound) return kNotFound;
      i = end + 2;
    } else if (c == u'<') {
      ++depth;
    } else if (c == u'>' && --depth == 0) {
      return i + 1;
    }
  }
  return kNotFound;
}

bool XmlTokenizer::Next(XmlToken& token) {
  if (pos_ >= text_.size()) return false;
  // Reset field by field: the problem text keeps its buffer for the next error.
  token.type = XmlNodeType::kText;
  token.start = pos_;
  token.length = token.nameStart = token.nameLength = 0;
  token.emptyElement = false;
  token.problem.clear();
  const size_t n = text_.size();

  if (text_[pos_] != u'<') {
    const size_t end = FindUnit(text_, pos_, u'<');
    token.type = XmlNodeType::kWhitespace;
    for (size_t i = pos_; i < end; ++i) {
      if (!IsXmlSpace(text_[i])) {
        token.type = XmlNodeType::kText;
        break;
      }
    }
    token.length = end - pos_;
    pos_ = end;
    return true;
  }

  auto at = [&](size_t i) -> char16_t { return i < n ? text_[i] : 0; };
  const size_t start = pos_;
  const char16_t c1 = at(start + 1);
  auto finish = [&](XmlNodeType type, size_t end) {
    token.type = type;
    token.length = end - start;
    pos_ = end;
  };

  if (c1 == u'/') {
    const size_t end = FindTagEnd(start + 2, false);
    if (end == kNotFound) {
      Unterminated(token, "Element end tag");
      return true;
    }
    token.nameStart = start + 2;
    token.nameLength = TagNameLength(text_.substr(start + 2, end - 1 - (start + 2)));
    finish(XmlNodeType::kEndTag, end);
  } else if (c1 == u'?') {
    const size_t close = text_.find(u"?>", start + 2);
    if (close == kNotFound) {
      Unterminated(token, "Processing instruction");
      return true;
    }
    finish(XmlNodeType::kProcessingInstruction, close + 2);
  } else if (c1 == u'!') {
    const char16_t c2 = at(start + 2);
    if (c2 == u'-') {
      if (at(start + 3) != u'-') {
        Error(token, Incorrect("comment tag", start), start + 1);
        return true;
      }
      const size_t close = text_.find(u"-->", start + 4);
      if (close == kNotFound) {
        Unterminated(token, "Comment");
        return true;
      }
      finish(XmlNodeType::kComment, close + 3);
    } else if (c2 == u'[') {
      if (at(start + 3) != u'C') {
        Error(token, Incorrect("tag", start), start + 1);
        return true;
      }
      const size_t close = text_.find(u"]]>", start + 3);
      if (close == kNotFound) {
        Unterminated(token, "CDATA Section");
        return true;
      }
      // The content starts after "<![CDATA["; only "<![C" is checked.
      token.nameStart = std::min(start + 9, close);
      token.nameLength = close - token.nameStart;
      finish(XmlNodeType::kCData, close + 3);
    } else if (c2 == u'D') {
      const size_t end = FindDoctypeEnd(start + 2);
      if (end == kNotFound) {
        Unterminated(token, "Doctype");
        return true;
      }
      finish(XmlNodeType::kDeclaration, end);
    } else if (c2 == u'E' || c2 == u'A' || c2 == u'N') {
      const size_t end = FindTagEnd(start + 2, true);
      if (end == kNotFound) {
        Unterminated(token, "tag");
        return true;
      }
      finish(XmlNodeType::kDeclaration, end);
    } else {
      Error(token, Incorrect("! tag", start), start + 1);
    }
  } else if (start + 1 < n && CanStartTagName(c1)) {
    const size_t end = FindTagEnd(start + 1, true);
    if (end == kNotFound) {
      Unterminated(token, "Element tag");
      return true;
    }
    token.nameStart = start + 1;
    token.nameLength = TagNameLength(text_.substr(start + 1, end - 1 - (start + 1)));
    token.emptyElement = text_[end - 2] == u'/';
    finish(XmlNodeType::kStartTag, end);
  } else {
    Error(token, Incorrect("tag name character", start), start + 1);
  }
  return true;
}

}  // namespace t7
