// The editor model's new-macro ids and the event selection the macro page draws.
#include <gtest/gtest.h>

#include "macros/macro_editor_model.h"
#include "tests/macros/macro_test_fakes.h"
#include "text/language.h"

namespace {

using t7::EventRow;
using t7::MacroEditorModel;
using t7::RowType;

EventRow Down(uint32_t vk) { return {RowType::KeyDown, vk}; }
EventRow Up(uint32_t vk) { return {RowType::KeyUp, vk}; }
EventRow Delay(uint32_t ms) { return {RowType::Delay, ms}; }

class MacroEditorIds : public ::testing::Test {
 protected:
  void SetUp() override { t7::SetLanguageText(u"str_new_macro", u"New macro"); }
  void TearDown() override { t7::ClearLanguageTexts(); }

  void Store(uint32_t id, std::u16string name, std::vector<EventRow> rows) {
    ASSERT_TRUE(store.SaveMacro(*t7::BuildMacroRecord(rows, u"1", id, name)));
  }

  t7::MemorySettingsStore settings;
  t7::test::FixedUsage usage;
  t7::test::RecordedMessages messages;
  t7::CMacroStore store{settings, usage, messages};
  MacroEditorModel editor{store, [](std::u16string_view) {}};
};

TEST_F(MacroEditorIds, ANewMacroTakesTheNextIdThatIsNeitherStoredNorListed) {
  Store(0x000500, u"Stored", {Down(0x41)});
  Store(0x000502, u"Also", {Down(0x42)});
  editor.Initialise();
  const struct {
    uint32_t tick;
    uint32_t id;
  } cases[] = {
      {0x7F000500, 0x000501},  // stored: the next one
      {0x00000500, 0x000503},  // 500 and 502 stored, 501 listed by the case before
      {0x00000777, 0x000777},  // free: taken as it is
      {0x00FFFFFF, 0xFFFFFF},  // the highest id
      {0x01FFFFFF, 0x000000},  // listed now: wraps within 24 bits
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(editor.NewMacro(c.tick));
    EXPECT_EQ(c.id, editor.MacroRows().back().id) << std::hex << c.tick;
  }

  // The first save of the new macro leaves the stored one whole.
  editor.SelectMacro(2);  // the macro made on tick 0x7F000500
  ASSERT_EQ(0x000501u, editor.MacroRows()[*editor.SelectedMacro()].id);
  ASSERT_TRUE(editor.StartRecording());
  editor.KeyFromHook(0x43, false, 100);
  editor.EndRecording();
  EXPECT_EQ((std::vector<uint32_t>{0xC0000041}), store.LoadMacro(0x000500)->events);
  EXPECT_EQ(u"Stored", store.LoadMacro(0x000500)->name);
  EXPECT_EQ((std::vector<uint32_t>{0xC0000043}), store.LoadMacro(0x000501)->events);
}

TEST_F(MacroEditorIds, TheSelectionEndsOnTheRowTheListWouldSelect) {
  Store(0x10, u"Sel", {Down(0x41), Delay(50), Up(0x41)});
  editor.Initialise();
  EXPECT_EQ(std::optional<size_t>(2), editor.SelectedEvent());  // the last row shown

  editor.SelectEvent(0);
  ASSERT_TRUE(editor.InsertKeyPair(0x42));  // the key-up row, inserted second
  EXPECT_EQ(std::optional<size_t>(1), editor.SelectedEvent());
  EXPECT_EQ(Up(0x42), editor.EventRows()[1]);

  ASSERT_TRUE(editor.InsertPause(u"20"));  // a new row above a key-up below a key-down
  EXPECT_EQ(std::optional<size_t>(1), editor.SelectedEvent());
  EXPECT_EQ(Delay(20), editor.EventRows()[1]);

  editor.SelectEvent(2);
  ASSERT_TRUE(editor.InsertPause(u"5"));  // added to the pause above: the selection stays
  EXPECT_EQ(std::optional<size_t>(2), editor.SelectedEvent());
  EXPECT_EQ((std::vector<EventRow>{Down(0x42), Delay(25), Up(0x42), Down(0x41), Delay(50),
                                   Up(0x41)}),
            editor.EventRows());

  ASSERT_TRUE(editor.StartRecording());
  EXPECT_FALSE(editor.SelectedEvent());
  editor.KeyFromHook(0x44, false, 1000);
  editor.KeyFromHook(0x44, true, 1040);
  EXPECT_EQ(std::optional<size_t>(2), editor.SelectedEvent());  // the last key recorded
}

}  // namespace
