/*
 * Gathers hooked keys and button clicks into ticked modifiers and one main key, from which Confirm
 * makes the function record.
 */
#include "buttons/combo_keys.h"

#include "buttons/function_catalogue.h"

namespace t7 {

namespace {

// Left, right and side-neutral codes share one bit; 0 marks a main key.
uint8_t ModifierOfKey(uint8_t vk) {
  switch (vk) {
    case 0x11: case 0xA2: case 0xA3: return kModCtrl;
    case 0x5B: case 0x5C: return kModWin;
    case 0x12: case 0xA4: case 0xA5: return kModAlt;
    case 0x10: case 0xA0: case 0xA1: return kModShift;
    default: return 0;
  }
}

}  // namespace

void ComboKeys::OnHookKey(uint8_t virtualKey) {
  if (uint8_t modifier = ModifierOfKey(virtualKey)) {
    // The hook also reports releases, so this must set the bit, not flip it.
    ticked_ |= modifier;
    return;
  }
  mainKey_ = virtualKey;
  record_.key = virtualKey;
}

void ComboKeys::Toggle(uint8_t modifier) { ticked_ ^= modifier; }

std::optional<FunctionRecord> ComboKeys::Confirm() {
  record_.comboWord = MakeComboWord(ticked_, mainKey_);
  record_.modifiers |= ticked_;
  if (record_.modifiers == 0 && record_.key == 0) return std::nullopt;
  return record_;
}

}  // namespace t7
