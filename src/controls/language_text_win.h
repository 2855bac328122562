// A language string as the Win32 calls take it.
#pragma once

#include <string>
#include <string_view>

#include "text/language.h"
#include "win/text_win.h"

namespace t7 {

inline std::wstring LangText(std::u16string_view key) { return win::Wide(LanguageText(key)); }

}  // namespace t7
