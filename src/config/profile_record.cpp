/*
 * Converts profile records and the profile table between structs and fixed byte layouts. The
 * offset constants are shared by the matching read and write helpers, so moving a field changes
 * both directions at once, along with the meaning of data already stored. Decoders first copy
 * their input into a zero-padded buffer of full size and then read at fixed offsets; encoders fill
 * a zeroed buffer of the same size. Values pass through as they are, so checking a magic or a
 * range is left to the callers.
 */
#include "config/profile_record.h"

#include <algorithm>

namespace t7 {

namespace {

// FunctionRecord
constexpr size_t kFnModifiers = 0;
// Bytes 2 and 3, between the key and the combo word, belong to no field; they are ignored on
// decoding and written as zero.
constexpr size_t kFnKey = 1;
constexpr size_t kFnComboWord = 4;
constexpr size_t kFnActionWord = 8;
constexpr size_t kFnPath = 12;

// ButtonSlot
constexpr size_t kSlotFunctionCode = 0;
constexpr size_t kSlotMacroPosition = 4;
constexpr size_t kSlotFunction = 8;
// The function record starts at 8, so it has 536 bytes before the label begins.
constexpr size_t kSlotLabel = 544;

// ProfileRecord
constexpr size_t kRecMagic = 0;
constexpr size_t kRecButtons = 4;
// The DPI levels have 12 bytes up to the report rate at 22024, which is room for three 32-bit
// values.
constexpr size_t kRecDpi = 22012;
constexpr size_t kRecRate = 22024;
// The name has 520 bytes up to the next field at 22548, which is room for 260 UTF-16 units.
constexpr size_t kRecName = 22028;
constexpr size_t kRecCustomColour = 22548;
constexpr size_t kRecPresetColour = 22552;
constexpr size_t kRecCustomInUse = 22556;
constexpr size_t kRecPresetIndex = 22560;
constexpr size_t kRecLightingMode = 22564;
constexpr size_t kRecPrecision = 22568;
constexpr size_t kRecPointerSpeed = 22572;
constexpr size_t kRecBrightness = 22576;
// The last field: four bytes from 22580, ending at 22584.
constexpr size_t kRecLightingSpeed = 22580;

// ProfileEntry
constexpr size_t kEntMagic = 0;
constexpr size_t kEntActive = 4;
constexpr size_t kEntAutoSwitch = 8;
constexpr size_t kEntDisplayName = 12;
constexpr size_t kEntFilePath = 532;
constexpr size_t kEntProgramName = 1052;
// The ids are consecutive 32-bit values, so the one with index 2 lies at 1572 + 8 = 1580 within
// its entry.
constexpr size_t kEntMacroIds = 1572;

// A zero-padded copy of at most `size` bytes, so that a short input decodes as zeros.
std::vector<uint8_t> Padded(Bytes bytes, size_t size) {
  std::vector<uint8_t> out(size, 0);
  // The smaller size bounds the copy both ways: a short input leaves zeros behind it, and a long
  // one is cut, which drops a profile file's trailing byte.
  std::copy_n(bytes.begin(), std::min(size, bytes.size()), out.begin());
  return out;
}

// Offsets are relative to the record's start, so it can be read alone or inside a slot. In a
// profile's first button the record starts at 4 + 8 = 12 and its path at 24. The buffer must hold
// the whole record from that start.
FunctionRecord ReadFunctionRecord(Bytes b, size_t at) {
  FunctionRecord r;
  r.modifiers = ReadU8(b, at + kFnModifiers);
  r.key = ReadU8(b, at + kFnKey);
  r.comboWord = ReadU32(b, at + kFnComboWord);
  r.actionWord = ReadU32(b, at + kFnActionWord);
  r.path = ReadFixedUtf16(b, at + kFnPath, kStringUnits);
  return r;
}

// Bytes between the fields are not touched, so they keep the zeros the encoders start with.
void WriteFunctionRecord(MutableBytes b, size_t at, const FunctionRecord& r) {
  WriteU8(b, at + kFnModifiers, r.modifiers);
  WriteU8(b, at + kFnKey, r.key);
  WriteU32(b, at + kFnComboWord, r.comboWord);
  WriteU32(b, at + kFnActionWord, r.actionWord);
  WriteFixedUtf16(b, at + kFnPath, kStringUnits, r.path);
}

// Passes on the start of the nested record, so the slot needs no knowledge of the fields inside
// it.
ButtonSlot ReadButtonSlot(Bytes b, size_t at) {
  ButtonSlot s;
  s.functionCode = ReadU32(b, at + kSlotFunctionCode);
  s.macroPosition = ReadU32(b, at + kSlotMacroPosition);
  s.function = ReadFunctionRecord(b, at + kSlotFunction);
  s.label = ReadFixedUtf16(b, at + kSlotLabel, kStringUnits);
  return s;
}

void WriteButtonSlot(MutableBytes b, size_t at, const ButtonSlot& s) {
  WriteU32(b, at + kSlotFunctionCode, s.functionCode);
  WriteU32(b, at + kSlotMacroPosition, s.macroPosition);
  WriteFunctionRecord(b, at + kSlotFunction, s.function);
  WriteFixedUtf16(b, at + kSlotLabel, kStringUnits, s.label);
}

// Used with start 0 for a single entry and with a multiple of the entry size inside the table.
ProfileEntry ReadProfileEntry(Bytes b, size_t at) {
  ProfileEntry e;
  e.magic = ReadU32(b, at + kEntMagic);
  e.active = ReadU32(b, at + kEntActive);
  e.autoSwitch = ReadU32(b, at + kEntAutoSwitch);
  e.displayName = ReadFixedUtf16(b, at + kEntDisplayName, kStringUnits);
  e.filePath = ReadFixedUtf16(b, at + kEntFilePath, kStringUnits);
  e.programName = ReadFixedUtf16(b, at + kEntProgramName, kStringUnits);
  for (size_t i = 0; i < kSlotCount; ++i) e.macroIds[i] = ReadU32(b, at + kEntMacroIds + 4 * i);
  return e;
}

void WriteProfileEntry(MutableBytes b, size_t at, const ProfileEntry& e) {
  WriteU32(b, at + kEntMagic, e.magic);
  WriteU32(b, at + kEntActive, e.active);
  WriteU32(b, at + kEntAutoSwitch, e.autoSwitch);
  WriteFixedUtf16(b, at + kEntDisplayName, kStringUnits, e.displayName);
  WriteFixedUtf16(b, at + kEntFilePath, kStringUnits, e.filePath);
  WriteFixedUtf16(b, at + kEntProgramName, kStringUnits, e.programName);
  for (size_t i = 0; i < kSlotCount; ++i) WriteU32(b, at + kEntMacroIds + 4 * i, e.macroIds[i]);
}

}  // namespace

FunctionRecord DecodeFunctionRecord(Bytes bytes) {
  // The padded copy is a temporary that lives until the read has returned, which keeps the view
  // passed to it valid.
  return ReadFunctionRecord(Padded(bytes, kFunctionRecordSize), 0);
}

ButtonSlot DecodeButtonSlot(Bytes bytes) {
  return ReadButtonSlot(Padded(bytes, kButtonSlotSize), 0);
}

ProfileRecord DecodeProfileRecord(Bytes bytes) {
  // Named rather than temporary because every read below needs the same buffer.
  const auto b = Padded(bytes, kProfileRecordSize);
  ProfileRecord r;
  r.magic = ReadU32(b, kRecMagic);
  for (size_t i = 0; i < kSlotCount; ++i) {
    // Slots follow each other without a gap, the first at offset 4 and each next one
    // kButtonSlotSize further.
    r.buttons[i] = ReadButtonSlot(b, kRecButtons + i * kButtonSlotSize);
  }
  // The count comes from the struct's array; a fourth level would overlap the report rate at
  // 22024.
  for (size_t i = 0; i < r.dpiLevels.size(); ++i) r.dpiLevels[i] = ReadU32(b, kRecDpi + 4 * i);
  r.reportRate = ReadU32(b, kRecRate);
  r.profileName = ReadFixedUtf16(b, kRecName, kStringUnits);
  r.customColour = ReadU32(b, kRecCustomColour);
  r.presetColour = ReadU32(b, kRecPresetColour);
  r.customColourInUse = ReadU32(b, kRecCustomInUse);
  r.presetIndex = ReadU32(b, kRecPresetIndex);
  r.lightingMode = ReadU32(b, kRecLightingMode);
  r.enhancePointerPrecision = ReadU32(b, kRecPrecision);
  r.pointerSpeed = ReadU32(b, kRecPointerSpeed);
  r.lightingBrightness = ReadU32(b, kRecBrightness);
  r.lightingSpeed = ReadU32(b, kRecLightingSpeed);
  return r;
}

ProfileEntry DecodeProfileEntry(Bytes bytes) {
  return ReadProfileEntry(Padded(bytes, kProfileEntrySize), 0);
}

// An empty input gives five all-zero entries. The entry magics are not checked here, and
// LoadProfileTable sets them afresh after reading.
ProfileTable DecodeProfileTable(Bytes bytes) {
  const auto b = Padded(bytes, kProfileTableSize);
  ProfileTable t;
  // The table has no header: entry 0 starts at byte 0 and entry 1 at kProfileEntrySize.
  for (size_t k = 0; k < kProfileCount; ++k) t.entries[k] = ReadProfileEntry(b, k * kProfileEntrySize);
  return t;
}

std::vector<uint8_t> EncodeFunctionRecord(const FunctionRecord& record) {
  std::vector<uint8_t> b(kFunctionRecordSize, 0);
  WriteFunctionRecord(b, 0, record);
  return b;
}

std::vector<uint8_t> EncodeButtonSlot(const ButtonSlot& slot) {
  std::vector<uint8_t> b(kButtonSlotSize, 0);
  WriteButtonSlot(b, 0, slot);
  return b;
}

// The result is exactly kProfileRecordSize bytes, the size ReadProfile demands of the registry
// value. The trailing byte of a file is not part of it and is appended by FileBytes.
std::vector<uint8_t> EncodeProfileRecord(const ProfileRecord& r) {
  std::vector<uint8_t> b(kProfileRecordSize, 0);
  WriteU32(b, kRecMagic, r.magic);
  for (size_t i = 0; i < kSlotCount; ++i) {
    WriteButtonSlot(b, kRecButtons + i * kButtonSlotSize, r.buttons[i]);
  }
  // Must use the same offsets and step as the loop in DecodeProfileRecord, or saved levels would
  // come back in other places.
  for (size_t i = 0; i < r.dpiLevels.size(); ++i) WriteU32(b, kRecDpi + 4 * i, r.dpiLevels[i]);
  WriteU32(b, kRecRate, r.reportRate);
  WriteFixedUtf16(b, kRecName, kStringUnits, r.profileName);
  WriteU32(b, kRecCustomColour, r.customColour);
  WriteU32(b, kRecPresetColour, r.presetColour);
  WriteU32(b, kRecCustomInUse, r.customColourInUse);
  WriteU32(b, kRecPresetIndex, r.presetIndex);
  WriteU32(b, kRecLightingMode, r.lightingMode);
  WriteU32(b, kRecPrecision, r.enhancePointerPrecision);
  WriteU32(b, kRecPointerSpeed, r.pointerSpeed);
  WriteU32(b, kRecBrightness, r.lightingBrightness);
  WriteU32(b, kRecLightingSpeed, r.lightingSpeed);
  return b;
}

std::vector<uint8_t> EncodeProfileEntry(const ProfileEntry& entry) {
  std::vector<uint8_t> b(kProfileEntrySize, 0);
  WriteProfileEntry(b, 0, entry);
  return b;
}

std::vector<uint8_t> EncodeProfileTable(const ProfileTable& table) {
  // Has the same size whatever the entries hold, so an empty table is stored at full length too.
  std::vector<uint8_t> b(kProfileTableSize, 0);
  for (size_t k = 0; k < kProfileCount; ++k) WriteProfileEntry(b, k * kProfileEntrySize, table.entries[k]);
  return b;
}

}  // namespace t7
