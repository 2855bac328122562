/*
 * Checks the lookups that turn virtual-key codes into display names, combination texts, usage
 * codes and macro labels. Tables of cases run through each lookup, and failures print the key
 * code. GetKeyName and KeyComboText take a layout as an argument, so a stub or the US layout makes
 * their results independent of the machine.
 */
#include <gtest/gtest.h>

#include <set>

#include "buttons/key_tables.h"

namespace {

using namespace t7;

// A layout that answers every key, so a test sees which keys reach it.
class EveryKeyLayout final : public KeyboardLayout {
 public:
  // A '#' in a result proves that the key fell through to the layout.
  uint8_t UnshiftedCharacter(uint8_t vk) const override { return vk == 0x41 ? 'a' : '#'; }
};

TEST(GetKeyName, FixedNamesComeBeforeTheLayout) {
  EveryKeyLayout layout;
  struct Case {
    uint8_t vk;
    std::u16string name;
  };
  // 0x00 and 0xFF stay empty although this layout would answer '#'. 0x7C, one past F12, is the
  // first function key left to the layout.
  const Case cases[] = {
      {0x00, u""}, {0xFF, u""}, {0x2B, u"Enter"}, {0x0D, u"Enter"}, {0x6C, u"\\"},
      {0x60, u"(0)"}, {0x69, u"(9)"}, {0x6E, u"(.)"}, {0x70, u"F1"}, {0x7B, u"F12"},
      {0x7C, u"#"}, {0x2C, u"PrtSc SysRq"}, {0x91, u"Scroll Lock"}, {0xC3, u"MButton"},
      {0x41, u"A"},  // the layout's lower-case letter in upper case
  };
  for (const Case& c : cases) EXPECT_EQ(c.name, GetKeyName(c.vk, layout)) << int(c.vk);
}

TEST(GetKeyName, UsLayoutGivesUnshiftedCharacters) {
  UsKeyboardLayout us;
  EXPECT_EQ(u"A", GetKeyName(0x41, us));
  EXPECT_EQ(u"Z", GetKeyName(0x5A, us));
  EXPECT_EQ(u"7", GetKeyName(0x37, us));
  EXPECT_EQ(u",", GetKeyName(0xBC, us));
  EXPECT_EQ(u"/", GetKeyName(0xBF, us));
  EXPECT_EQ(u"", GetKeyName(0x07, us));
}

TEST(KeyComboText, ModifiersInFixedOrderThenTheKey) {
  UsKeyboardLayout us;
  struct Case {
    uint8_t modifiers, key;
    std::u16string withModifiers, withoutModifiers;
  };
  // The text order is not the bit order: 0x05 is Ctrl (1) plus Alt (4), yet Alt comes before both
  // Shift and Win, one of which is bit 2. A missing key leaves no trailing " + ".
  const Case cases[] = {
      {0x05, 0x2E, u"Ctrl + Alt + Delete", u"Delete"},
      {0x0A, 0x53, u"Shift + Win + S", u"S"},
      {0x01, 0x00, u"Ctrl", u""},
      {0x0F, 0x70, u"Ctrl + Alt + Shift + Win + F1", u"F1"},
      {0x00, 0x00, u"", u""},
      {0x00, 0x41, u"A", u"A"},
  };
  for (const Case& c : cases) {
    FunctionRecord r;
    r.modifiers = c.modifiers;
    r.key = c.key;
    EXPECT_EQ(c.withModifiers, KeyComboText(r, true, us)) << int(c.modifiers) << " " << int(c.key);
    EXPECT_EQ(c.withoutModifiers, KeyComboText(r, false, us)) << int(c.modifiers) << " " << int(c.key);
  }
}

TEST(VkToComboUsage, FirstMatchWinsAndUnlistedKeysGiveZero) {
  // Stops the test before rows 51 and 93 are indexed in a shorter table.
  ASSERT_EQ(104u, ComboUsageTable().size());
  EXPECT_EQ(0x0D, ComboUsageTable()[51].virtualKey);
  EXPECT_EQ(0x0D, ComboUsageTable()[93].virtualKey);
  EXPECT_EQ(0x58, ComboUsageTable()[93].usage);
  struct Case {
    uint8_t vk, usage;
  };
  // Enter gives 0x28, not the 0x58 of row 93, so the earlier row wins.
  const Case cases[] = {
      {0x0D, 0x28}, {0x11, 0x00}, {0x10, 0x00}, {0xA3, 0xE4}, {0x1B, 0x29}, {0x7B, 0x45},
      {0x41, 0x04}, {0x5A, 0x1D}, {0x31, 0x1E}, {0x30, 0x27}, {0xBD, 0x2D}, {0x2C, 0x46},
      {0x27, 0x4F}, {0x61, 0x59}, {0x60, 0x62}, {0x6E, 0x63}, {0x5D, 0x65}, {0x00, 0x00},
  };
  for (const Case& c : cases) EXPECT_EQ(c.usage, VkToComboUsage(c.vk)) << int(c.vk);
  // Apart from Enter, no key is listed twice.
  std::set<uint8_t> keys;
  for (const ComboUsageRow& row : ComboUsageTable()) keys.insert(row.virtualKey);
  // 104 rows less the one repeated Enter leave 103 distinct keys.
  EXPECT_EQ(103u, keys.size());
}

TEST(GetMacroKeyLabel, LabelsOrEmpty) {
  struct Case {
    uint8_t code;
    std::u16string_view label;
  };
  // These labels differ from GetKeyName: 0x6C is "NUM Enter" here but a backslash there, and 0x2C
  // has none.
  const Case cases[] = {
      {0x2C, u""}, {0x6E, u"NUM Del"}, {0x14, u"Cap"}, {0x41, u"A"}, {0x39, u"9"}, {0xDC, u"|"},
      {0xC0, u"~"}, {0x60, u"NUM 0"}, {0x69, u"NUM 9"}, {0x7B, u"F12"}, {0x22, u"Page Down"},
      {0x27, u"RIGHT"}, {0x5C, u"R_Win"}, {0x6C, u"NUM Enter"}, {0x00, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.label, GetMacroKeyLabel(c.code)) << int(c.code);
}

}  // namespace
