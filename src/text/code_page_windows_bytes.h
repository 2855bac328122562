// Bytes where the native converter must follow the Windows one, sorted by code page and byte.
#pragma once

#include <cstdint>
#include <span>

namespace t7 {

struct WindowsByteMapping {
  uint16_t codePage;
  uint8_t byte;
  char16_t character;
};

std::span<const WindowsByteMapping> WindowsByteMappings();

}  // namespace t7
