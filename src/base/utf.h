// Conversions between the core's UTF-16 strings and UTF-8 (command line, JSON, file names).
#pragma once

#include <string>
#include <string_view>

namespace t7 {

// Lone surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// Each byte of an invalid or cut-short sequence becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);

// The first `maxUnits` code units of the text, one fewer when the last of them would be the
// first half of a surrogate pair.
std::u16string_view CutUtf16(std::u16string_view text, size_t maxUnits);

}  // namespace t7
