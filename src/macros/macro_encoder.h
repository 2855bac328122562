// The 512-byte image of one macro slot of the mouse and its upload with command 19.
#pragma once

#include <array>
#include <cstdint>

#include "base/device_channel.h"
#include "base/pacer.h"
#include "macros/macro_record.h"

namespace t7 {

inline constexpr size_t kMacroImageBytes = 512;  // the command set's macro image size
inline constexpr size_t kMacroImageSlots = kMacroImageBytes / 2;
inline constexpr uint8_t kMaxMacroSlotNumber = 7;
inline constexpr uint8_t kMaxKeyPause = 127;  // the 7-bit pause field of a key record, 10 ms units

using MacroImage = std::array<uint8_t, kMacroImageBytes>;

// The HID keyboard usage of a key event's 24-bit value: the key table's first row naming it,
// 0 when none does (also for every value above 0xFF, which no row can name).
uint8_t MacroKeyUsage(uint32_t value);

struct EncodedMacro {
  MacroImage image{};
  int slotCount = 0;  // slots used including the header slot; a full image uses 256
};

// Builds the image of a record. Events whose records would not fit in slots 1..255 are left
// out with all after them. A pause added to a key record stops at 127 units, so that it never
// reaches the direction bit.
EncodedMacro EncodeMacroImage(const MacroRecord& record);

// Command 19 for the slot, a 10 ms wait, then the image as sixteen 32-byte chunks. False with
// nothing sent when the image is not 512 bytes, the slot is above 7 or the channel is closed.
bool UploadMacro(DeviceChannel& channel, Pacer& pacer, uint8_t slotNumber, Bytes image);

// Encodes the record and uploads it into the slot; the slot count whether or not the upload
// went through, 0 with nothing sent when there is no record.
int EncodeMacro(DeviceChannel& channel, Pacer& pacer, uint8_t slotNumber,
                const MacroRecord* record);

}  // namespace t7
