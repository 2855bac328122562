// The assignment menu of the mouse page: its items for each slot, the macros it lists from the
// store, and what each choice writes into the profile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "buttons/button_menu.h"
#include "buttons/function_catalogue.h"
#include "config/default_profile.h"
#include "tests/macros/macro_test_fakes.h"
#include "text/language.h"

namespace t7 {
namespace {

using test::FixedUsage;
using test::PutMacroValue;
using test::RecordedMessages;

// Every key's text is the key itself, so an item shows which language text it took.
const char16_t* const kKeys[] = {
    u"str_combokey", u"str_scrollup", u"str_scrolldw", u"str_mac_def", u"str_advance",
    u"str_base_fun", u"str_mousefun", u"str_screenshot", u"str_media", u"str_win8",
    u"str_more", u"str_advanced_sound", u"str_advanced_exe", u"str_advanced_file",
    u"str_advanced_dir", u"str_cut", u"str_copy", u"str_past", u"str_all", u"str_find",
    u"str_new", u"str_print", u"str_save", u"str_undo", u"str_close", u"str_show", u"str_lock",
    u"str_run", u"str_click", u"str_middle", u"str_menu", u"str_pre", u"str_back",
    u"str_screenshot_screen", u"str_screenshot_win", u"str_screenshot_area", u"str_PL",
    u"str_stop", u"str_pre_media", u"str_next_media", u"str_vol_up", u"str_vol_dw", u"str_mute",
    u"str_win8_start", u"str_win8_classic", u"str_win8_switch", u"str_win8_find",
    u"str_win8_winp", u"str_win8_winm", u"str_msg1"};

// Eight lowercase hex digits with leading zeros, so 0x101 gives 00000101. The fixed width makes
// the order of the names the same as the order of the ids. The ninth char is for the terminator
// and is left out of the result.
std::u16string KeyName(uint32_t id) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", id);
  return std::u16string(text, text + 8);
}

// A stored record of `length` bytes: size, signature, id and a name of up to 20 units.
std::vector<uint8_t> MacroBytes(uint32_t id, std::u16string_view name, size_t length = 68,
                                uint32_t signature = 0xE8E80010) {
  // The buffer starts zeroed and a field is written when `length` reaches its end, so a test can
  // ask for a record cut at any point. With a length of 8, for example, it holds the size and the
  // signature but no id and no name.
  std::vector<uint8_t> bytes(length, 0);
  MutableBytes b(bytes);
  if (length >= 4) WriteU32(b, 0, static_cast<uint32_t>(length));
  if (length >= 8) WriteU32(b, 4, signature);
  if (length >= 12) WriteU32(b, 8, id);
  // Unit i sits at byte 20 + 2i, and the test is on its second byte, so half a unit is never
  // written. Twenty units fill bytes 20 to 59; a longer name would run into the words at 60 and
  // 64.
  for (size_t i = 0; i < name.size() && 20 + 2 * i + 1 < length; ++i) {
    WriteU16(b, 20 + 2 * i, name[i]);
  }
  if (length >= 68) {
    WriteU32(b, 60, 1);
    WriteU32(b, 64, 0xC0000041);
  }
  return bytes;
}

// Maps 1 to A, 12 to L and 21 to U, so a macro's position can be read from its name. It yields
// capital letters for k from 1 to 26.
std::u16string Name(int k) { return u"Macro " + std::u16string(1, static_cast<char16_t>(u'@' + k)); }

// Base fixture with the language texts loaded and an empty macro store over in-memory settings.
// The texts are shared by the whole process, not held in the fixture, so they are cleared before
// and after a test to keep changed texts from reaching the next one.
class MenuTest : public ::testing::Test {
 public:
  void SetUp() override {
    ClearLanguageTexts();
    for (const char16_t* key : kKeys) SetLanguageText(key, key);
  }
  void TearDown() override { ClearLanguageTexts(); }

  // Macros 1..count under keys that enumerate in that order, id 0x100 + k.
  void StoreMacros(int count) {
    // Positions count from 1, as the menu's macro items do. Calling this again rewrites the same
    // keys, so 20 followed by 21 leaves 21 macros and not 41.
    for (int k = 1; k <= count; ++k) {
      PutMacroValue(settings_, KeyName(0x100 + k), MacroBytes(0x100 + k, Name(k)));
    }
  }

  MemorySettingsStore settings_;
  FixedUsage usage_;
  RecordedMessages messages_;
  // Declared after the three members it is built from, because members are constructed in order of
  // declaration. Macros put into `settings_` later still show up in the menu.
  CMacroStore macros_{settings_, usage_, messages_};
};

struct Item {
  uint32_t parent;
  uint32_t id;
  std::u16string text;
};

std::vector<Item> Items(const AssignmentMenu& menu) {
  std::vector<Item> items;
  for (const AssignmentMenuItem& i : menu.items) items.push_back({i.parent, i.id, i.text});
  return items;
}

// Compares the sizes first, so the loop can index both lists, then stops at the first item that
// differs. The reported index matters because parents are themselves indexes into the list.
MATCHER_P(SameItems, expected, "") {
  if (arg.size() != expected.size()) {
    *result_listener << "has " << arg.size() << " items";
    return false;
  }
  for (size_t i = 0; i < arg.size(); ++i) {
    if (arg[i].parent != expected[i].parent || arg[i].id != expected[i].id ||
        arg[i].text != expected[i].text) {
      *result_listener << "differs at item " << i << " (id " << arg[i].id << ")";
      return false;
    }
  }
  return true;
}

// A parent of 255 marks a top-level item; any other parent is the index of the group's item in
// this same list. The advanced items have parent 1 because item 19 stands at index 1, and the
// Windows items have parent 6 because item 120 stands at index 6. Adding or moving a top-level
// item therefore shifts the parents of the groups after it.
TEST_F(MenuTest, LeftButtonWithoutMacrosListsEveryGroupInItsOrder) {
  const std::vector<Item> expected = {
      {255, 5, u"str_combokey"},       {255, 19, u"str_advance"},
      {255, 20, u"str_base_fun"},      {255, 18, u"str_mousefun"},
      {255, 119, u"str_screenshot"},   {255, 21, u"str_media"},
      {255, 120, u"str_win8"},         {1, 128, u"str_advanced_sound"},
      {1, 129, u"str_advanced_exe"},   {1, 130, u"str_advanced_file"},
      {1, 131, u"str_advanced_dir"},   {2, 64, u"str_cut"},
      {2, 65, u"str_copy"},            {2, 66, u"str_past"},
      {2, 68, u"str_all"},             {2, 69, u"str_find"},
      {2, 70, u"str_new"},             {2, 71, u"str_print"},
      {2, 72, u"str_save"},            {2, 67, u"str_undo"},
      {2, 81, u"str_close"},           {2, 85, u"str_show"},
      {2, 82, u"str_lock"},            {2, 84, u"str_run"},
      {3, 1, u"str_click"},            {3, 4, u"str_middle"},
      {3, 2, u"str_menu"},             {3, 8, u"str_pre"},
      {3, 16, u"str_back"},            {4, 116, u"str_screenshot_screen"},
      {4, 117, u"str_screenshot_win"}, {4, 118, u"str_screenshot_area"},
      {5, 32, u"str_PL"},              {5, 33, u"str_stop"},
      {5, 34, u"str_pre_media"},       {5, 35, u"str_next_media"},
      {5, 37, u"str_vol_up"},          {5, 38, u"str_vol_dw"},
      {5, 39, u"str_mute"},            {6, 122, u"str_win8_start"},
      {6, 123, u"str_win8_classic"},   {6, 124, u"str_win8_switch"},
      {6, 125, u"str_win8_find"},      {6, 126, u"str_win8_winp"},
      {6, 127, u"str_win8_winm"},
  };
  AssignmentMenu menu = BuildAssignmentMenu(0, macros_);
  EXPECT_THAT(Items(menu), SameItems(expected));
  // The table is indexed by macro position, 1 to 20, with entry 0 unused; without macros it stays
  // zero.
  EXPECT_EQ((std::array<uint32_t, 21>{}), menu.macroIds);
}

// The scroll item of slots 5 and 6 goes in front of the usual seven top-level items, making eight.
// Item 19 moves from index 1 to index 2, and the parent of its children has to move with it.
TEST_F(MenuTest, WheelSlotsStartWithTheirOwnItemAndTheRestFollows) {
  struct Case {
    size_t slot;
    uint32_t firstId;
    const char16_t* firstText;
    uint32_t advanceIndex;  // parent of the advanced items
  };
  const Case cases[] = {
      {0, 5, u"str_combokey", 1}, {4, 5, u"str_combokey", 1}, {5, 11, u"str_scrollup", 2},
      {6, 22, u"str_scrolldw", 2},
  };
  for (const Case& c : cases) {
    AssignmentMenu menu = BuildAssignmentMenu(c.slot, macros_);
    ASSERT_FALSE(menu.items.empty());
    EXPECT_EQ(255u, menu.items[0].parent) << c.slot;
    EXPECT_EQ(c.firstId, menu.items[0].id) << c.slot;
    EXPECT_EQ(c.firstText, menu.items[0].text) << c.slot;
    if (c.firstId != 5) {
      EXPECT_EQ(5u, menu.items[1].id) << c.slot;
    }
    size_t tops = 0;
    for (const AssignmentMenuItem& i : menu.items) tops += i.parent == 255;
    EXPECT_EQ(c.firstId == 5 ? 7u : 8u, tops) << c.slot;
    auto sound = std::find_if(menu.items.begin(), menu.items.end(),
                              [](const AssignmentMenuItem& i) { return i.id == 128; });
    ASSERT_NE(sound, menu.items.end());
    EXPECT_EQ(c.advanceIndex, sound->parent) << c.slot;
    // Follows the parent as an index and checks that it really leads to the advanced group,
    // whatever stands before it.
    EXPECT_EQ(19u, menu.items[sound->parent].id) << c.slot;
  }
}

TEST_F(MenuTest, MacroGroupOnlyWhenTheMacroKeyHasSubkeys) {
  AssignmentMenu none = BuildAssignmentMenu(0, macros_);  // no macro key at all
  // From here the key exists but has no subkeys. The menu must be the same as without the key: 7
  // top-level items and 38 below them, 45 in all.
  settings_.CreateKey(kMacroRoot, kKeyAllAccess);
  AssignmentMenu empty = BuildAssignmentMenu(0, macros_);
  for (const AssignmentMenu* menu : {&none, &empty}) {
    for (const AssignmentMenuItem& i : menu->items) EXPECT_FALSE(i.parent == 255 && i.id == 6);
    EXPECT_EQ(45u, menu->items.size());
  }
  StoreMacros(1);
  AssignmentMenu one = BuildAssignmentMenu(0, macros_);
  ASSERT_GE(one.items.size(), 3u);
  EXPECT_EQ(6u, one.items[1].id);
  EXPECT_EQ(u"str_mac_def", one.items[1].text);
  EXPECT_EQ(19u, one.items[2].id);
  // The macro hangs under its group, after all top-level items and before the advanced ones.
  EXPECT_EQ(1u, one.items[8].parent);
  // The item's id is the macro's position, so it can equal the id of an ordinary function: 1 is
  // also the click under the mouse group. This is why a choice is passed on together with its
  // group.
  EXPECT_EQ(1u, one.items[8].id);
  EXPECT_EQ(u"Macro A", one.items[8].text);
  EXPECT_EQ(128u, one.items[9].id);
  EXPECT_EQ(0x101u, one.macroIds[1]);
}

// The limit of twenty applies to positions, not to listed macros. A record that cannot be listed
// still uses up its position, so 18 macros are listed here, and macros 21 to 25 are not moved up
// to fill the gaps.
TEST_F(MenuTest, TwentyFiveMacrosListTheFirstTwentyWithGapsThenMore) {
  StoreMacros(25);
  // Position 3 holds a value that passes the signature test but is too short to hold an id
  // and a name; position 7 is not binary; position 9 has a wrong signature but a full size;
  // position 11 is 60 bytes with the right signature.
  PutMacroValue(settings_, KeyName(0x103), MacroBytes(0x103, u"short", 8));
  PutMacroValue(settings_, KeyName(0x107), MacroBytes(0x107, Name(7)), 1 /* REG_SZ */);
  PutMacroValue(settings_, KeyName(0x109), MacroBytes(0x109, Name(9), 100, 0x12340010));
  PutMacroValue(settings_, KeyName(0x10B), MacroBytes(0x10B, Name(11), 60));
  AssignmentMenu menu = BuildAssignmentMenu(2, macros_);

  std::vector<Item> listed;
  for (const AssignmentMenuItem& i : menu.items) {
    if (i.parent == 1) listed.push_back({i.parent, i.id, i.text});
  }
  std::vector<Item> expected;
  for (uint32_t k = 1; k <= 20; ++k) {
    // Positions 9 and 11 stay in the expected list: a wrong signature is accepted with a full
    // size, and 60 bytes are enough because the name field ends exactly there.
    if (k == 3 || k == 7) continue;
    expected.push_back({1, k, Name(static_cast<int>(k))});
  }
  expected.push_back({1, 132, u"str_more"});
  EXPECT_THAT(listed, SameItems(expected));
  for (uint32_t k = 1; k <= 20; ++k) {
    // A skipped position must hold id 0, while its neighbours keep their own: entry 4 is 0x104,
    // not the id of the fourth listed macro.
    EXPECT_EQ(k == 3 || k == 7 ? 0u : 0x100 + k, menu.macroIds[k]) << k;
  }
  EXPECT_EQ(0u, menu.macroIds[0]);
}

TEST_F(MenuTest, TwentyMacrosNeedNoMoreItem) {
  StoreMacros(20);
  AssignmentMenu menu = BuildAssignmentMenu(0, macros_);
  for (const AssignmentMenuItem& i : menu.items) EXPECT_NE(132u, i.id);
  StoreMacros(21);
  menu = BuildAssignmentMenu(0, macros_);
  // Index 28 follows the seven usual top-level items, the macro group and the twenty macros.
  EXPECT_EQ(132u, menu.items[7 + 1 + 20].id);
}

TEST_F(MenuTest, TextsAreCutAfterThirtyNineUnitsWithoutSplittingAPair) {
  const std::u16string long45 = u"Play the sound file chosen for this button!!!";
  ASSERT_EQ(45u, long45.size());
  SetLanguageText(u"str_advanced_sound", long45);
  // U+1F3B5 as the 39th and 40th units: the pair stays whole by leaving it out.
  std::u16string withPair = std::u16string(38, u'x') + u"\U0001F3B5" + u"yz";
  SetLanguageText(u"str_advanced_exe", withPair);
  // With 37 units in front, the pair takes units 38 and 39 and just fits. With 38 in front it
  // would need unit 40, so the text ends at 38.
  std::u16string pairFits = std::u16string(37, u'x') + u"\U0001F3B5" + u"yz";
  SetLanguageText(u"str_advanced_file", pairFits);
  AssignmentMenu menu = BuildAssignmentMenu(0, macros_);
  // Without macros the seven top-level items take indexes 0 to 6, so the advanced items start at
  // 7.
  EXPECT_EQ(u"Play the sound file chosen for this but", menu.items[7].text);
  EXPECT_EQ(std::u16string(38, u'x'), menu.items[8].text);
  EXPECT_EQ(std::u16string(37, u'x') + u"\U0001F3B5", menu.items[9].text);
}

TEST_F(MenuTest, MacroNameIsReadOnlyFromItsFieldWhateverFollows) {
  // Twenty units and no terminator inside the field: the event count and events follow.
  const std::u16string full = u"ABCDEFGHIJKLMNOPQRST";
  PutMacroValue(settings_, KeyName(0x101), MacroBytes(0x101, full));
  AssignmentMenu menu = BuildAssignmentMenu(0, macros_);
  // The name ends at byte 59 and the count of 1 follows at byte 60. A read that looked for a
  // terminator would run on and append a unit of value 1 to the name.
  EXPECT_EQ(full, menu.items[8].text);
}

// ---- choices ----

struct DialogCalls {
  std::vector<std::string> log;
  // An empty result stands for a cancelled dialog, so a test that sets none of these gets
  // cancellations.
  std::optional<FunctionRecord> combo;
  std::optional<MacroManagerChoice> manager;
  std::optional<std::u16string> path;
  uint32_t managerPosition = 999;
  std::vector<FilePickRequest> files;
  // What happens elsewhere while a dialog is up.
  std::function<void()> meanwhile = [] {};
};

// Plays the dialogs from a script: a call is logged, `meanwhile` runs as if the dialog were still
// up, and then the prepared result is returned. It refers to the fixture's `calls_`, so assigning
// a new value to that object resets the script without rebuilding the dialogs.
class ScriptedDialogs final : public AssignmentDialogs {
 public:
  explicit ScriptedDialogs(DialogCalls& calls) : calls_(calls) {}
  std::optional<FunctionRecord> RunComboDialog() override {
    calls_.log.push_back("combo");
    calls_.meanwhile();
    return calls_.combo;
  }
  std::optional<MacroManagerChoice> RunMacroManager(uint32_t initialPosition) override {
    calls_.log.push_back("manager");
    calls_.managerPosition = initialPosition;
    calls_.meanwhile();
    return calls_.manager;
  }
  std::optional<std::u16string> PickFile(const FilePickRequest& request) override {
    calls_.log.push_back("file");
    calls_.files.push_back(request);
    calls_.meanwhile();
    return calls_.path;
  }
  std::optional<std::u16string> PickFolder() override {
    calls_.log.push_back("folder");
    calls_.meanwhile();
    return calls_.path;
  }

 private:
  DialogCalls& calls_;
};

// Adds a profile, its table entry and scripted dialogs to the menu fixture. A choice reaches the
// profile through the two `shown` pointers, so a test can change the shown profile in the middle
// of a dialog.
class ChoiceTest : public MenuTest {
 public:
  // The table-driven tests also call this before a case, so it has to undo what a case may have
  // changed: the dialog script, the messages, the profile, slot 3's macro id and the shown
  // pointers. The 25 macros are written again because a case may have deleted or spoiled one.
  void SetUp() override {
    MenuTest::SetUp();
    calls_ = DialogCalls{};
    messages_.infos.clear();
    SetLanguageText(u"str_msg1", u"Keep one left click");
    profile_ = DefaultProfileRecord(u"");
    // Slot 3 holds a macro and a combination's fields, so that clearing shows.
    ButtonSlot& s3 = profile_.buttons[3];
    s3.functionCode = 6;
    s3.macroPosition = 4;
    s3.label = u"Old macro";
    s3.function.modifiers = 0x01;
    s3.function.key = 0x43;
    s3.function.comboWord = 0x00060100;
    entry_.macroIds[3] = 0x777;
    shownProfile_ = &profile_;
    shownEntry_ = &entry_;
    StoreMacros(25);
  }

  // Builds the menu first, since the choice needs its table of macro ids. A negative slot borrows
  // the menu of slot 0, because the builder takes an unsigned slot; the choice itself still
  // receives the negative number.
  ChoiceOutcome Choose(int slot, uint32_t item, uint32_t group) {
    AssignmentMenu menu = BuildAssignmentMenu(slot < 0 ? 0 : static_cast<size_t>(slot), macros_);
    return ApplyMenuChoice(Target(), slot, menu.macroIds, item, group);
  }
  AssignmentTarget Target() {
    // The profile is handed over as a function, not as a reference taken now. Whoever calls it
    // after a dialog has closed gets the profile shown at that moment.
    return {[this] { return ShownProfile{*shownProfile_, *shownEntry_}; }, macros_, layout_,
            dialogs_, messages_, nullptr};
  }

  ProfileRecord profile_;
  ProfileEntry entry_;
  // The profile the window shows; a switch points these elsewhere.
  ProfileRecord* shownProfile_ = &profile_;
  ProfileEntry* shownEntry_ = &entry_;
  UsKeyboardLayout layout_;
  DialogCalls calls_;
  ScriptedDialogs dialogs_{calls_};
};

// Splits a word low byte first, so an expected value can be written in byte order: 0x00D30006
// becomes 06 00 D3 00.
std::vector<uint8_t> Word(uint32_t w) {
  return {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w >> 16),
          static_cast<uint8_t>(w >> 24)};
}

TEST_F(ChoiceTest, PlainFunctionsStoreTheItemAndItsLabelAndClearTheMacro) {
  struct Case {
    int slot;
    uint32_t group, item;
    uint32_t code;
    const char16_t* label;
  };
  // Group and item are both needed to name a choice. A scroll item sits at the top level and is
  // its own group, hence 11 with 11 and 22 with 22.
  const Case cases[] = {
      {3, 21, 32, 32, u"str_PL"},        {3, 21, 39, 39, u"str_mute"},
      {3, 20, 65, 65, u"str_copy"},      {3, 20, 84, 84, u"str_run"},
      {3, 18, 1, 1, u"str_click"},       {3, 18, 16, 16, u"str_back"},
      {3, 119, 118, 118, u"str_screenshot_area"}, {3, 120, 126, 126, u"str_win8_winp"},
      {5, 11, 11, 11, u"str_scrollup"},  {6, 22, 22, 22, u"str_scrolldw"},
  };
  for (const Case& c : cases) {
    SetUp();
    // SetUp gives a macro to slot 3 alone. The slot under test gets one here, so that clearing it
    // can be seen on the scroll slots too.
    profile_.buttons[c.slot].macroPosition = 4;
    entry_.macroIds[c.slot] = 0x777;
    const FunctionRecord before = profile_.buttons[c.slot].function;
    EXPECT_EQ(ChoiceOutcome::Assigned, Choose(c.slot, c.item, c.group)) << c.item;
    const ButtonSlot& s = profile_.buttons[c.slot];
    EXPECT_EQ(c.code, s.functionCode) << c.item;
    EXPECT_EQ(c.label, s.label) << c.item;
    EXPECT_EQ(0u, s.macroPosition) << c.item;
    EXPECT_EQ(0u, entry_.macroIds[c.slot]) << c.item;
    // The function record is left as it was, including old combination fields; the new code alone
    // decides that they are not used.
    EXPECT_EQ(before, s.function) << c.item;
    EXPECT_TRUE(calls_.log.empty()) << c.item;
  }
}

TEST_F(ChoiceTest, PathItemsStoreTheActionWordAndPathOfSlotThree) {
  struct Case {
    uint32_t item;
    std::vector<uint8_t> word;
    const char* dialog;
    const char16_t *extension, *name, *filter, *folder;
  };
  // The third byte joins the kind of action with the slot: C, D, E and F for items 128 to 131,
  // each followed by 3 for slot 3.
  const Case cases[] = {
      {128, {0x06, 0x00, 0xC3, 0x00}, "file", u".wav", u"*.wav", u"(*.wav)|*.wav||",
       u"c:\\Windows\\Media"},
      {129, {0x06, 0x00, 0xD3, 0x00}, "file", u".*", u"*.*", u"(*.*)|*.*||", u"c:\\Program Files"},
      {130, {0x06, 0x00, 0xE3, 0x00}, "file", u".*", u"*.*", u"(*.*)|*.*||", u"D:\\"},
      {131, {0x06, 0x00, 0xF3, 0x00}, "folder", nullptr, nullptr, nullptr, nullptr},
  };
  // At 44 units this is longer than the 39 a menu text may have; the label must still hold it
  // whole.
  const std::u16string path = u"C:\\Games\\Some very long folder name\\tool.exe";
  for (const Case& c : cases) {
    SetUp();
    calls_.path = path;
    EXPECT_EQ(ChoiceOutcome::Assigned, Choose(3, c.item, 19)) << c.item;
    ASSERT_EQ(std::vector<std::string>{c.dialog}, calls_.log) << c.item;
    // The folder case leaves these null, because the folder picker is opened without a request to
    // compare.
    if (c.extension) {
      ASSERT_EQ(1u, calls_.files.size());
      EXPECT_EQ(c.extension, calls_.files[0].defaultExtension);
      EXPECT_EQ(c.name, calls_.files[0].initialName);
      EXPECT_EQ(c.filter, calls_.files[0].filter);
      EXPECT_EQ(c.folder, calls_.files[0].startFolder);
    }
    const ButtonSlot& s = profile_.buttons[3];
    EXPECT_EQ(19u, s.functionCode);
    EXPECT_EQ(c.word, Word(s.function.actionWord)) << c.item;
    EXPECT_EQ(path, s.function.path);
    EXPECT_EQ(path, s.label);
    // Only the action word and path change: the combination fields stay.
    EXPECT_EQ(0x01, s.function.modifiers);
    EXPECT_EQ(0x43, s.function.key);
    EXPECT_EQ(0u, s.macroPosition);
    EXPECT_EQ(0u, entry_.macroIds[3]);
  }
}

TEST_F(ChoiceTest, APathLongerThanTheSlotHoldsIsRefusedWithAMessage) {
  struct Case {
    uint32_t item;
    size_t units;
    ChoiceOutcome outcome;
  };
  // The slot's field holds 260 units with the terminator: 259 fit, 260 do not.
  const Case cases[] = {
      {128, 259, ChoiceOutcome::Assigned}, {128, 260, ChoiceOutcome::Refused},
      {129, 300, ChoiceOutcome::Refused},  {130, 260, ChoiceOutcome::Refused},
      {131, 259, ChoiceOutcome::Assigned}, {131, 260, ChoiceOutcome::Refused},
  };
  for (const Case& c : cases) {
    SetUp();
    // Set after SetUp, which clears the language texts and does not load this key.
    SetLanguageText(u"str_path_too_long", u"Path too long");
    // The drive prefix is three units long, so the path has exactly `units` units.
    const std::u16string path = u"C:\\" + std::u16string(c.units - 3, u'x');
    calls_.path = path;
    const ProfileRecord profileBefore = profile_;
    const ProfileEntry entryBefore = entry_;
    EXPECT_EQ(c.outcome, Choose(3, c.item, 19)) << c.item << " " << c.units;
    if (c.outcome == ChoiceOutcome::Assigned) {
      EXPECT_EQ(path, profile_.buttons[3].function.path) << c.item;
      EXPECT_EQ(path, profile_.buttons[3].label) << c.item;
      EXPECT_TRUE(messages_.infos.empty()) << c.item;
    } else {
      // Comparing whole records shows that a refusal comes before anything is written: code, label
      // and macro id all stay.
      EXPECT_EQ(profileBefore, profile_) << c.item << " " << c.units;
      EXPECT_EQ(entryBefore, entry_) << c.item << " " << c.units;
      EXPECT_EQ(std::vector<std::u16string>{u"Path too long"}, messages_.infos) << c.item;
    }
  }
}

TEST_F(ChoiceTest, ADialogsChoiceLandsOnTheProfileShownWhenItReturns) {
  // While a dialog is up the window switches to a second profile; what the dialog returns
  // is written there, and the first profile and its entry keep what they had.
  ProfileRecord second = DefaultProfileRecord(u"");
  ProfileEntry secondEntry;
  second.buttons[3].functionCode = 6;
  second.buttons[3].label = u"Second's macro";
  second.buttons[3].macroPosition = 9;
  secondEntry.macroIds[3] = 0x888;
  struct Case {
    const char* what;
    uint32_t item, group;
    std::function<void(ChoiceTest&)> arrange;
    uint32_t code;
  };
  const Case cases[] = {
      {"folder", 131, 19, [](ChoiceTest& t) { t.calls_.path = u"C:\\Games"; }, 19},
      {"sound", 128, 19, [](ChoiceTest& t) { t.calls_.path = u"C:\\ding.wav"; }, 19},
      {"combination", 5, 5,
       [](ChoiceTest& t) {
         FunctionRecord combo;
         combo.modifiers = 0x01;
         combo.key = 0x43;
         t.calls_.combo = combo;
       },
       5},
      {"manager", 132, 6, [](ChoiceTest& t) { t.calls_.manager = MacroManagerChoice{0x115, 21}; },
       6},
  };
  for (const Case& c : cases) {
    SetUp();
    // Fresh copies for a case, so that what one choice writes does not become the starting point
    // of the next.
    ProfileRecord secondShown = second;
    ProfileEntry secondShownEntry = secondEntry;
    c.arrange(*this);
    // Runs inside Choose, while these locals are alive. The fixture's pointers keep their
    // addresses after the case ends, so SetUp must reset them before the profile is used again.
    calls_.meanwhile = [&] {
      shownProfile_ = &secondShown;
      shownEntry_ = &secondShownEntry;
    };
    const ProfileRecord firstBefore = profile_;
    const ProfileEntry firstEntryBefore = entry_;
    EXPECT_EQ(ChoiceOutcome::Assigned, Choose(3, c.item, c.group)) << c.what;
    EXPECT_EQ(firstBefore, profile_) << c.what;
    EXPECT_EQ(firstEntryBefore, entry_) << c.what;
    EXPECT_EQ(c.code, secondShown.buttons[3].functionCode) << c.what;
    // A macro choice stores the manager's id and row here. The others must clear the second
    // profile's own macro, 0x888 at position 9, and not the first profile's.
    EXPECT_EQ(c.code == 6 ? 0x115u : 0u, secondShownEntry.macroIds[3]) << c.what;
    EXPECT_EQ(c.code == 6 ? 21u : 0u, secondShown.buttons[3].macroPosition) << c.what;
  }

  // The second profile keeps its click only on slot 3: the choice is refused there, after the
  // dialog, and neither profile changes.
  SetUp();
  // The first profile clicks on slot 0, so a check made there would let slot 3 change. The refusal
  // below therefore shows that the rule is applied to the profile shown once the folder dialog has
  // returned.
  ProfileRecord onlyClick = second;
  onlyClick.buttons[0].functionCode = 2;
  onlyClick.buttons[3].functionCode = 1;
  const ProfileRecord onlyClickBefore = onlyClick;
  ProfileEntry onlyClickEntry = secondEntry;
  calls_.path = u"C:\\Games";
  calls_.meanwhile = [&] {
    shownProfile_ = &onlyClick;
    shownEntry_ = &onlyClickEntry;
  };
  const ProfileRecord firstBefore = profile_;
  EXPECT_EQ(ChoiceOutcome::Refused, Choose(3, 131, 19));
  EXPECT_EQ(firstBefore, profile_);
  EXPECT_EQ(onlyClickBefore, onlyClick);
  EXPECT_EQ(0x888u, onlyClickEntry.macroIds[3]);
  EXPECT_EQ(std::vector<std::u16string>{u"Keep one left click"}, messages_.infos);
}

TEST_F(ChoiceTest, CombinationReplacesTheWholeRecordAndShowsItsText) {
  // A path and an action word are planted first, because a combination replaces the function
  // record as a whole, unlike the path items, which leave the other fields alone.
  profile_.buttons[3].function.path = u"C:\\old.exe";
  profile_.buttons[3].function.actionWord = 0x00D30006;
  FunctionRecord combo;
  combo.modifiers = 0x05;
  // The key is the Windows virtual key of Delete, while the third byte of the word below, 4C, is
  // its USB keyboard usage. The label is made from the modifiers and the key.
  combo.key = 0x2E;
  combo.comboWord = 0x004C0500;
  calls_.combo = combo;
  EXPECT_EQ(ChoiceOutcome::Assigned, Choose(3, 5, 5));
  const ButtonSlot& s = profile_.buttons[3];
  EXPECT_EQ(5u, s.functionCode);
  EXPECT_EQ(combo, s.function);
  EXPECT_EQ(u"", s.function.path);
  EXPECT_EQ(u"Ctrl + Alt + Delete", s.label);
  EXPECT_EQ(0u, s.macroPosition);
  EXPECT_EQ(0u, entry_.macroIds[3]);
}

TEST_F(ChoiceTest, ListedMacroKeepsItsIdAndPosition) {
  // Item 12 of the macro group is position 12. The menu's table turns it into id 0x10C, and the
  // stored record gives the name.
  EXPECT_EQ(ChoiceOutcome::Assigned, Choose(2, 12, 6));
  const ButtonSlot& s = profile_.buttons[2];
  EXPECT_EQ(6u, s.functionCode);
  EXPECT_EQ(12u, s.macroPosition);
  EXPECT_EQ(0x10Cu, entry_.macroIds[2]);
  EXPECT_EQ(u"Macro L", s.label);
  EXPECT_TRUE(calls_.log.empty());
}

TEST_F(ChoiceTest, MoreOpensTheManagerAtTheSlotsPositionAndTakesItsRow) {
  // Row 21 lies past the twenty the menu can list. The manager returns an id and a row without a
  // name, so the label U has to come from the stored macro.
  calls_.manager = MacroManagerChoice{0x115, 21};
  EXPECT_EQ(ChoiceOutcome::Assigned, Choose(3, 132, 6));
  EXPECT_EQ(std::vector<std::string>{"manager"}, calls_.log);
  // The manager is given the position slot 3 held before the choice, which SetUp set to 4.
  EXPECT_EQ(4u, calls_.managerPosition);
  const ButtonSlot& s = profile_.buttons[3];
  EXPECT_EQ(6u, s.functionCode);
  EXPECT_EQ(21u, s.macroPosition);
  EXPECT_EQ(0x115u, entry_.macroIds[3]);
  EXPECT_EQ(u"Macro U", s.label);
}

TEST_F(ChoiceTest, CancelledDialogsAndUnloadableMacrosChangeNothing) {
  struct Case {
    const char* what;
    // Group stands before item here, while Choose and ApplyMenuChoice take the item first.
    uint32_t group, item;
    std::function<void(ChoiceTest&)> arrange;
  };
  const Case cases[] = {
      {"combo cancelled", 5, 5, [](ChoiceTest&) {}},
      {"manager cancelled", 6, 132, [](ChoiceTest&) {}},
      {"manager row gone", 6, 132,
       [](ChoiceTest& t) { t.calls_.manager = MacroManagerChoice{0x999, 2}; }},
      {"sound cancelled", 19, 128, [](ChoiceTest&) {}},
      {"folder cancelled", 19, 131, [](ChoiceTest&) {}},
      {"listed macro deleted", 6, 5,
       [](ChoiceTest& t) { t.settings_.DeleteKey(std::u16string(kMacroRoot) + KeyName(0x105)); }},
      {"listed macro now unreadable", 6, 7,
       [](ChoiceTest& t) { PutMacroValue(t.settings_, KeyName(0x107), {1, 2}); }},
  };
  for (const Case& c : cases) {
    SetUp();
    // The menu is built before the case changes the store, as when a macro disappears while the
    // menu is open. Choose would build it afterwards: with 0x105 deleted, position 5 would then be
    // 0x106 and the choice would succeed.
    const AssignmentMenu menu = BuildAssignmentMenu(3, macros_);
    c.arrange(*this);
    const ProfileRecord profileBefore = profile_;
    const ProfileEntry entryBefore = entry_;
    // Both a cancelled dialog and a macro that no longer loads end as Unchanged, without a
    // message, unlike a refusal.
    EXPECT_EQ(ChoiceOutcome::Unchanged, ApplyMenuChoice(Target(), 3, menu.macroIds, c.item, c.group))
        << c.what;
    EXPECT_EQ(profileBefore, profile_) << c.what;
    EXPECT_EQ(entryBefore, entry_) << c.what;
    EXPECT_TRUE(messages_.infos.empty()) << c.what;
  }
}

TEST_F(ChoiceTest, TheLeftClickMustStayOnAnotherControl) {
  const ProfileRecord before = profile_;
  // Only slot 0 clicks: every choice for it is refused, the click itself included.
  EXPECT_EQ(ChoiceOutcome::Refused, Choose(0, 1, 18));
  EXPECT_EQ(ChoiceOutcome::Refused, Choose(0, 32, 21));
  EXPECT_EQ(before, profile_);
  EXPECT_EQ((std::vector<std::u16string>{u"Keep one left click", u"Keep one left click"}),
            messages_.infos);
  // The refusal of slot 0 comes without a dialog having been opened.
  EXPECT_TRUE(calls_.log.empty());
  // Slots without the click may take anything, the click too; then slot 0 is free.
  EXPECT_EQ(ChoiceOutcome::Assigned, Choose(1, 1, 18));
  // The same choice that was refused above now passes, because slot 1 holds a click. The message
  // count stays at two.
  EXPECT_EQ(ChoiceOutcome::Assigned, Choose(0, 32, 21));
  EXPECT_EQ(32u, profile_.buttons[0].functionCode);
  EXPECT_EQ(1u, profile_.buttons[1].functionCode);
  EXPECT_EQ(2u, messages_.infos.size());
}

TEST_F(ChoiceTest, NoMenuOpenOrUnknownItemDoesNothing) {
  const ProfileRecord before = profile_;
  // Slots run from 0 to 6, so -1 and 7 are outside. Item 127 exists, but under group 120 and not
  // 19, and in the macro group 21 is neither a position up to 20 nor the item 132 that opens the
  // manager.
  EXPECT_EQ(ChoiceOutcome::Ignored, Choose(-1, 32, 21));
  EXPECT_EQ(ChoiceOutcome::Ignored, Choose(7, 32, 21));
  EXPECT_EQ(ChoiceOutcome::Ignored, Choose(3, 127, 19));
  EXPECT_EQ(ChoiceOutcome::Ignored, Choose(3, 21, 6));
  EXPECT_EQ(before, profile_);
  EXPECT_TRUE(messages_.infos.empty());
  EXPECT_TRUE(calls_.log.empty());
}

}  // namespace
}  // namespace t7
