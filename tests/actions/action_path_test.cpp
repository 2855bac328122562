// A slot's path comes from a profile file, which anything can write. No Windows path holds a
// double quote, and one inside a path would let the shell read past the path's own end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/device_event_action.h"

namespace {

using namespace t7;

struct CountingShell : ComputerShell {
  void PlaySoundFile(const std::u16string&) override { ++calls; }
  void Open(const std::u16string&) override { ++calls; }
  void StartCapture(std::u16string_view) override { ++calls; }
  int calls = 0;
};

TEST(ActionPaths, APathWithADoubleQuoteRunsNothing) {
  const struct {
    uint32_t kind;
    std::u16string path;
  } cases[] = {
      {0xC0, u"C:\\a\"b.wav"},
      {0xD0, u"C:\\Games\\run.exe\" -evil"},
      {0xE0, u"C:\\My Docs\\x.txt\" \"C:\\Windows\\evil.exe"},
      {0xF0, u"C:\\My Folder\""},
  };
  for (const auto& c : cases) {
    CountingShell shell;
    RunDeviceEventAction(0x4000C000 | ((c.kind | 3) << 8), [&](int) { return c.path; }, shell);
    EXPECT_EQ(shell.calls, 0) << std::hex << c.kind;
  }
}

}  // namespace
