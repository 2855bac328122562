// The automatic switch over the real profile handling: which failed switches are tried again
// on later ticks, and when the foreground program's name is read at all.
#include <gtest/gtest.h>

#include "actions/auto_switch.h"
#include "base/memory_settings_store.h"
#include "config/default_profile.h"
#include "config/memory_profile_files.h"
#include "config/program_key.h"
#include "tests/config/recording_fakes.h"
#include "text/language.h"

namespace t7 {
namespace {

using test::RecordingPrompts;
using test::RecordingWindow;

const std::u16string kModuleDir = u"C:\\T7\\";
// The file of table entry 2: file numbers start at 1, table indexes at 0.
const std::u16string kThirdFile = u"C:\\T7\\Profile\\Profile3.cfg";

std::vector<uint8_t> FileOf(const ProfileRecord& record) {
  std::vector<uint8_t> bytes = EncodeProfileRecord(record);
  bytes.push_back(0);
  return bytes;
}

// The main window's tick, with profile 1 active and profile 3 tied to "game.exe".
class TickLoop : public ::testing::Test {
 protected:
  // Profile 3 gets its table entry but no file, so each test decides what the switch finds. The
  // table must be in the store before LoadProfileTable reads it.
  TickLoop() : manager(store, files, prompts, kModuleDir) {
    files.AddFolder(u"C:\\T7");
    files.AddFolder(u"C:\\T7\\Profile");
    files.PutFile(u"C:\\T7\\Profile\\Profile1.cfg", FileOf(DefaultProfileRecord(u"first")));
    ProfileTable table;
    table.entries[0].active = 1;
    table.entries[2].autoSwitch = 1;
    table.entries[2].programName = u"game.exe";
    store.CreateKey(kProgramKey, kKeyAllAccess);
    store.WriteValue(kProgramKey, kConfigInfoValue, kValueBinary, EncodeProfileTable(table));
    ClearLanguageTexts();
    SetLanguageText(u"str_msg3", u"Bad file %s");
    manager.LoadProfileTable(window);
    // Set after the table is loaded, so only later accesses count. Attempts are counted before the
    // failure is returned, so refused ones count too, and the rule reads the failure members at
    // each call, which lets a test change them between ticks.
    files.SetFailureRule([this](MemoryProfileFiles::Op op, std::u16string_view path) {
      if (path != kThirdFile) return FileError::None;
      if (op == MemoryProfileFiles::Op::Read) ++reads;
      if (op == MemoryProfileFiles::Op::CreateOrTruncate) ++creations;
      if (op == MemoryProfileFiles::Op::Read) return readFailure;
      if (op == MemoryProfileFiles::Op::CreateOrTruncate) return createFailure;
      return FileError::None;
    });
  }

  // Built afresh for each tick, so a change to the manager's table takes effect on the next one.
  TiedPrograms Tied() const {
    TiedPrograms tied;
    for (size_t i = 0; i < tied.size(); ++i) {
      const ProfileEntry& e = manager.Table().entries[i];
      tied[i] = {e.magic == kProfileEntryMagic, e.autoSwitch != 0, e.programName};
    }
    return tied;
  }

  void Tick(std::u16string foreground = u"game.exe") {
    // The name is passed as a callback, so nameQueries shows whether the switcher asked for it.
    // The last argument says that no modal window is open.
    auto next = switcher.Tick(Tied(), static_cast<int>(manager.ActiveIndex()), [&] {
      ++nameQueries;
      return foreground;
    }, false);
    if (!next) return;
    SwitchResult switched = manager.SwitchProfile(*next, window, &window);
    // The outcome tells the switcher whether to try this profile again or leave it alone.
    if (!switched) switcher.SwitchFailed(*next, switched.outcome);
  }

  MemorySettingsStore store;
  MemoryProfileFiles files;
  RecordingPrompts prompts;
  RecordingWindow window;
  // Built from store, files and prompts, so it has to be declared after them.
  ProfileManager manager;
  AutoSwitcher switcher;
  FileError readFailure = FileError::None;
  FileError createFailure = FileError::None;
  int reads = 0, creations = 0, nameQueries = 0;
};

TEST_F(TickLoop, AFileRefusedForItsContentIsTriedOnceWithOneMessage) {
  ProfileRecord corrupt = DefaultProfileRecord(u"third");
  // A wrong magic makes the content invalid although the file itself can be read.
  corrupt.magic = 0x12345678;
  files.PutFile(kThirdFile, FileOf(corrupt));
  for (int i = 0; i < 4; ++i) Tick();
  EXPECT_EQ(1, reads);
  ASSERT_EQ(1u, prompts.messages.size());
  EXPECT_EQ(u"Bad file " + kThirdFile, prompts.messages[0].text);
  EXPECT_EQ(0u, manager.ActiveIndex());
  // Tying a program again gives the profile another chance.
  switcher.ClearRejections();
  // The fifth tick makes the second read; ticks two to four made none.
  Tick();
  EXPECT_EQ(2, reads);
}

// Unlike refused content, a failed read rejects nothing: three ticks give three reads and no
// message.
TEST_F(TickLoop, AFileThatCouldNotBeOpenedIsTriedAgainSilentlyUntilItLoads) {
  files.PutFile(kThirdFile, FileOf(DefaultProfileRecord(u"third")));
  readFailure = FileError::Other;  // held open by another program, say
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(3, reads);
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(0u, manager.ActiveIndex());
  readFailure = FileError::None;
  Tick();
  EXPECT_EQ(2u, manager.ActiveIndex());
  EXPECT_EQ(u"third", manager.Active().profileName);
}

// The first tick creates the file but leaves profile 1 active; the second loads it without
// creating it again.
TEST_F(TickLoop, AMissingFileIsMadeOnTheFirstTickAndLoadsOnTheNext) {
  Tick();
  EXPECT_EQ(0u, manager.ActiveIndex());
  EXPECT_EQ(1, creations);
  Tick();
  EXPECT_EQ(2u, manager.ActiveIndex());
  EXPECT_EQ(1, creations);
}

// Here the failed creation ends the attempts: four ticks, but one read and one creation, and no
// message.
TEST_F(TickLoop, AMissingFileThatCannotBeMadeIsTriedOncePerTie) {
  createFailure = FileError::AccessDenied;
  for (int i = 0; i < 4; ++i) Tick();
  EXPECT_EQ(1, reads);
  EXPECT_EQ(1, creations);
  EXPECT_EQ(0u, manager.ActiveIndex());
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(TickLoop, TheForegroundNameIsReadOnlyWhenATiedProfileCouldBeSwitchedTo) {
  files.PutFile(kThirdFile, FileOf(DefaultProfileRecord(u"third")));
  Tick(u"other.exe");
  EXPECT_EQ(1, nameQueries);
  Tick();  // switches to profile 3: the only tied one is now the active one
  ASSERT_EQ(2u, manager.ActiveIndex());
  // Reset because the two ticks above, including the one that switched, each read the name.
  nameQueries = 0;
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(0, nameQueries);

  manager.Table().entries[2].autoSwitch = 0;
  // Back to profile 1, so that profile 3 is no longer active and only the missing tie can explain
  // the zero.
  manager.SwitchProfile(0, window, nullptr);
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(0, nameQueries) << "nothing tied";
}

}  // namespace
}  // namespace t7
