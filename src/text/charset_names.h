// Charset names as XML declarations and HTML meta elements give them, and their code pages.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace t7 {

inline constexpr uint32_t kCodePageUtf7 = 65000;
inline constexpr uint32_t kCodePageUtf8 = 65001;
inline constexpr uint32_t kCodePageUtf16 = 1200;
inline constexpr uint32_t kCodePageUtf16BigEndian = 1201;
inline constexpr uint32_t kCodePageUtf32 = 65005;

struct CharsetName {
  std::string_view name;  // lower case
  uint32_t codePage;
};

std::span<const CharsetName> CharsetNames();

// The code page of a declared encoding name, or 0 for the ANSI code page (an unknown name or
// one of 100 characters or more). A name beginning with "UTF-32" means 65005.
uint32_t CodePageOfCharset(std::u16string_view name);

}  // namespace t7
