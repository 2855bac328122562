/*
 * Maps a virtual-key code to the character a US keyboard types without Shift: digits and letters
 * by range, punctuation by table, and 0 for a key that has no entry here.
 */
#include "buttons/keyboard_layout.h"

namespace t7 {

uint8_t UsKeyboardLayout::UnshiftedCharacter(uint8_t vk) const {
  if (vk >= 0x30 && vk <= 0x39) return vk;              // digits
  if (vk >= 0x41 && vk <= 0x5A) return vk + ('a' - 'A');  // letters, unshifted
  switch (vk) {
    case 0xBA: return ';';
    case 0xBB: return '=';
    case 0xBC: return ',';
    case 0xBD: return '-';
    case 0xBE: return '.';
    case 0xBF: return '/';
    case 0xC0: return '`';
    case 0xDB: return '[';
    case 0xDC: return '\\';
    case 0xDD: return ']';
    case 0xDE: return '\'';
    case 0xE2: return '\\';  // the extra key of 102-key boards
    default: return 0;
  }
}

}  // namespace t7
