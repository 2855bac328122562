/*
 * Measures the converted text with a first MultiByteToWideChar call and writes it with a second.
 */
#include <windows.h>

#include "text/code_page.h"

namespace t7 {

uint32_t AnsiCodePage() { return GetACP(); }

std::optional<std::u16string> ConvertFromCodePage(uint32_t codePage, std::string_view bytes) {
  if (bytes.empty()) return std::u16string();
  // The API takes the length as an int.
  if (bytes.size() > 0x7FFFFFFF) return std::nullopt;
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(length) + length / 100, L'\0');
  const int converted = MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(),
                                            static_cast<int>(wide.size()));
  if (converted <= 0) return std::nullopt;
  // Cut to the count really written, as wide may be a hundredth longer than measured.
  return std::u16string(wide.begin(), wide.begin() + converted);
}

}  // namespace t7
