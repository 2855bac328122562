// The lenient tokenizer of the XML reader: splits a text into markup and text nodes. It reads
// UTF-16 text, or UTF-8 text as bytes: every character that decides the markup is ASCII, and
// the other characters of a UTF-8 text are bytes above 0x7A, as those of a UTF-16 text are
// units above it. It never fails: a character that cannot start markup gives an error token
// and the scan goes on after it; a construct cut short by the end of the text gives an error
// token for the rest.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace t7 {

enum class XmlNodeType {
  kStartTag,
  kEndTag,
  kText,
  kWhitespace,
  kCData,
  kProcessingInstruction,
  kComment,
  kDeclaration,  // DOCTYPE and the other "<!" declarations
  kError,
};

struct XmlToken {
  XmlNodeType type = XmlNodeType::kText;
  size_t start = 0;
  size_t length = 0;
  // Tags: the tag name. CDATA: the content between the opener and "]]>".
  size_t nameStart = 0;
  size_t nameLength = 0;
  bool emptyElement = false;  // a start tag closed by "/>"
  // kError only: what went wrong ("tag name character", "Comment", ...), and whether the
  // construct was cut short by the end of the text rather than malformed.
  const char* problem = nullptr;
  bool unterminated = false;
};

// The result text of an error token, its offset given in the units the caller counts.
std::u16string TokenProblem(const XmlToken& token, size_t offset);

template <class Char>
class BasicXmlTokenizer {
 public:
  using View = std::basic_string_view<Char>;

  // Offsets in tokens are counted from the start of text, in its units.
  explicit BasicXmlTokenizer(View text) : text_(text) {}

  // False at the end of the text.
  bool Next(XmlToken& token);

 private:
  void Error(XmlToken& token, const char* problem, size_t resume);
  void Unterminated(XmlToken& token, const char* construct);
  size_t FindTagEnd(size_t from, bool honourQuotes) const;
  size_t FindDoctypeEnd(size_t from) const;

  View text_;
  size_t pos_ = 0;
};

using XmlTokenizer = BasicXmlTokenizer<char16_t>;
using Utf8XmlTokenizer = BasicXmlTokenizer<char>;

bool IsXmlSpace(char16_t c);
// The tag name at the start of tag text (after "<" or "</").
template <class Char>
size_t TagNameLength(std::basic_string_view<Char> afterOpener);
// ASCII text as UTF-16 (result texts are built from ASCII pieces and names).
std::u16string AsciiText(std::string_view ascii);

}  // namespace t7
