/*
 * Turns a profile's seven slots into the mouse's button table, uploading macros on the way. Each
 * slot's function code is looked up in the catalogue, which tells where its word comes from. Slots
 * are handled in order, because the macro numbers are handed out as uploads succeed.
 */
#include "buttons/button_map.h"

namespace t7 {

namespace {
constexpr uint32_t kWordWaitMs = 3;
}  // namespace

ButtonWordResult BuildButtonWord(const ButtonSlot& slot, uint32_t macroId, uint8_t macroNumber,
                                 MacroSlotWriter& macros, Pacer& pacer) {
  const FunctionInfo* function = FindFunction(slot.functionCode);
  if (!function) return {};
  switch (function->source) {
    case WordSource::Fixed:
      return {true, function->word, false};
    case WordSource::ComboRecord:
      return {true, slot.function.comboWord, false};
    case WordSource::ActionRecord:
      return {true, slot.function.actionWord, false};
    case WordSource::Macro: {
      std::optional<int> length = macros.WriteMacro(macroId, macroNumber);
      if (!length) return {};
      // BuildButtonMap waits again after the word, so a macro slot costs two waits, 6 ms in all.
      pacer.Wait(kWordWaitMs);
      return {true, MakeWord(kWordMacro, 0, macroNumber, static_cast<uint8_t>(*length)), true};
    }
  }
  return {};
}

ButtonMap BuildButtonMap(const ProfileRecord& profile, const ProfileEntry& entry,
                         MacroSlotWriter& macros, Pacer& pacer) {
  ButtonMap map{};
  auto put = [&map](size_t index, uint32_t word) { WriteU32(map, 4 * index, word); };
  uint8_t macroNumber = 1;
  for (size_t i = 0; i < kSlotCount; ++i) {
    ButtonWordResult r = BuildButtonWord(profile.buttons[i], entry.macroIds[i], macroNumber, macros, pacer);
    // The entry stays zero, and a macro that failed to upload leaves its number to the next one.
    if (!r.produced) continue;
    if (r.usedMacroNumber) ++macroNumber;
    // Slot 3, for example, goes to entry 4, bytes 16 to 19.
    put(kSlotMapEntry[i], r.word);
    pacer.Wait(kWordWaitMs);
  }
  put(kFixedMapEntry, kFixedMapWord);
  return map;
}

}  // namespace t7
