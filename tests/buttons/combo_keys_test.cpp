// The key-combination dialog's rules: hook keys, modifier clicks and what OK returns.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "buttons/combo_keys.h"
#include "buttons/key_tables.h"
#include "config/profile_record.h"

namespace t7 {
namespace {

// Keeps the modifier bits, the main key, two zeros and the four-byte word. The encoding must hold
// at least eight bytes, or the copied range would run past its end.
std::vector<uint8_t> Head(const FunctionRecord& r) {
  std::vector<uint8_t> bytes = EncodeFunctionRecord(r);
  return std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8);
}

TEST(ComboKeys, OkMakesTheRecordWordAndLabel) {
  struct Case {
    const char* what;
    std::function<void(ComboKeys&)> act;
    std::vector<uint8_t> head;  // modifier bits, main key, zero, zero, then the word
    std::u16string label;
  };
  // A second main key replaces the first, so X then Y leaves 0x59. Modifiers add up whatever their
  // source: Shift by click (2) and right Win (8) give 0x0A, in byte 0 and again in the word's
  // second byte. With no main key the word names the modifier itself, 0xE2 for Alt, and its own
  // modifier byte stays zero.
  const Case cases[] = {
      {"Ctrl then C", [](ComboKeys& k) { k.OnHookKey(0xA2); k.OnHookKey(0x43); },
       {0x01, 0x43, 0, 0, 0x00, 0x01, 0x06, 0x00}, u"Ctrl + C"},
      {"Alt alone", [](ComboKeys& k) { k.OnHookKey(0x12); },
       {0x04, 0x00, 0, 0, 0x00, 0x00, 0xE2, 0x00}, u"Alt"},
      {"X then Y", [](ComboKeys& k) { k.OnHookKey(0x58); k.OnHookKey(0x59); },
       {0x00, 0x59, 0, 0, 0x00, 0x00, 0x1C, 0x00}, u"Y"},
      {"Shift ticked by click, Win by the right Win key, F1",
       [](ComboKeys& k) { k.Toggle(kModShift); k.OnHookKey(0x5C); k.OnHookKey(0x70); },
       {0x0A, 0x70, 0, 0, 0x00, 0x0A, 0x3A, 0x00}, u"Shift + Win + F1"},
      {"Enter through the hook is a main key", [](ComboKeys& k) { k.OnHookKey(0x0D); },
       {0x00, 0x0D, 0, 0, 0x00, 0x00, 0x28, 0x00}, u"Enter"},
      {"press and release of Ctrl then its click unticks it",
       [](ComboKeys& k) { k.OnHookKey(0x11); k.OnHookKey(0x11); k.Toggle(kModCtrl); k.OnHookKey(0x41); },
       {0x00, 0x41, 0, 0, 0x00, 0x00, 0x04, 0x00}, u"A"},
  };
  UsKeyboardLayout layout;
  for (const Case& c : cases) {
    // Ticks and the main key build up inside the object, so each case needs a fresh one.
    ComboKeys keys;
    c.act(keys);
    std::optional<FunctionRecord> record = keys.Confirm();
    ASSERT_TRUE(record.has_value()) << c.what;
    EXPECT_EQ(c.head, Head(*record)) << c.what;
    EXPECT_EQ(u"", record->path) << c.what;
    EXPECT_EQ(0u, record->actionWord) << c.what;
    EXPECT_EQ(c.label, KeyComboText(*record, true, layout)) << c.what;
  }
}

// The generic, left and right codes of a modifier tick the same bit. A repeated hook call must
// leave it ticked, and the click through Toggle then clears it. A modifier must not land in the
// main key either.
TEST(ComboKeys, HookKeysOnlyTickAndClicksToggle) {
  const uint8_t keys[][2] = {{0x11, kModCtrl}, {0xA2, kModCtrl}, {0xA3, kModCtrl},
                             {0x5B, kModWin},  {0x5C, kModWin},  {0x12, kModAlt},
                             {0xA4, kModAlt},  {0xA5, kModAlt},  {0x10, kModShift},
                             {0xA0, kModShift}, {0xA1, kModShift}};
  for (const auto& [vk, bit] : keys) {
    ComboKeys k;
    k.OnHookKey(vk);
    EXPECT_EQ(bit, k.TickedBits()) << int(vk);
    k.OnHookKey(vk);
    EXPECT_EQ(bit, k.TickedBits()) << int(vk);
    EXPECT_EQ(0, k.Record().key) << int(vk);
    k.Toggle(bit);
    EXPECT_EQ(0, k.TickedBits()) << int(vk);
  }
}

// Confirm returns no record when there is neither a ticked modifier nor a main key. Two toggles of
// Shift cancel out and count the same as an untouched dialog.
TEST(ComboKeys, NothingChosenIsACancel) {
  ComboKeys untouched;
  EXPECT_FALSE(untouched.Confirm().has_value());
  ComboKeys shiftOnAndOff;
  shiftOnAndOff.Toggle(kModShift);
  EXPECT_TRUE(shiftOnAndOff.Ticked(kModShift));
  shiftOnAndOff.Toggle(kModShift);
  EXPECT_FALSE(shiftOnAndOff.Confirm().has_value());
}

// Passing false to KeyComboText drops the modifiers, so a ticked Ctrl alone previews as empty
// text.
TEST(ComboKeys, PreviewShowsOnlyTheMainKey) {
  UsKeyboardLayout layout;
  ComboKeys k;
  k.OnHookKey(0xA2);
  EXPECT_EQ(u"", KeyComboText(k.Record(), false, layout));
  k.OnHookKey(0x2E);
  EXPECT_EQ(u"Delete", KeyComboText(k.Record(), false, layout));
}

}  // namespace
}  // namespace t7
