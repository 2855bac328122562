// Writes stored macros into the mouse's macro slots for the button-map builder.
#pragma once

#include "buttons/macro_slot_writer.h"
#include "macros/macro_encoder.h"
#include "macros/macro_store.h"

namespace t7 {

class StoredMacroSlotWriter final : public MacroSlotWriter {
 public:
  StoredMacroSlotWriter(CMacroStore& store, DeviceChannel& channel, Pacer& pacer,
                        KeyUsageLookup keyUsage)
      : store_(store), channel_(channel), pacer_(pacer), keyUsage_(std::move(keyUsage)) {}

  // Loads, encodes and uploads the macro, then waits 3 ms before the map builder goes on.
  std::optional<int> WriteMacro(uint32_t macroId, uint8_t number) override;

 private:
  CMacroStore& store_;
  DeviceChannel& channel_;
  Pacer& pacer_;
  KeyUsageLookup keyUsage_;
};

}  // namespace t7
