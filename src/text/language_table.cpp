#include <map>

#include "text/language.h"

namespace t7 {

namespace {
std::map<std::u16string, std::u16string, std::less<>>& Table() {
  static std::map<std::u16string, std::u16string, std::less<>> table;
  return table;
}
}  // namespace

const std::u16string& LanguageText(std::u16string_view key) {
  static const std::u16string empty;
  auto it = Table().find(key);
  return it == Table().end() ? empty : it->second;
}

void SetLanguageText(std::u16string_view key, std::u16string text) {
  Table()[std::u16string(key)] = std::move(text);
}

void ClearLanguageTexts() { Table().clear(); }

}  // namespace t7
