// The language strings: one text per "str_..." key, filled once at start-up from
// language.xml beside the program and read by every window. A key the file lacks is empty.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace t7 {

class CXmlIndexDoc;

// The 143 keys, in loading order.
std::span<const std::u16string_view> LanguageKeys();

// Fills the table from the file; a file that cannot be read leaves every text empty.
void LoadLanguage(const std::u16string& path);

// The text of a key; the empty string for a key that was not loaded or is not a key.
const std::u16string& LanguageText(std::u16string_view key);

// For tests and tools that need texts without a file. A name that is not one of the keys
// is ignored.
void SetLanguageText(std::u16string_view key, std::u16string text);
void ClearLanguageTexts();

// The text of key in an indexed language document: the first element of that name under the
// root's first "config" element, or under a "config" nested directly in it, and so on down.
std::u16string LookupText(CXmlIndexDoc& document, std::u16string_view key);

// The texts of many keys, in their order, each as LookupText gives it; the "config" elements
// every lookup passes are found once for all of them.
std::vector<std::u16string> LookupTexts(const CXmlIndexDoc& document,
                                        std::span<const std::u16string_view> keys);

}  // namespace t7
