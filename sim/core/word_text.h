// What the host window shows: the mouse's settings and the seven controls in words.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sim/core/virtual_mouse.h"

namespace t7::sim {

// Joins text pieces; "literal" + string trips a false -Wrestrict warning of the MinGW g++ 12.
template <typename... Parts>
std::string Cat(const Parts&... parts) {
  std::string text;
  (text.append(parts), ...);
  return text;
}

inline constexpr std::array<const char*, kControlCount> kControlNames = {
    "Left", "Right", "Middle", "Side 1", "Side 2", "Wheel up", "Wheel down"};

// "Left click", "Key Ctrl+Shift+A", "Volume up", "Macro 1 (3 slots)", "Computer action 0x01C9",
// "Nothing", ...
std::string DescribeWord(const std::array<uint8_t, 4>& word);
// The three levels of the DPI block: "500 / 1000 / 2000" ("-" for an unused level).
std::string DescribeDpi(const std::array<uint8_t, 16>& dpi);
// A rate code as a polling rate: 8 -> "125 Hz"; 0 -> "not set".
std::string DescribeRate(uint8_t rateCode);
std::string DescribeEffect(const std::array<uint8_t, 3>& effect);

}  // namespace t7::sim
