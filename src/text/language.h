// The language strings: one text per "str_..." key, filled once at start-up from
// language.xml beside the program and read by every window. A key the file lacks is empty.
#pragma once

#include <string>
#include <string_view>

namespace t7 {

// Fills the table from the file; a file that cannot be read leaves every text empty.
void LoadLanguage(const std::u16string& path);

// The text of a key; the empty string for a key that was not loaded.
const std::u16string& LanguageText(std::u16string_view key);

// For tests and tools that need texts without a file.
void SetLanguageText(std::u16string_view key, std::u16string text);
void ClearLanguageTexts();

}  // namespace t7
