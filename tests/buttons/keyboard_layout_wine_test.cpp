// Key names from the Windows keyboard layout: always the unshifted character.
#include <windows.h>

#include <gtest/gtest.h>

#include "buttons/key_tables.h"

namespace {

using namespace t7;

TEST(WindowsKeyboardLayout, NamesKeysByTheirUnshiftedCharacterWhateverIsHeld) {
  BYTE state[256] = {};
  // The high bit marks a key as down; Caps Lock below uses the low bit, the toggle state.
  state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
  state[VK_CAPITAL] = 0x01;  // Caps Lock on
  ASSERT_TRUE(SetKeyboardState(state));
  WindowsKeyboardLayout layout;
  struct Case {
    uint8_t vk;
    std::u16string name;
  };
  // Letters come out in upper case anyway, so the digits and punctuation show that Shift is
  // ignored: 0x31 must stay "1".
  const Case cases[] = {
      {0x41, u"A"}, {0x5A, u"Z"}, {0x31, u"1"}, {0x30, u"0"}, {0xBC, u","}, {0xBF, u"/"},
      {0xBA, u";"}, {0x6C, u"\\"}, {0x20, u"Space"}, {0x70, u"F1"}, {0x00, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.name, GetKeyName(c.vk, layout)) << int(c.vk);
  FunctionRecord combo;
  // The modifiers come from the record, not from the held keys.
  combo.modifiers = kModCtrl | kModShift;
  combo.key = 0x53;
  EXPECT_EQ(u"Ctrl + Shift + S", KeyComboText(combo, true, layout));
}

}  // namespace
