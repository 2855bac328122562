/*
 * Drives the macro editor model against an in-memory settings store, taking the place of list
 * clicks, the key hook and the value boxes. Initialise is called first, as it lists the stored
 * macros and shows the last one; selecting, recording and editing then act on the shown rows. An
 * edit is saved when made unless no rows remain or the write fails, and a recording when it ends,
 * so the tests compare shown rows with events read back from the store. The clock is the tick
 * passed with a key.
 */
#include <gtest/gtest.h>

#include "macros/macro_editor_model.h"
#include "tests/macros/macro_test_fakes.h"
#include "text/language.h"

namespace {

using t7::EventRow;
using t7::HookKeyResult;
using t7::MacroDeleteResult;
using t7::MacroEditorModel;
using t7::RowType;
using Op = t7::MemorySettingsStore::Op;

EventRow Down(uint32_t vk) { return {RowType::KeyDown, vk}; }
EventRow Up(uint32_t vk) { return {RowType::KeyUp, vk}; }
EventRow Delay(uint32_t ms) { return {RowType::Delay, ms}; }

// Members are built in declaration order, which matters here: the store takes settings, usage and
// messages, and the editor takes the store. The editor's trace callback appends to traces through
// this, so the fixture must outlive the editor's calls.
class MacroEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { t7::SetLanguageText(u"str_new_macro", u"New macro"); }
  // Language texts are shared outside the fixture, so they are cleared to keep them from reaching
  // the next test.
  void TearDown() override { t7::ClearLanguageTexts(); }

  void Store(uint32_t id, std::u16string name, std::vector<EventRow> rows,
             std::u16string loop = u"1") {
    // The built record is dereferenced directly, so rows must not be empty. A failed ASSERT here
    // ends only this helper, and the test goes on.
    ASSERT_TRUE(store.SaveMacro(*t7::BuildMacroRecord(rows, loop, id, name)));
  }
  std::vector<uint32_t> StoredEvents(uint32_t id) { return store.LoadMacro(id)->events; }

  t7::MemorySettingsStore settings;
  t7::test::FixedUsage usage;
  t7::test::RecordedMessages messages;
  t7::CMacroStore store{settings, usage, messages};
  std::vector<std::u16string> traces;
  MacroEditorModel editor{store, [this](std::u16string_view t) { traces.emplace_back(t); }};
};

TEST(EventRowText, KeyLabelsOfTheLowByteAndPausesInMilliseconds) {
  EXPECT_EQ(u"A", t7::EventRowText(Down(0x41)));
  EXPECT_EQ(u"NUM Del", t7::EventRowText(Up(0x6E)));
  EXPECT_EQ(u"A", t7::EventRowText(Up(0x141)));
  EXPECT_EQ(u"", t7::EventRowText(Down(0x2C)));
  EXPECT_EQ(u"120  ms", t7::EventRowText(Delay(120)));
}

TEST_F(MacroEditorTest, OpensOnTheLastListedMacroAndShowsItsEvents) {
  Store(0x01, u"One", {Down(0x41)}, u"9");
  Store(0x02, u"Two", {Down(0x41), Delay(30), Up(0x41)}, u"4");
  editor.Initialise();
  ASSERT_EQ(2u, editor.MacroRows().size());
  EXPECT_EQ(std::optional<size_t>(1), editor.SelectedMacro());
  EXPECT_EQ((std::vector<EventRow>{Down(0x41), Delay(30), Up(0x41)}), editor.EventRows());
  EXPECT_EQ(u"4", editor.LoopText());

  // With no recording running there is nothing to save, and SelectMacro returns false; the switch
  // during a recording, tested further down, returns true.
  EXPECT_FALSE(editor.SelectMacro(0));
  EXPECT_EQ((std::vector<EventRow>{Down(0x41)}), editor.EventRows());
  EXPECT_EQ(u"1", editor.LoopText());  // a single key-down shows 1
}

TEST_F(MacroEditorTest, ShowingStopsAtAnUnknownEventWithTheTrace) {
  std::vector<EventRow> rows{Down(1), Up(1), Down(2)};
  t7::MacroRecord record = *t7::BuildMacroRecord(rows, u"1", 5, u"x");
  // The event is overwritten after building, since the row kinds used here cannot produce it. The
  // row before it stays shown; key-down 2 after it does not appear.
  record.events[1] = 0x55000001;
  ASSERT_TRUE(store.SaveMacro(record));
  editor.Initialise();
  EXPECT_EQ((std::vector<EventRow>{Down(1)}), editor.EventRows());
  EXPECT_EQ((std::vector<std::u16string>{u"LoadMacroToList:  Not a vaild item"}), traces);
}

TEST_F(MacroEditorTest, NewMacrosStopAbove100RowsAndExistOnlyOnceSaved) {
  editor.Initialise();
  // The limit is tested before adding: with 100 rows a new one is still accepted, with 101 it is
  // refused. The last tick, 0x7F000064, keeps its low 24 bits as id 0x000064.
  for (uint32_t i = 0; i < 101; ++i) ASSERT_TRUE(editor.NewMacro(0x7F000000 + i));
  EXPECT_FALSE(editor.NewMacro(0x1234));
  EXPECT_EQ(101u, editor.MacroRows().size());
  EXPECT_EQ(t7::MacroListEntry({0x000064, u"New macro"}), editor.MacroRows().back());
  EXPECT_TRUE(store.EnumMacros().empty());

  editor.RenameMacroRow(100, u"Renamed");  // never saved: nothing stored, no message
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_EQ(u"Renamed", editor.MacroRows()[100].name);
  // The new macro is already selected, so the recording goes to it, and this save is its first.
  ASSERT_TRUE(editor.StartRecording());
  editor.KeyFromHook(0x41, false, 1000);
  editor.EndRecording();
  EXPECT_EQ(u"Renamed", store.LoadMacro(0x64)->name);
}

TEST_F(MacroEditorTest, DeletingKeepsTheRowUnlessTheStoreNoLongerHoldsTheMacro) {
  t7::SetLanguageText(u"str_macro_msg8", u"in use");
  Store(0x10, u"Used", {Down(0x41)});
  Store(0x11, u"Locked", {Down(0x42)});
  Store(0x12, u"Free", {Down(0x43)});
  usage.ids = {0x10};
  editor.Initialise();
  editor.NewMacro(0x13);  // never saved
  ASSERT_EQ(4u, editor.MacroRows().size());

  // The outcome decides what happens to the row: NotStored and Deleted remove it, InUse and Failed
  // leave it in place.
  EXPECT_EQ(std::optional(MacroDeleteResult::NotStored), editor.DeleteSelectedMacro());
  EXPECT_EQ(3u, editor.MacroRows().size());

  editor.SelectMacro(0);
  EXPECT_EQ(std::optional(MacroDeleteResult::InUse), editor.DeleteSelectedMacro());
  EXPECT_EQ(3u, editor.MacroRows().size());
  EXPECT_TRUE(editor.EventRows().empty());
  EXPECT_EQ((std::vector<std::u16string>{u"in use"}), messages.infos);

  editor.SelectMacro(1);
  settings.SetFailureRule(t7::test::FailEvery(Op::Delete));
  EXPECT_EQ(std::optional(MacroDeleteResult::Failed), editor.DeleteSelectedMacro());
  EXPECT_EQ(3u, editor.MacroRows().size());
  settings.SetFailureRule(nullptr);

  // No new selection is needed: the failed attempt left this row selected.
  EXPECT_EQ(std::optional(MacroDeleteResult::Deleted), editor.DeleteSelectedMacro());
  EXPECT_EQ((std::vector<t7::MacroListEntry>{{0x10, u"Used"}, {0x12, u"Free"}}),
            editor.MacroRows());
  EXPECT_FALSE(editor.SelectedMacro());
  EXPECT_EQ(std::nullopt, editor.DeleteSelectedMacro());

  editor.SelectMacro(1);  // the row that moved into the deleted row's place
  EXPECT_EQ((std::vector<EventRow>{Down(0x43)}), editor.EventRows());
}

TEST_F(MacroEditorTest, RecordingFiltersRepeatsTimesPausesAndStopsAt159Keys) {
  Store(0x20, u"Rec", {Down(0x41)});
  editor.Initialise();
  ASSERT_TRUE(editor.StartRecording());
  EXPECT_TRUE(editor.EventRows().empty());
  EXPECT_EQ(HookKeyResult::Recorded, editor.KeyFromHook(0x41, false, 5000));
  EXPECT_EQ(HookKeyResult::Ignored, editor.KeyFromHook(0x41, false, 5100));  // auto-repeat
  // The pause runs from the last recorded key, 5300 - 5000 = 300, so the ignored repeat at 5100
  // does not restart it.
  EXPECT_EQ(HookKeyResult::Recorded, editor.KeyFromHook(0x41, true, 5300));
  EXPECT_EQ(HookKeyResult::Recorded, editor.KeyFromHook(0x41, false, 5400));
  EXPECT_EQ((std::vector<EventRow>{Down(0x41), Delay(300), Up(0x41), Delay(100), Down(0x41)}),
            editor.EventRows());
  editor.EndRecording();
  EXPECT_FALSE(editor.Recording());
  EXPECT_EQ((std::vector<uint32_t>{0xC0000041, 0xA000012C, 0xE0000041, 0xA0000064, 0xC0000041}),
            StoredEvents(0x20));

  editor.TogglePauseSwitch();
  ASSERT_TRUE(editor.StartRecording());
  // The sequence is 0x30 down, 0x31 down, 0x30 up, 0x31 up, then again, so no key goes down twice
  // without a release and the repeat filter drops none of them.
  for (uint32_t i = 0; i < 160; ++i) editor.KeyFromHook(0x30 + (i % 2), i % 4 >= 2, 6000 + i);
  EXPECT_EQ(159u, editor.EventRows().size());  // no pause rows, the 160th key ignored
  EXPECT_EQ(HookKeyResult::Ignored, editor.KeyFromHook(0x50, false, 9000));
}

TEST_F(MacroEditorTest, SelectingAnotherMacroSavesTheRecordingIntoItsOwnMacro) {
  Store(0x30, u"A", {Down(0x41)});
  Store(0x31, u"B", {Down(0x42)});
  editor.Initialise();  // B selected
  ASSERT_TRUE(editor.StartRecording());
  editor.KeyFromHook(0x43, false, 100);
  editor.KeyFromHook(0x43, true, 150);
  // Selecting ends the recording and saves it first; the save must use the old selection, or the
  // keys would land in macro 0x30.
  EXPECT_TRUE(editor.SelectMacro(0));
  EXPECT_FALSE(editor.Recording());
  EXPECT_EQ((std::vector<uint32_t>{0xC0000043, 0xA0000032, 0xE0000043}), StoredEvents(0x31));
  EXPECT_EQ((std::vector<uint32_t>{0xC0000041}), StoredEvents(0x30));
  EXPECT_EQ((std::vector<EventRow>{Down(0x41)}), editor.EventRows());
}

TEST_F(MacroEditorTest, CapturedKeysGoToTheCapturedKeyOnly) {
  Store(0x40, u"C", {Down(0x41), Up(0x41)});
  editor.Initialise();
  editor.BeginKeyCapture(true);
  EXPECT_EQ(HookKeyResult::Captured, editor.KeyFromHook(0x42, false, 10));
  EXPECT_EQ(0x42u, editor.CapturedKey());
  EXPECT_EQ(2u, editor.EventRows().size());
  editor.EndKeyCapture();
  editor.BeginKeyCapture(false);
  // A captured key outlives EndKeyCapture and a new capture begun with false.
  EXPECT_EQ(0x42u, editor.CapturedKey());
}

TEST_F(MacroEditorTest, InsertingAndModifyingRowsSavesEachChange) {
  Store(0x50, u"E", {Down(0x41), Up(0x41), Down(0x42), Delay(100), Up(0x42)});
  editor.Initialise();

  editor.SelectEvent(0);
  EXPECT_TRUE(editor.InsertKeyPair(0x43));
  EXPECT_EQ((std::vector<EventRow>{Down(0x43), Up(0x43), Down(0x41), Up(0x41), Down(0x42),
                                   Delay(100), Up(0x42)}),
            editor.EventRows());
  EXPECT_EQ(7u, StoredEvents(0x50).size());

  editor.SelectEvent(0);
  EXPECT_FALSE(editor.InsertPause(u"500"));  // never above the first row
  editor.SelectEvent(6);                     // below the pause: added to it
  EXPECT_TRUE(editor.InsertPause(u"500"));
  // The selected key-up has the 100 ms pause directly above it, so 100 + 500 goes into that row
  // instead of a second pause.
  EXPECT_EQ(Delay(600), editor.EventRows()[5]);
  editor.SelectEvent(5);  // the pause itself
  EXPECT_TRUE(editor.InsertPause(u"400000"));
  EXPECT_EQ(Delay(327670), editor.EventRows()[5]);
  editor.SelectEvent(3);  // a key below a key: a new row
  EXPECT_TRUE(editor.InsertPause(u"25"));
  EXPECT_EQ(Delay(25), editor.EventRows()[3]);
  EXPECT_FALSE(editor.InsertPause(u"-5"));
  EXPECT_FALSE(editor.InsertPause(u"x"));

  editor.SelectEvent(4);
  EXPECT_TRUE(editor.ModifyKey(0x5A));
  EXPECT_EQ(Up(0x5A), editor.EventRows()[4]);
  EXPECT_FALSE(editor.ModifyPause(u"10"));  // a key row
  editor.SelectEvent(3);
  EXPECT_FALSE(editor.ModifyKey(0x5A));  // a pause row
  EXPECT_TRUE(editor.ModifyPause(u"99999999"));
  // A pause typed directly is capped at the 24 bits of an event's value, 0xFFFFFF, and not at
  // 327670, the limit for summed pauses.
  EXPECT_EQ(Delay(0xFFFFFF), editor.EventRows()[3]);
  EXPECT_EQ(0xA0FFFFFFu, StoredEvents(0x50)[3]);
}

TEST_F(MacroEditorTest, AValueBoxWithoutANumberChangesAndInsertsNothing) {
  const std::vector<EventRow> rows{Down(0x41), Delay(100), Up(0x41)};
  Store(0x58, u"V", rows);
  editor.Initialise();
  const std::vector<uint32_t> stored{0xC0000041, 0xA0000064, 0xE0000041};
  for (std::u16string text : {u"", u" ", u"x", u"-5", u"12x"}) {
    editor.SelectEvent(1);
    EXPECT_FALSE(editor.ModifyPause(text)) << "modify with \"" << std::string(text.begin(), text.end()) << "\"";
    editor.SelectEvent(2);
    EXPECT_FALSE(editor.InsertPause(text)) << "insert with \"" << std::string(text.begin(), text.end()) << "\"";
    EXPECT_EQ(rows, editor.EventRows());
    EXPECT_EQ(stored, StoredEvents(0x58));
  }
  editor.SelectEvent(1);
  EXPECT_TRUE(editor.ModifyPause(u"0"));  // a typed 0 is a number
  EXPECT_EQ((std::vector<uint32_t>{0xC0000041, 0xA0000000, 0xE0000041}), StoredEvents(0x58));
}

// A shown record is stored again only when a recording or an edit changed what it shows.
TEST_F(MacroEditorTest, AShownRecordIsNotRewrittenWithoutAChange) {
  // Key-down A, key-up A, an event of an unknown kind, key-down B; loop count 0.
  const std::vector<uint8_t> bytes = {
      0x50, 0, 0, 0, 0x10, 0, 0xE8, 0xE8, 0x5A, 0, 0, 0, 0, 0, 0, 0,  // size 80, id 0x5A
      0, 0, 0, 0, 'K', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                 // loop count 0, "K"
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0,  // 4 events
      0x41, 0, 0, 0xC0, 0x41, 0, 0, 0xE0, 0x01, 0, 0, 0x55, 0x42, 0, 0, 0xC0};
  // The raw bytes go in without a record being built, because building from rows would give
  // neither a loop count of 0 nor the unknown kind.
  t7::test::PutMacroValue(settings, u"0000005a", bytes);
  // Comparing raw bytes exposes a rewrite, as a record rebuilt from the shown rows would lose the
  // last two events.
  auto storedBytes = [&] {
    return settings.ReadValue(std::u16string(t7::kMacroRoot) + u"0000005a", u"")->data;
  };
  editor.Initialise();
  ASSERT_EQ((std::vector<EventRow>{Down(0x41), Up(0x41)}), editor.EventRows());
  EXPECT_EQ(u"0", editor.LoopText());

  editor.EndRecording();  // leaving the page with no recording running
  // The check mends 0 to 1 in the box, yet this alone does not count as a change to save.
  EXPECT_TRUE(editor.CheckLoopText());
  EXPECT_EQ(u"1", editor.LoopText());
  editor.EndRecording();
  EXPECT_EQ(bytes, storedBytes());

  // An edit that could not be stored is stored on leaving.
  settings.SetFailureRule(t7::test::FailEvery(Op::Write));
  editor.SetLoopText(u"4");
  settings.SetFailureRule(nullptr);
  EXPECT_EQ(bytes, storedBytes());
  // The failed write leaves the change pending. The save now builds from the shown rows, so the
  // unknown event and key-down B behind it are gone.
  editor.EndRecording();
  EXPECT_EQ(4u, store.LoadMacro(0x5A)->loopCount);
  EXPECT_EQ((std::vector<uint32_t>{0xC0000041, 0xE0000041}), StoredEvents(0x5A));
}

TEST_F(MacroEditorTest, DeletingTheLastEventRowSavesNothing) {
  Store(0x60, u"D", {Down(0x41), Up(0x41)});
  editor.Initialise();
  editor.SelectEvent(0);
  editor.DeleteSelectedEvent();
  EXPECT_EQ((std::vector<uint32_t>{0xE0000041}), StoredEvents(0x60));
  editor.SelectEvent(0);
  // With no rows left no record can be built, so the store keeps the events of the previous save.
  editor.DeleteSelectedEvent();
  EXPECT_TRUE(editor.EventRows().empty());
  EXPECT_EQ((std::vector<uint32_t>{0xE0000041}), StoredEvents(0x60));
}

TEST_F(MacroEditorTest, SavingMergesDelaysAndSelectsTheMergedRow) {
  Store(0x70, u"M", {Down(0x41), Delay(10), Up(0x41), Delay(20), Down(0x42)});
  editor.Initialise();
  editor.SelectEvent(2);
  editor.DeleteSelectedEvent();
  // Removing the key-up brings the 10 and 20 ms pauses together, and saving merges them to 30 in
  // the shown rows as well.
  EXPECT_EQ((std::vector<EventRow>{Down(0x41), Delay(30), Down(0x42)}), editor.EventRows());
  EXPECT_EQ(std::optional<size_t>(1), editor.SelectedEvent());
  EXPECT_EQ((std::vector<uint32_t>{0xC0000041, 0xA000001E, 0xC0000042}), StoredEvents(0x70));
}

TEST_F(MacroEditorTest, TheLoopCountCheckMendsTheTextAndSaves) {
  // Two events are needed here, as a lone key-down would ignore the loop text.
  Store(0x80, u"L", {Down(0x41), Up(0x41)}, u"3");
  editor.Initialise();
  const struct {
    std::u16string typed, shown;
    uint32_t stored;
  } cases[] = {{u"70000", u"65534", 65533}, {u"0", u"1", 1}, {u"abc", u"1", 1}, {u"12", u"12", 12}};
  for (const auto& c : cases) {
    editor.SetLoopText(c.typed);
    editor.CheckLoopText();
    // The box and the record have different limits: 70000 is shown as 65534 and stored as 65533.
    EXPECT_EQ(c.shown, editor.LoopText());
    EXPECT_EQ(c.stored, store.LoadMacro(0x80)->loopCount);
  }
}

}  // namespace
