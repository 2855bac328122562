// The stored macro: a 64-byte little-endian header followed by 32-bit event words, kept as the
// unnamed binary value of one registry key per macro.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/little_endian.h"

namespace t7 {

inline constexpr uint32_t kMacroSignature = 0xE8E80010;
inline constexpr uint32_t kMacroSignatureMagic = 0xE8E8;  // readers test only the upper half
inline constexpr uint32_t kMacroHeaderSize = 64;
inline constexpr uint32_t kMacroMinSaveSize = 68;  // a header and at least one event
inline constexpr size_t kMacroNameUnits = 20;
inline constexpr uint32_t kMacroIdMask = 0xFFFFFF;
inline constexpr uint32_t kMacroValueMask = 0xFFFFFF;
inline constexpr uint32_t kLoopSingleKeyDown = 0xFFFE;
inline constexpr uint32_t kMaxLoopCount = 0xFFFD;

// Field offsets of the header.
inline constexpr size_t kMacroSizeAt = 0;
inline constexpr size_t kMacroSignatureAt = 4;
inline constexpr size_t kMacroIdAt = 8;
inline constexpr size_t kMacroReservedAt = 12;
inline constexpr size_t kMacroLoopCountAt = 16;
inline constexpr size_t kMacroNameAt = 20;
inline constexpr size_t kMacroEventCountAt = 60;
inline constexpr size_t kMacroEventsAt = 64;

// A stored value shorter than this is cut inside the fields every listing needs (id, name).
inline constexpr size_t kMacroMinReadableLength = kMacroEventCountAt;

enum class MacroEventKind : uint8_t { KeyDown = 0xC0, KeyUp = 0xE0, Delay = 0xA0 };

inline uint32_t MakeMacroEvent(MacroEventKind kind, uint32_t value) {
  return (static_cast<uint32_t>(kind) << 24) | (value & kMacroValueMask);
}
inline uint8_t MacroEventKindByte(uint32_t event) { return static_cast<uint8_t>(event >> 24); }
inline uint32_t MacroEventValue(uint32_t event) { return event & kMacroValueMask; }

struct MacroRecord {
  uint32_t size = 0;  // as stored: may claim more or fewer bytes than the record holds
  uint32_t signature = kMacroSignature;
  uint32_t id = 0;
  uint32_t reserved = 0;
  uint32_t loopCount = 1;
  std::u16string name;
  std::vector<uint32_t> events;  // only the events the record really holds
  // The bytes the record holds: those read from the store, or those the builder allocated.
  // A record is never written longer than this.
  uint32_t heldLength = 0;

  bool HasMagic() const { return (signature >> 16) == kMacroSignatureMagic; }
};

// Decodes a stored value. Header fields come from the bytes read; a value shorter than
// kMacroMinReadableLength is no record. The events are those wholly inside both the bytes read
// and the record's own `size`, and at most `eventCount` of them, so no reader ever goes past
// what was read, however large `size` or `eventCount` claim to be.
std::optional<MacroRecord> DecodeMacroRecord(Bytes stored);

// The bytes a save writes: min(size, heldLength) bytes (never more than the record holds),
// the header, the events that fit, `eventCount` the number of events written, zero after them.
std::vector<uint8_t> EncodeMacroRecord(const MacroRecord& record);

// Fits a name into the 20-unit field: at most 19 units, without splitting a surrogate pair.
std::u16string FitMacroName(std::u16string_view name);

}  // namespace t7
