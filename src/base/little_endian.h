// Little-endian field codecs for the fixed binary records. Records are read and written field
// by field at the offsets their format gives, never by casting a struct over the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace t7 {

using Bytes = std::span<const uint8_t>;
using MutableBytes = std::span<uint8_t>;

inline uint8_t ReadU8(Bytes b, size_t at) { return b[at]; }
inline uint16_t ReadU16(Bytes b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
inline uint32_t ReadU32(Bytes b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline int32_t ReadI32(Bytes b, size_t at) { return static_cast<int32_t>(ReadU32(b, at)); }

inline void WriteU8(MutableBytes b, size_t at, uint8_t v) { b[at] = v; }
inline void WriteU16(MutableBytes b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteU32(MutableBytes b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void WriteI32(MutableBytes b, size_t at, int32_t v) {
  WriteU32(b, at, static_cast<uint32_t>(v));
}

// Big-endian helpers for the mouse's own formats.
inline uint16_t ReadU16BE(Bytes b, size_t at) {
  return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}
inline void WriteU16BE(MutableBytes b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}

// A fixed field of `units` UTF-16 code units. Reading stops at the first NUL or at the field's
// own end, so a field without a terminator yields exactly `units` units and never more.
inline std::u16string ReadFixedUtf16(Bytes b, size_t at, size_t units) {
  std::u16string s;
  for (size_t i = 0; i < units; ++i) {
    char16_t c = static_cast<char16_t>(ReadU16(b, at + 2 * i));
    if (c == 0) break;
    s.push_back(c);
  }
  return s;
}

// Writes the text cut to units - 1 code units, NUL-terminated, the rest of the field zero.
inline void WriteFixedUtf16(MutableBytes b, size_t at, size_t units, std::u16string_view text) {
  size_t n = text.size() < units ? text.size() : units - 1;
  for (size_t i = 0; i < units; ++i) {
    WriteU16(b, at + 2 * i, i < n ? static_cast<uint16_t>(text[i]) : 0);
  }
}

}  // namespace t7
