/*
 * Cuts the text into tokens in one forward scan, without copying: tokens hold offsets, and the
 * viewed text must outlive the tokenizer. Next starts at pos_ and takes either a run of text up to
 * the next "<" or, at a "<", the construct that the following units announce. A finder then looks
 * for the construct's end, and pos_ moves there. Malformed or cut-off markup goes through Error,
 * which also moves pos_ forward, so a loop over Next comes to an end for every input.
 */
#include "text/xml_tokenizer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace t7 {

namespace {

// The string searches report a miss with this value, while FindAny and FindUnit return the text's
// length; FindTagEnd translates between the two.
constexpr size_t kNotFound = std::u16string_view::npos;

// A unit as a number: the bytes of a UTF-8 text count from 0 to 255.
inline uint32_t U(char c) { return static_cast<unsigned char>(c); }
inline uint32_t U(char16_t c) { return c; }

// Lanes of a 64-bit word, for testing several units at a time: a lane of x ^ pattern is zero
// where the unit matches.
template <class Char>
struct Lanes {
  static constexpr size_t kCount = 8 / sizeof(Char);
  // A one in each lane, so that multiplying by a unit copies it to all lanes: 0x3C becomes
  // 0x003C003C003C003C for 16-bit units.
  static constexpr uint64_t kOnes = sizeof(Char) == 1 ? 0x0101010101010101ull : 0x0001000100010001ull;
  static constexpr uint64_t kHighs = kOnes << (8 * sizeof(Char) - 1);
  // Subtracting one makes a zero lane borrow and sets its top bit; "& ~v" drops lanes whose top
  // bit was set before. A borrow can also mark the lane above a zero one, so the result tells that
  // there is a zero lane, not which one it is.
  static bool HasZero(uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; }
};

// The first offset from `i` whose unit is a, b or c, or the text's length.
template <class Char>
inline size_t FindAny(std::basic_string_view<Char> text, size_t i, char a, char b, char c) {
  using L = Lanes<Char>;
  const uint64_t pa = U(a) * L::kOnes, pb = U(b) * L::kOnes, pc = U(c) * L::kOnes;
  const Char* p = text.data();
  const size_t n = text.size();
  // Whole words only, so the load does not read past the end of the text.
  for (; i + L::kCount <= n; i += L::kCount) {
    uint64_t x;
    // memcpy because the offset need not be aligned for a 64-bit load.
    std::memcpy(&x, p + i, sizeof(x));
    if (L::HasZero(x ^ pa) || L::HasZero(x ^ pb) || L::HasZero(x ^ pc)) break;
  }
  // Finds the exact unit within the word that stopped the loop above, and covers the tail shorter
  // than a word.
  for (; i < n; ++i)
    if (p[i] == static_cast<Char>(a) || p[i] == static_cast<Char>(b) || p[i] == static_cast<Char>(c)) return i;
  return n;
}

// The first offset from `i` whose unit is c, or the text's length.
template <class Char>
inline size_t FindUnit(std::basic_string_view<Char> text, size_t i, char c) {
  using L = Lanes<Char>;
  const uint64_t pattern = U(c) * L::kOnes;
  const Char* p = text.data();
  const size_t n = text.size();
  for (; i + L::kCount <= n; i += L::kCount) {
    uint64_t x;
    std::memcpy(&x, p + i, sizeof(x));
    if (L::HasZero(x ^ pattern)) break;
  }
  for (; i < n; ++i)
    if (p[i] == static_cast<Char>(c)) return i;
  return n;
}

// The first offset from `from` where the ASCII text `what` occurs, or kNotFound.
template <class Char, size_t N>
size_t FindAscii(std::basic_string_view<Char> text, const char (&what)[N], size_t from) {
  // N counts the literal's closing zero, hence N - 1 units. They are widened to Char so that one
  // literal serves both kinds of text.
  Char wide[N - 1];
  for (size_t k = 0; k + 1 < N; ++k) wide[k] = static_cast<Char>(what[k]);
  return text.find(std::basic_string_view<Char>(wide, N - 1), from);
}

template <class Char, size_t N>
bool StartsWithAscii(std::basic_string_view<Char> text, size_t at, const char (&what)[N]) {
  // `at` must not lie beyond the text's end, or the subtraction would wrap around.
  if (text.size() - at < N - 1) return false;
  for (size_t k = 0; k + 1 < N; ++k)
    if (text[at + k] != static_cast<Char>(what[k])) return false;
  return true;
}

bool CanStartTagName(uint32_t c) {
  // Everything above "z" passes, "{" and "~" as well as the units of non-ASCII characters; digits,
  // "-" and "." do not start a name.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ':' || c == '_' || c > 0x7A;
}

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool IsXmlSpace(char16_t c) { return IsSpace(c); }

// The ASCII units that end a tag name: white space, "/" and ">".
constexpr std::array<bool, 128> kEndsTagName = [] {
  std::array<bool, 128> ends{};
  for (const char c : {' ', '\t', '\r', '\n', '/', '>'}) ends[static_cast<size_t>(c)] = true;
  return ends;
}();

// Gives 0 when the text is empty or starts with white space, "/" or ">". Units from 128 up belong
// to the name and must not index the table.
template <class Char>
size_t TagNameLength(std::basic_string_view<Char> afterOpener) {
  size_t n = 0;
  for (; n < afterOpener.size(); ++n) {
    const uint32_t c = U(afterOpener[n]);
    if (c < 128 && kEndsTagName[c]) break;
  }
  return n;
}

std::u16string AsciiText(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// For error tokens, since `problem` is null in the others. Gives "Comment at offset 5
// unterminated" or "Incorrect tag name character at offset 5".
std::u16string TokenProblem(const XmlToken& token, size_t offset) {
  const std::u16string at = AsciiText(" at offset ") + AsciiText(std::to_string(offset));
  if (token.unterminated) return AsciiText(token.problem) + at + AsciiText(" unterminated");
  return AsciiText("Incorrect ") + AsciiText(token.problem) + at;
}

// Needs token.start to be set. Malformed markup resumes one unit after the "<", so "<1>" gives an
// error token of length 1 and then the text "1>".
template <class Char>
void BasicXmlTokenizer<Char>::Error(XmlToken& token, const char* problem, size_t resume) {
  token.type = XmlNodeType::kError;
  token.length = resume - token.start;
  token.problem = problem;
  pos_ = resume;
}

// The token takes the rest of the text, so the following call of Next returns false.
template <class Char>
void BasicXmlTokenizer<Char>::Unterminated(XmlToken& token, const char* construct) {
  Error(token, construct, text_.size());
  token.unterminated = true;
}

// The offset just past the closing ">", or kNotFound.
template <class Char>
size_t BasicXmlTokenizer<Char>::FindTagEnd(size_t from, bool honourQuotes) const {
  const size_t n = text_.size();
  for (size_t i = from;;) {
    // With quotes honoured, a ">" inside an attribute value does not end the tag, as in <a
    // b="x>y">.
    i = honourQuotes ? FindAny(text_, i, '>', '"', '\'') : FindUnit(text_, i, '>');
    if (i == n) return kNotFound;
    const Char c = text_[i];
    if (c == Char('>')) return i + 1;
    // Only the same kind of quote closes the value. If it never comes, the tag counts as
    // unterminated even when a ">" follows.
    const size_t close = FindUnit(text_, i + 1, static_cast<char>(c));  // the end of the quoted value
    if (close == n) return kNotFound;
    i = close + 1;
  }
}

// A DOCTYPE may hold an internal subset with nested declarations, comments and quoted texts.
template <class Char>
size_t BasicXmlTokenizer<Char>::FindDoctypeEnd(size_t from) const {
  // Counts the "<" still open, starting with that of the DOCTYPE itself, which lies before `from`.
  // In "<!DOCTYPE a [<!ELEMENT b ANY>]>" the depth goes 1, 2, 1, 0; the brackets play no part.
  int depth = 1;
  Char quote = 0;
  for (size_t i = from; i < text_.size(); ++i) {
    const Char c = text_[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == Char('"') || c == Char('\'')) {
      quote = c;
    } else if (c == Char('<') && StartsWithAscii(text_, i, "<!--")) {
      // A comment is skipped whole, because an apostrophe or ">" in it would upset the quote state
      // or the depth.
      const size_t end = FindAscii(text_, "-->", i + 4);
      if (end == kNotFound) return kNotFound;
      // The ">" of "-->"; the loop's increment steps past it, so it does not lower the depth.
      i = end + 2;
    } else if (c == Char('<')) {
      ++depth;
    } else if (c == Char('>') && --depth == 0) {
      return i + 1;
    }
  }
  return kNotFound;
}

// Resets every field, so one token can be reused for all calls. Error tokens also return true;
// false means just the end of the text.
template <class Char>
bool BasicXmlTokenizer<Char>::Next(XmlToken& token) {
  if (pos_ >= text_.size()) return false;
  token.type = XmlNodeType::kText;
  token.start = pos_;
  token.length = token.nameStart = token.nameLength = 0;
  token.emptyElement = false;
  token.problem = nullptr;
  token.unterminated = false;
  const size_t n = text_.size();

  if (text_[pos_] != Char('<')) {
    // The unit at pos_ is not "<", so the run has at least one unit. It counts as white space
    // until another unit turns up.
    const size_t end = FindUnit(text_, pos_, '<');
    token.type = XmlNodeType::kWhitespace;
    for (size_t i = pos_; i < end; ++i) {
      if (!IsSpace(U(text_[i]))) {
        token.type = XmlNodeType::kText;
        break;
      }
    }
    token.length = end - pos_;
    pos_ = end;
    return true;
  }

  // Reads 0 past the end, which matches none of the units tested below, so the branches can look
  // ahead without checking bounds.
  auto at = [&](size_t i) -> uint32_t { return i < n ? U(text_[i]) : 0; };
  const size_t start = pos_;
  const uint32_t c1 = at(start + 1);
  auto finish = [&](XmlNodeType type, size_t end) {
    token.type = type;
    token.length = end - start;
    pos_ = end;
  };

  if (c1 == '/') {
    // Quotes mean nothing in an end tag: the first ">" closes it.
    const size_t end = FindTagEnd(start + 2, false);
    if (end == kNotFound) {
      Unterminated(token, "Element end tag");
      return true;
    }
    token.nameStart = start + 2;
    // `end` is past the ">", so the name is sought between "</" and ">". For "</a >" that is "a ",
    // and the length is 1.
    token.nameLength = TagNameLength(text_.substr(start + 2, end - 1 - (start + 2)));
    finish(XmlNodeType::kEndTag, end);
  } else if (c1 == '?') {
    // Searching after the opener keeps "<?>" from closing itself with its own "?".
    const size_t close = FindAscii(text_, "?>", start + 2);
    if (close == kNotFound) {
      Unterminated(token, "Processing instruction");
      return true;
    }
    finish(XmlNodeType::kProcessingInstruction, close + 2);
  } else if (c1 == '!') {
    const uint32_t c2 = at(start + 2);
    if (c2 == '-') {
      if (at(start + 3) != '-') {
        Error(token, "comment tag", start + 1);
        return true;
      }
      // The opener's dashes cannot serve as the closing ones, so "<!-->" is still an open comment.
      const size_t close = FindAscii(text_, "-->", start + 4);
      if (close == kNotFound) {
        Unterminated(token, "Comment");
        return true;
      }
      finish(XmlNodeType::kComment, close + 3);
    } else if (c2 == '[') {
      if (at(start + 3) != 'C') {
        Error(token, "tag", start + 1);
        return true;
      }
      const size_t close = FindAscii(text_, "]]>", start + 3);
      if (close == kNotFound) {
        Unterminated(token, "CDATA Section");
        return true;
      }
      // The content starts after "<![CDATA["; only "<![C" is checked.
      token.nameStart = std::min(start + 9, close);
      // The minimum above keeps this from going below zero when the opener is short: "<![C]]>" at
      // offset 0 has `close` at 4, so the content starts at 4 with length 0.
      token.nameLength = close - token.nameStart;
      finish(XmlNodeType::kCData, close + 3);
    } else if (c2 == 'D') {
      const size_t end = FindDoctypeEnd(start + 2);
      if (end == kNotFound) {
        Unterminated(token, "Doctype");
        return true;
      }
      finish(XmlNodeType::kDeclaration, end);
    } else if (c2 == 'E' || c2 == 'A' || c2 == 'N') {
      // Decided by the first letter alone. Quotes are honoured because an entity's value may hold
      // a ">".
      const size_t end = FindTagEnd(start + 2, true);
      if (end == kNotFound) {
        Unterminated(token, "tag");
        return true;
      }
      finish(XmlNodeType::kDeclaration, end);
    } else {
      Error(token, "! tag", start + 1);
    }
  } else if (start + 1 < n && CanStartTagName(c1)) {
    const size_t end = FindTagEnd(start + 1, true);
    if (end == kNotFound) {
      Unterminated(token, "Element tag");
      return true;
    }
    token.nameStart = start + 1;
    token.nameLength = TagNameLength(text_.substr(start + 1, end - 1 - (start + 1)));
    // The unit before the ">". The name's first unit was checked, so this never reaches back to
    // the "<".
    token.emptyElement = text_[end - 2] == Char('/');
    finish(XmlNodeType::kStartTag, end);
  } else {
    // A lone "<" becomes a token of its own: "a < b" gives the text "a ", an error and the text "
    // b".
    Error(token, "tag name character", start + 1);
  }
  return true;
}

// The templates are defined in this source file, so users of the header can link just these two
// unit types.
template class BasicXmlTokenizer<char16_t>;
template class BasicXmlTokenizer<char>;
template size_t TagNameLength(std::basic_string_view<char16_t>);
template size_t TagNameLength(std::basic_string_view<char>);

}  // namespace t7
