// Lowercase hexadecimal text of bytes and words, as the tools and the virtual mouse print them.
#pragma once

#include <cstdint>
#include <string>

#include "base/little_endian.h"

namespace t7 {

inline std::string HexBytes(Bytes bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s;
  s.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    s.push_back(kDigits[b >> 4]);
    s.push_back(kDigits[b & 15]);
  }
  return s;
}

// A button word as its four bytes in wire order, b0 first.
inline std::string WordHex(uint32_t word) {
  uint8_t bytes[4];
  WriteU32(bytes, 0, word);
  return HexBytes(bytes);
}

// Eight digits, most significant first ("%08x").
inline std::string Hex32(uint32_t value) {
  uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                      static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return HexBytes(bytes);
}

}  // namespace t7
