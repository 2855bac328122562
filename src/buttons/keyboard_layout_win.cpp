/*
 * Asks Windows which character a key gives with no other key held.
 */
#include <windows.h>

#include "buttons/keyboard_layout.h"

namespace t7 {

uint8_t WindowsKeyboardLayout::UnshiftedCharacter(uint8_t virtualKey) const {
  BYTE state[256] = {};
  WORD chars[2] = {};
  UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  int produced = ToAscii(virtualKey, scanCode, state, chars, 0);
  // A dead key returns a negative count, so it reports 0 too.
  return produced > 0 ? static_cast<uint8_t>(chars[0] & 0xFF) : 0;
}

}  // namespace t7
