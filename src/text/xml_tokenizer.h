// The lenient tokenizer of the XML reader: splits a UTF-16 text into markup and text nodes.
// It never fails: a character that cannot start markup gives an error token and the scan goes
// on after it; a construct cut short by the end of the text gives an error token for the rest.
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
  std::u16string problem;     // kError only: the result text of the problem
};

class XmlTokenizer {
 public:
  // Offsets in tokens and problem texts are counted from the start of text.
  explicit XmlTokenizer(std::u16string_view text) : text_(text) {}

  // False at the end of the text.
  bool Next(XmlToken& token);

 private:
  void Error(XmlToken& token, std::u16string problem, size_t resume);
  void Unterminated(XmlToken& token, const char* construct);
  size_t FindTagEnd(size_t from, bool honourQuotes) const;
  size_t FindDoctypeEnd(size_t from) const;

  std::u16string_view text_;
  size_t pos_ = 0;
};

bool IsXmlSpace(char16_t c);
// The tag name at the start of tag text (after "<" or "</").
size_t TagNameLength(std::u16string_view afterOpener);
// ASCII text as UTF-16 (result texts are built from ASCII pieces and names).
std::u16string AsciiText(std::string_view ascii);

}  // namespace t7
