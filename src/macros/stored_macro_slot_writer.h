// Writes stored macros into the mouse's macro slots for the button-map builder.
#pragma once

#include "buttons/macro_slot_writer.h"
#include "macros/macro_encoder.h"
#include "macros/macro_store.h"

namespace t7 {

class StoredMacroSlotWriter final : public MacroSlotWriter {
 public:
  StoredMacroSlotWriter(CMacroStore& store, DeviceChannel& channel, Pacer& pacer)
      : store_(store), channel_(channel), pacer_(pacer) {}

  // Loads the macro and encodes it into the slot; the map builder makes the wait after it.
  std::optional<int> WriteMacro(uint32_t macroId, uint8_t number) override;

 private:
  CMacroStore& store_;
  DeviceChannel& channel_;
  Pacer& pacer_;
};

}  // namespace t7
