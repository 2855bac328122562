/*
 * Joins the store to the encoder; a macro that cannot be loaded returns nothing before EncodeMacro
 * is reached.
 */
#include "macros/stored_macro_slot_writer.h"

namespace t7 {

std::optional<int> StoredMacroSlotWriter::WriteMacro(uint32_t macroId, uint8_t number) {
  std::optional<MacroRecord> record = store_.LoadMacro(macroId);
  if (!record) return std::nullopt;
  return EncodeMacro(channel_, pacer_, number, &*record);
}

}  // namespace t7
