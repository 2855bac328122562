// Turning the bytes of a text file of unknown encoding into UTF-16: byte-order marks, the
// encoding an XML declaration or an HTML meta element declares, the UTF-8 test, and the
// code page of the encoding (or the ANSI code page).
#pragma once

#include <string>
#include <string_view>

namespace t7 {

struct DecodedText {
  std::u16string text;
  bool utf8Mark = false;
  bool utf16LittleEndian = false;
  bool utf16BigEndian = false;
  std::u16string diagnostic;  // one line telling how the bytes were read
};

DecodedText DecodeTextFile(std::string_view bytes);

// The encoding declared at the start of a text, or the empty string.
std::u16string DeclaredEncoding(std::u16string_view head);

// Whether the bytes read as UTF-8 by the lead and following bytes alone (see the .cpp).
bool PassesUtf8Test(std::string_view bytes);

}  // namespace t7
