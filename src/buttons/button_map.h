// The button map: the 64-byte table of sixteen button words that the apply step writes into
// the mouse. Building it uploads the assigned macros into the mouse's macro slots.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/pacer.h"
#include "buttons/function_catalogue.h"
#include "buttons/macro_slot_writer.h"
#include "config/profile_record.h"

namespace t7 {

inline constexpr size_t kButtonMapSize = 64;
using ButtonMap = std::array<uint8_t, kButtonMapSize>;

// Map entry of each slot 0..6; entry 3 holds the fixed word, entries 6..13 stay zero.
inline constexpr std::array<size_t, kSlotCount> kSlotMapEntry = {0, 1, 2, 4, 5, 14, 15};
inline constexpr size_t kFixedMapEntry = 3;
inline constexpr uint32_t kFixedMapWord = MakeWord(kWordFixed, 0, 3, 0);

// For builds and tools that load no macros: every macro slot contributes nothing.
class NoMacroSlotWriter final : public MacroSlotWriter {
 public:
  std::optional<int> WriteMacro(uint32_t, uint8_t) override { return std::nullopt; }
};

struct ButtonWordResult {
  bool produced = false;
  uint32_t word = 0;
  bool usedMacroNumber = false;
};

// The word of one slot. A macro slot has its macro `macroId` uploaded as number
// `macroNumber`, followed by a 3 ms wait.
ButtonWordResult BuildButtonWord(const ButtonSlot& slot, uint32_t macroId, uint8_t macroNumber,
                                 MacroSlotWriter& macros, Pacer& pacer);

// Entry k occupies bytes 4k..4k+3, b0 first. Every produced word is followed by a 3 ms wait.
ButtonMap BuildButtonMap(const ProfileRecord& profile, const ProfileEntry& entry,
                         MacroSlotWriter& macros, Pacer& pacer);

}  // namespace t7
