/*
 * Checks how a command line becomes a capture request, in two steps. ArgumentText cuts the program
 * name off the front, and ParseCaptureArguments searches the rest for its marks and words. Each
 * step has its own table of cases, and the last test chains both.
 */
#include <gtest/gtest.h>

#include "capture/capture_command_line.h"

namespace {

using t7::capture::ArgumentText;
using t7::capture::CaptureMode;
using t7::capture::ParseCaptureArguments;

struct ArgumentCase {
  std::u16string arguments;
  bool run;
  CaptureMode mode;
  bool sound;
  bool copy;
};

class ParseArguments : public testing::TestWithParam<ArgumentCase> {};

TEST_P(ParseArguments, GivesModeAndFlags) {
  const ArgumentCase& c = GetParam();
  auto request = ParseCaptureArguments(c.arguments);
  ASSERT_EQ(request.run, c.run);
  // Rows that must not run end here, so their mode and flags are fillers that are not compared.
  if (!c.run) return;
  EXPECT_EQ(request.mode, c.mode);
  EXPECT_EQ(request.playSound, c.sound);
  EXPECT_EQ(request.copyFlag, c.copy);
}

// Region wins over window and window over desktop. A "-t" without a known word does not run, nor
// does empty text, while other text without "-t" falls back to Region. So "-T region" runs by that
// fallback, not by its word.
INSTANTIATE_TEST_SUITE_P(
    Rules, ParseArguments,
    testing::Values(
        ArgumentCase{u"-t region -p", true, CaptureMode::Region, true, false},
        ArgumentCase{u"-t window -p", true, CaptureMode::Window, true, false},
        ArgumentCase{u"-t desktop", true, CaptureMode::Desktop, false, false},
        ArgumentCase{u"-p", true, CaptureMode::Region, true, false},
        ArgumentCase{u"hello", true, CaptureMode::Region, false, false},
        ArgumentCase{u"-t window region", true, CaptureMode::Region, false, false},
        ArgumentCase{u"-t window desktop", true, CaptureMode::Window, false, false},
        // The words count anywhere, even glued to others, and only after a "-t" somewhere.
        ArgumentCase{u"desktop -t", true, CaptureMode::Desktop, false, false},
        ArgumentCase{u"-twindows", true, CaptureMode::Window, false, false},
        ArgumentCase{u"window", true, CaptureMode::Region, false, false},
        ArgumentCase{u"-t desktop -c", true, CaptureMode::Desktop, false, true},
        ArgumentCase{u"", false, CaptureMode::Region, false, false},
        ArgumentCase{u"-t screen -p", false, CaptureMode::Region, false, false},
        ArgumentCase{u"-t REGION", false, CaptureMode::Region, false, false},
        ArgumentCase{u"-T region", true, CaptureMode::Region, false, false}));

// A quoted name ends at its closing quote, so blanks inside do not split it; without that quote
// the whole line counts as the name.
TEST(ArgumentText, SkipsTheProgramNameQuotedOrNot) {
  struct Case {
    std::u16string commandLine, arguments;
  } cases[] = {
      {u"Capturo.exe -t window -p", u"-t window -p"},
      {u"\"C:\\window tools\\Capturo.exe\" -t desktop", u"-t desktop"},
      {u"\"C:\\region\\Capturo.exe\"", u""},
      {u"C:\\region-p\\Capturo.exe", u""},
      {u"Capturo.exe \t  -p", u"-p"},
      {u"\"unclosed -t window", u""},
      {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::u16string(ArgumentText(c.commandLine)), c.arguments);
  }
}

TEST(ArgumentText, APathThatNamesAKindDoesNotChooseIt) {
  auto request = ParseCaptureArguments(ArgumentText(u"\"C:\\desktop -t\\Capturo.exe\" -t window"));
  ASSERT_TRUE(request.run);
  EXPECT_EQ(request.mode, CaptureMode::Window);
  // The path holds both "window" and "-t" and would run as Window if it were parsed.
  EXPECT_FALSE(ParseCaptureArguments(ArgumentText(u"\"C:\\window -t\\Capturo.exe\"")).run);
}

}  // namespace
