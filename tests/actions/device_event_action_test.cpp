#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "actions/device_event_action.h"

namespace {

using namespace t7;

struct RecordingShell : ComputerShell {
  void PlaySoundFile(const std::u16string& p) override { calls.push_back(u"sound " + p); }
  void Open(const std::u16string& t) override { calls.push_back(u"open " + t); }
  void StartCapture(std::u16string_view a) override {
    calls.push_back(u"capture " + std::u16string(a));
  }
  std::vector<std::u16string> calls;
};

uint32_t Event(uint32_t kind, uint32_t index) { return 0x4000C000 | ((kind | index) << 8); }

struct Case {
  const char* what;
  uint32_t code;
  std::vector<std::u16string> expected;
};

TEST(RunDeviceEventAction, DecodesKindAndIndexIntoOneAction) {
  const std::array<std::u16string, 7> paths = {
      u"C:\\sounds\\ding.wav", u"", u"C:\\Games\\run.exe", u"C:\\My Docs\\notes.txt",
      u"C:\\nospace\\a.txt",   u"C:\\My Folder", u"C:\\Prog Files\\tool.exe"};
  const Case cases[] = {
      {"sound on slot 0", Event(0xC0, 0), {u"sound C:\\sounds\\ding.wav"}},
      {"program on slot 2", Event(0xD0, 2), {u"open C:\\Games\\run.exe"}},
      {"program with a space stays unquoted", Event(0xD0, 6), {u"open C:\\Prog Files\\tool.exe"}},
      {"file with a space is quoted", Event(0xE0, 3), {u"open \"C:\\My Docs\\notes.txt\""}},
      {"file without a space as it is", Event(0xE0, 4), {u"open C:\\nospace\\a.txt"}},
      {"folder with a space is quoted", Event(0xF0, 5), {u"open \"C:\\My Folder\""}},
      {"empty path does nothing", Event(0xD0, 1), {}},
      {"bit 30 clear does nothing", Event(0xD0, 2) & ~0x40000000u, {}},
      {"bit 14 clear does nothing", Event(0xD0, 2) & ~0x4000u, {}},
      {"capture desktop, not a sound", Event(0xC0, 9), {u"capture -t desktop -p"}},
      {"capture window", Event(0xC0, 10), {u"capture -t window -p"}},
      {"capture region", Event(0xC0, 11), {u"capture -t region -p"}},
      {"index 7 does nothing", Event(0xD0, 7), {}},
      {"index 12 does nothing", Event(0xC0, 12), {}},
  };
  for (const Case& c : cases) {
    RecordingShell shell;
    RunDeviceEventAction(c.code, [&](int slot) { return paths.at(slot); }, shell);
    EXPECT_EQ(c.expected, shell.calls) << c.what;
  }
}

TEST(RunDeviceEventAction, ReadsThePathOfTheProfileShownAtTheTimeOfTheEvent) {
  std::u16string shown = u"C:\\first.exe";
  RecordingShell shell;
  auto path = [&](int) { return shown; };
  RunDeviceEventAction(Event(0xD0, 0), path, shell);
  shown = u"C:\\second.exe";
  RunDeviceEventAction(Event(0xD0, 0), path, shell);
  EXPECT_EQ((std::vector<std::u16string>{u"open C:\\first.exe", u"open C:\\second.exe"}),
            shell.calls);
}

}  // namespace
