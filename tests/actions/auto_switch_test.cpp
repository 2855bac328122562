/*
 * Checks which table entry the switcher picks for a foreground program, how a rejection holds an
 * entry back, and the helpers for file names. The switcher is called with fixed tables and names,
 * without profile files or a manager.
 */
#include <gtest/gtest.h>

#include "actions/auto_switch.h"

namespace {

using namespace t7;

// Entries 1 and 4 are the only ones that can be switched to; 2 and 3 each fail one condition.
TiedPrograms Table() {
  TiedPrograms t;
  t[1] = {true, true, u"Game.exe"};
  t[2] = {true, false, u"off.exe"};       // toggle off
  t[3] = {false, true, u"foreign.exe"};   // entry without its magic
  t[4] = {true, true, u"other.exe"};
  return t;
}

TEST(AutoSwitcher, SwitchesOnlyToAValidTiedEntryThatIsNotActive) {
  AutoSwitcher s;
  struct Case {
    const char* what;
    std::u16string foreground;
    int active;
    bool modal;
    std::optional<int> expected;
  } cases[] = {
      {"tied program in front", u"Game.exe", 0, false, 1},
      {"already active: nothing to send", u"Game.exe", 1, false, std::nullopt},
      {"names compare case-sensitively", u"game.exe", 0, false, std::nullopt},
      {"toggle off", u"off.exe", 0, false, std::nullopt},
      {"entry without magic", u"foreign.exe", 0, false, std::nullopt},
      {"untied program", u"notepad.exe", 0, false, std::nullopt},
      {"unknown foreground", kUnknownProgram, 0, false, std::nullopt},
      {"a modal window is open", u"Game.exe", 0, true, std::nullopt},
      {"later entry", u"other.exe", 1, false, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, s.Tick(Table(), c.active, c.foreground, c.modal)) << c.what;
  }
}

TEST(AutoSwitcher, RejectedProfileIsNotRetriedUntilRejectionsAreCleared) {
  AutoSwitcher s;
  s.MarkRejected(1);
  EXPECT_EQ(std::nullopt, s.Tick(Table(), 0, u"Game.exe", false));
  // Rejecting entry 1 does not hold back entry 4.
  EXPECT_EQ(4, s.Tick(Table(), 0, u"other.exe", false));
  s.ClearRejections();
  EXPECT_EQ(1, s.Tick(Table(), 0, u"Game.exe", false));
}

TEST(AutoSwitchHelpers, FileNameAndUniqueness) {
  EXPECT_EQ(u"game.exe", FileNameOf(u"C:\\Games\\Big Game\\game.exe"));
  EXPECT_EQ(u"a.exe", FileNameOf(u"a.exe"));
  // A name counts as taken even with its toggle off, while "game.exe" differs from "Game.exe" by
  // case and is free.
  EXPECT_TRUE(ProgramNameTaken(Table(), u"off.exe"));
  EXPECT_FALSE(ProgramNameTaken(Table(), u"game.exe"));
}

}  // namespace
