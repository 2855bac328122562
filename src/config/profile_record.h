// The configuration model's binary records: the profile record kept in each profile file, its
// seven button slots, and the profile table of five entries kept in the settings store.
// Decoding reads each field at its offset; encoding writes every field and zeroes the rest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/little_endian.h"

namespace t7 {

inline constexpr size_t kStringUnits = 260;  // fixed UTF-16 fields of the stored records
inline constexpr size_t kSlotCount = 7;
inline constexpr size_t kProfileCount = 5;

inline constexpr uint32_t kProfileMagic = 0x8080BABA;
inline constexpr uint32_t kProfileEntryMagic = 0xBEBE;

inline constexpr size_t kFunctionRecordSize = 536;
inline constexpr size_t kButtonSlotSize = 3144;
inline constexpr size_t kProfileRecordSize = 22584;
inline constexpr size_t kProfileFileSize = kProfileRecordSize + 1;  // record and trailing byte
inline constexpr size_t kProfileEntrySize = 1600;
inline constexpr size_t kProfileTableSize = kProfileCount * kProfileEntrySize;

// Modifier bits of a key combination; they coincide with the HID boot keyboard modifier byte.
inline constexpr uint8_t kModCtrl = 0x01;
inline constexpr uint8_t kModShift = 0x02;
inline constexpr uint8_t kModAlt = 0x04;
inline constexpr uint8_t kModWin = 0x08;

// The function record of a slot is a union whose meaning depends on the function code: the
// combination fields for code 5, the action word and path for code 19. All of them are kept,
// because assigning an action rewrites only the action word and the path.
struct FunctionRecord {
  uint8_t modifiers = 0;    // offset 0
  uint8_t key = 0;          // offset 1, virtual-key code of the main key; 0 = none
  uint32_t comboWord = 0;   // offset 4, button word of the combination
  uint32_t actionWord = 0;  // offset 8, button word of the computer action
  std::u16string path;      // offset 12, 260 units

  bool operator==(const FunctionRecord&) const = default;
};

struct ButtonSlot {
  uint32_t functionCode = 0;   // offset 0
  uint32_t macroPosition = 0;  // offset 4
  FunctionRecord function;     // offset 8, 536 bytes
  std::u16string label;        // offset 544, 260 units

  bool operator==(const ButtonSlot&) const = default;
};

struct ProfileRecord {
  uint32_t magic = 0;
  std::array<ButtonSlot, kSlotCount> buttons;
  std::array<uint32_t, 3> dpiLevels{};  // 0 = level unused
  uint32_t reportRate = 0;
  std::u16string profileName;
  uint32_t customColour = 0;  // 0x00BBGGRR
  uint32_t presetColour = 0;
  uint32_t customColourInUse = 0;
  uint32_t presetIndex = 0;
  uint32_t lightingMode = 0;
  uint32_t enhancePointerPrecision = 0;
  uint32_t pointerSpeed = 0;
  uint32_t lightingBrightness = 0;
  uint32_t lightingSpeed = 0;

  bool operator==(const ProfileRecord&) const = default;
};

struct ProfileEntry {
  uint32_t magic = 0;
  uint32_t active = 0;
  uint32_t autoSwitch = 0;
  std::u16string displayName;
  std::u16string filePath;
  std::u16string programName;  // file name only, compared exactly
  std::array<uint32_t, kSlotCount> macroIds{};

  bool operator==(const ProfileEntry&) const = default;
};

struct ProfileTable {
  std::array<ProfileEntry, kProfileCount> entries;

  bool operator==(const ProfileTable&) const = default;
};

// Decoders accept any length: bytes past the end of `bytes` read as zero.
FunctionRecord DecodeFunctionRecord(Bytes bytes);
ButtonSlot DecodeButtonSlot(Bytes bytes);
ProfileRecord DecodeProfileRecord(Bytes bytes);
ProfileEntry DecodeProfileEntry(Bytes bytes);
ProfileTable DecodeProfileTable(Bytes bytes);

// Strings longer than 259 units are cut to keep their terminator.
std::vector<uint8_t> EncodeFunctionRecord(const FunctionRecord& record);
std::vector<uint8_t> EncodeButtonSlot(const ButtonSlot& slot);
std::vector<uint8_t> EncodeProfileRecord(const ProfileRecord& record);
std::vector<uint8_t> EncodeProfileEntry(const ProfileEntry& entry);
std::vector<uint8_t> EncodeProfileTable(const ProfileTable& table);

}  // namespace t7
