// Turning the bytes of a text file of unknown encoding into UTF-16: byte-order marks, the
// encoding an XML declaration or an HTML meta element declares, the UTF-8 test, and the
// code page of the encoding (or the ANSI code page).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace t7 {

struct DecodedText {
  std::u16string text;
  // Asked to keep UTF-8: a text in UTF-8 that is well formed is left in these bytes, and `text`
  // stays empty. Converting them gives what the converter would have given.
  std::string utf8;
  bool keptUtf8 = false;
  bool utf8Mark = false;
  bool utf16LittleEndian = false;
  bool utf16BigEndian = false;
  std::u16string diagnostic;  // one line telling how the bytes were read
};

DecodedText DecodeTextFile(std::string_view bytes, bool keepUtf8 = false);

// The number of UTF-16 units of well-formed UTF-8 bytes (shortest forms, no surrogates,
// nothing above U+10FFFF), or -1 for bytes that are not.
ptrdiff_t Utf16LengthOfUtf8(std::string_view bytes);

// FromUtf8, with the ASCII run at the start widened unit by unit (language texts and the
// heads of files are mostly ASCII).
std::u16string FromUtf8AsciiFirst(std::string_view bytes);

// The encoding declared at the start of a text, or the empty string.
std::u16string DeclaredEncoding(std::u16string_view head);

// Whether the bytes read as UTF-8 by the lead and following bytes alone (see the .cpp).
bool PassesUtf8Test(std::string_view bytes);

}  // namespace t7
