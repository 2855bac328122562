/*
 * Checks how an event code from the mouse becomes at most one action on the computer. The first
 * test feeds made-up codes to RunDeviceEventAction with a fixed path list and compares what a
 * recording shell was asked to do. The second takes the whole way: a profile is applied to a
 * simulated mouse, a press travels through the event thread into an inbox, and the received code
 * is run against the profile then active. The code carries a kind and a slot but no path, so the
 * path is looked up only when the action runs.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "actions/device_event_action.h"
#include "base/memory_settings_store.h"
#include "buttons/function_catalogue.h"
#include "config/default_profile.h"
#include "config/memory_profile_files.h"
#include "device/profile_upload.h"
#include "tests/config/recording_fakes.h"
#include "tests/device/device_fixture.h"

namespace {

using namespace t7;

// Each call is stored as a verb plus its argument, so one list comparison checks the method, the
// argument and the number of calls.
struct RecordingShell : ComputerShell {
  void PlaySoundFile(const std::u16string& p) override { calls.push_back(u"sound " + p); }
  void Open(const std::u16string& t) override { calls.push_back(u"open " + t); }
  void StartCapture(std::u16string_view a) override {
    calls.push_back(u"capture " + std::u16string(a));
  }
  std::vector<std::u16string> calls;
};

// Kind fills the high half of the second byte and index the low half: 0xD0 and 2 give 0xD2, hence
// 0x4000D200.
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
  // Clearing bit 30 of 0x4000D200 leaves 0x0000D200, and clearing bit 14 leaves 0x40009200; either
  // one missing must stop the action.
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
    // at() throws beyond slot 6, so the cases with index 7 and 9 to 12 also fail if a path is
    // looked up for them.
    RunDeviceEventAction(c.code, [&](int slot) { return paths.at(slot); }, shell);
    EXPECT_EQ(c.expected, shell.calls) << c.what;
  }
}

class NoMacros final : public MacroSlotWriter {
 public:
  std::optional<int> WriteMacro(uint32_t, uint8_t) override { return std::nullopt; }
};

// Event codes as the event thread hands them over.
class EventInbox {
 public:
  void operator()(uint32_t code) {
    std::lock_guard lock(mutex_);
    codes_.push_back(code);
  }
  // Polls for at least ten seconds, then returns whatever has arrived, which may be fewer than n;
  // callers must check the size before indexing.
  std::vector<uint32_t> WaitFor(size_t n) {
    for (int i = 0; i < 2000; ++i) {
      {
        // The inner scope drops the lock before the sleep, so the event thread can add codes
        // meanwhile.
        std::lock_guard lock(mutex_);
        if (codes_.size() >= n) return codes_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard lock(mutex_);
    return codes_;
  }

 private:
  std::mutex mutex_;
  std::vector<uint32_t> codes_;
};

// The mouse holds profile 1, whose middle button runs one program; profile 2, selected but
// never applied, runs another there. A press runs the program of the profile shown.
TEST(RunDeviceEventAction, ReadsThePathOfTheProfileShownAtTheTimeOfTheEvent) {
  test::DeviceLink link;
  MemorySettingsStore store;
  MemoryProfileFiles files;
  test::RecordingPrompts prompts;
  test::RecordingWindow window;
  files.AddFolder(u"C:\\T7");
  ProfileManager profiles(store, files, prompts, u"C:\\T7\\");
  profiles.LoadProfileTable(window);
  auto runs = [](std::u16string path) {
    ProfileRecord record = DefaultProfileRecord(u"");
    record.buttons[2].functionCode = kFunctionAction;
    record.buttons[2].function.actionWord = MakeActionWord(0xD0, 2);
    record.buttons[2].function.path = std::move(path);
    return record;
  };
  profiles.Active() = runs(u"C:\\first.exe");
  std::vector<uint8_t> second = EncodeProfileRecord(runs(u"C:\\second.exe"));
  second.push_back(0);
  // File names count from 1 and profile indexes from 0, so SwitchProfile(1) below goes with
  // Profile2.cfg.
  files.PutFile(u"C:\\T7\\Profile\\Profile2.cfg", second);

  link.mouse.SetSignal([&](uint32_t) { link.semaphore.Release(); });
  EventInbox inbox;
  // Passed by reference because the mutex makes the inbox uncopyable.
  link.channel.StartEventThread(std::ref(inbox));
  ASSERT_TRUE(link.channel.OpenChannel());
  NoMacros noMacros;
  ASSERT_TRUE(ApplyActiveProfile(link.Link(), profiles, noMacros, nullptr, nullptr));
  ASSERT_TRUE(profiles.SwitchProfile(1, window, nullptr));  // shown, not sent
  ASSERT_EQ(1u, profiles.ActiveIndex());

  ASSERT_TRUE(link.mouse.Press(2).delivered);
  std::vector<uint32_t> codes = inbox.WaitFor(1);
  link.channel.StopEventThread();
  ASSERT_EQ((std::vector<uint32_t>{0x4000D200}), codes);
  RecordingShell shell;
  RunDeviceEventAction(
      codes[0], [&](int slot) { return profiles.Active().buttons[slot].function.path; }, shell);
  EXPECT_EQ((std::vector<std::u16string>{u"open C:\\second.exe"}), shell.calls);
}

}  // namespace
