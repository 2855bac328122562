// How the button map reaches the mouse's macro slots: the map builder asks for each button
// assigned a macro to be loaded and uploaded into the next macro slot, and points the
// button's word at that slot.
#pragma once

#include <cstdint>
#include <optional>

namespace t7 {

class MacroSlotWriter {
 public:
  virtual ~MacroSlotWriter() = default;
  // Loads the macro `macroId` and writes it into the mouse's macro slot `number` (1 for the
  // first macro button, growing by one per encoded macro). nullopt when the macro does not
  // load: the button then gets no word and the number is not used. Otherwise the encoder's
  // slot count, whether or not the upload went through.
  virtual std::optional<int> WriteMacro(uint32_t macroId, uint8_t number) = 0;
};

}  // namespace t7
