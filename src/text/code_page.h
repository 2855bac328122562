// Conversion of a byte text in a Windows code page to UTF-16: MultiByteToWideChar in the
// Windows build, iconv natively, for the same code-page numbers and with the same results.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace t7 {

// The system's ANSI code page (natively 1252).
uint32_t AnsiCodePage();

// The bytes converted as MultiByteToWideChar does without flags: invalid bytes become
// replacement characters, never an error. Nothing for a code page the converter does not
// offer (1200, 1201 and 65005 among them, as on Windows).
std::optional<std::u16string> ConvertFromCodePage(uint32_t codePage, std::string_view bytes);

}  // namespace t7
