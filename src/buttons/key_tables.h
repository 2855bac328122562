// The fixed key tables: key names and the text of a key combination, the translation of
// virtual keys into HID keyboard usages, and the short labels of the macro editor. Their
// texts are fixed English texts, not language strings.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "buttons/keyboard_layout.h"
#include "config/profile_record.h"

namespace t7 {

// The fixed name of the key, or else the layout's unshifted character (letters in upper
// case); empty when neither gives one.
std::u16string GetKeyName(uint8_t virtualKey, const KeyboardLayout& layout);

// "Ctrl + Alt + Shift + Win + <key>" from the record's modifier bits and main key; with
// showModifiers false only the key's name.
std::u16string KeyComboText(const FunctionRecord& record, bool showModifiers,
                            const KeyboardLayout& layout);

struct ComboUsageRow {
  uint8_t usage;       // HID keyboard/keypad page 0x07
  uint8_t virtualKey;
};
// The 104 rows, in search order.
std::span<const ComboUsageRow> ComboUsageTable();
// The usage of the first row naming the key; 0 when none does.
uint8_t VkToComboUsage(uint8_t virtualKey);

struct MacroKeyLabel {
  uint8_t keyCode;
  std::u16string_view label;
};
std::span<const MacroKeyLabel> MacroKeyLabels();
// The label of the first row with the code; empty when none matches.
std::u16string_view GetMacroKeyLabel(uint8_t keyCode);

}  // namespace t7
