// The rules of the key-combination dialog: keys from the keyboard hook tick modifiers or
// become the main key, clicks toggle the modifier buttons, and OK makes the function record.
#pragma once

#include <cstdint>
#include <optional>

#include "config/profile_record.h"

namespace t7 {

class ComboKeys {
 public:
  // A key pressed or released anywhere: a modifier key ticks its modifier (never unticks
  // it); any other key replaces the main key.
  void OnHookKey(uint8_t virtualKey);
  // A click on a modifier button (kModCtrl, kModShift, kModAlt or kModWin).
  void Toggle(uint8_t modifier);
  bool Ticked(uint8_t modifier) const { return (ticked_ & modifier) != 0; }
  uint8_t TickedBits() const { return ticked_; }

  // The record so far (modifier bits still zero; byte 1 the main key), for the key preview.
  const FunctionRecord& Record() const { return record_; }

  // OK: the record with the combination word and the modifier bits, or nothing (cancel)
  // when neither a modifier nor a main key was chosen.
  std::optional<FunctionRecord> Confirm();

 private:
  FunctionRecord record_;
  uint8_t ticked_ = 0;
  uint8_t mainKey_ = 0;
};

}  // namespace t7
