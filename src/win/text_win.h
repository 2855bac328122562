// The core's UTF-16 strings at the Win32 boundary (wchar_t is 16 bits there).
#pragma once

#include <string>
#include <string_view>

namespace t7::win {

inline std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string Utf16(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace t7::win
