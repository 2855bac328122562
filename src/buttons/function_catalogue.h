// The catalogue of functions a mouse control can be given: the code stored in the profile, the
// language key of its label, the assignment-menu group that offers it, the button word the
// mouse receives, and who performs it. Every user of the catalogue reads this one table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "config/profile_record.h"

namespace t7 {

// A button word is four bytes b0 b1 b2 b3 on the wire; held as the little-endian u32
// b0 + b1 << 8 + b2 << 16 + b3 << 24.
constexpr uint32_t MakeWord(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return static_cast<uint32_t>(b0) | (static_cast<uint32_t>(b1) << 8) |
         (static_cast<uint32_t>(b2) << 16) | (static_cast<uint32_t>(b3) << 24);
}

// Kinds of button word (b0).
inline constexpr uint8_t kWordKey = 0x00;
inline constexpr uint8_t kWordMouseAction = 0x01;
inline constexpr uint8_t kWordConsumer = 0x03;
inline constexpr uint8_t kWordComputerAction = 0x06;
inline constexpr uint8_t kWordFixed = 0x07;
inline constexpr uint8_t kWordMacro = 0x09;

// Function codes that take their word or label from the slot rather than from the table.
inline constexpr uint32_t kFunctionLeftClick = 1;
inline constexpr uint32_t kFunctionCombo = 5;
inline constexpr uint32_t kFunctionMacro = 6;
inline constexpr uint32_t kFunctionAction = 19;

// Action kinds of a computer action with a path; the slot index is added to the kind.
inline constexpr uint8_t kActionSound = 0xC0;
inline constexpr uint8_t kActionProgram = 0xD0;
inline constexpr uint8_t kActionFile = 0xE0;
inline constexpr uint8_t kActionFolder = 0xF0;

enum class WordSource {
  Fixed,         // the table's word
  ComboRecord,   // the combination word stored in the slot's function record
  ActionRecord,  // the action word stored in the slot's function record
  Macro,         // made when the map is built, from the macro's slot number and length
};

enum class PerformedBy { Mouse, Computer };

struct FunctionInfo {
  uint32_t code;
  std::u16string_view labelKey;   // empty: the label is made at assignment time
  std::u16string_view menuGroup;  // label key of the top-level menu entry; empty: not offered
  WordSource source;
  uint32_t word;                  // for WordSource::Fixed
  PerformedBy performedBy;
};

std::span<const FunctionInfo> FunctionCatalogue();
// nullptr for a code outside the catalogue.
const FunctionInfo* FindFunction(uint32_t code);

// The language text of the code's label key; empty for codes without one (5, 6, 19 and codes
// outside the catalogue).
std::u16string GetFunctionLabel(uint32_t code);

// The button word of a key combination (modifier bits kMod*, virtual-key code, 0 = none).
uint32_t MakeComboWord(uint8_t modifiers, uint8_t virtualKey);

// 06 00 (kind + slot) 00 for an action kind kAction* and slot 0..6.
uint32_t MakeActionWord(uint8_t kind, uint8_t slotIndex);

}  // namespace t7
