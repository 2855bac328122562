// The VirtualT7 host as a separate process: the vmouse client's commands and JSON, the host's
// window, and the configurator's virtual link (driver port, device list, semaphore release and
// plug notices) talking to it over the pipe.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "device/apply_profile.h"
#include "device/device_platform.h"
#include "device/win32_semaphore.h"
#include "tests/device/device_fixture.h"
#include "tests/harness/harness.h"

namespace t7 {
namespace {

using namespace t7::harness;
using nlohmann::json;

// Runs the client once and returns its exit code and output. What one command leaves for the next
// is therefore held by the host, not here.
CapturedRun Vmouse(const std::wstring& arguments) {
  return RunCaptured(JoinPath(DistVirtualDir(), L"vmouse.exe"), arguments);
}

// Parsing is told not to throw, so malformed output becomes a discarded JSON value and shows up as
// a failed comparison in the caller.
json State() {
  CapturedRun r = Vmouse(L"state");
  EXPECT_EQ(r.exitCode, 0u) << r.out;
  return json::parse(r.out, nullptr, false);
}

// Splits the client's log output into one JSON value per line, in the order printed. Blank lines
// are skipped, so an empty log gives an empty vector.
std::vector<json> LogLines() {
  CapturedRun r = Vmouse(L"log");
  std::vector<json> lines;
  size_t at = 0;
  while (at < r.out.size()) {
    size_t end = r.out.find('\n', at);
    // A last line without a newline runs to the end of the text; at then moves past the size and
    // the loop ends.
    if (end == std::string::npos) end = r.out.size();
    std::string line = r.out.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(json::parse(line, nullptr, false));
    at = end + 1;
  }
  return lines;
}

// Gives each test its own host process and the handle of that host's window.
class VirtualHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host_.Start(JoinPath(DistVirtualDir(), L"VirtualT7.exe")));
    // The search is tied to the process ID, so a window of another host can't be picked up.
    window_ = WaitForWindow(L"VirtualT7", 15000, true, host_.Id());
    ASSERT_NE(window_, nullptr);
    // A visible window doesn't prove that the pipe answers yet, so the client is tried until it
    // succeeds.
    ASSERT_TRUE(WaitUntil([] { return Vmouse(L"state").exitCode == 0; }, 15000));
  }
  void TearDown() override {
    host_.Terminate();
    // Waiting for the exit keeps the next test's client from reaching a host that is still going
    // down.
    host_.WaitForExit(10000);
  }
  Process host_;
  HWND window_ = nullptr;
};

// Uses no fixture, so no host is started here. Exit code 1 means no host was found, while a
// control number out of range gives 2 even without a host, so arguments are checked before the
// connection.
TEST(VirtualHostClient, WithoutAHostEveryCommandFails) {
  CapturedRun r = Vmouse(L"state");
  EXPECT_EQ(r.exitCode, 1u);
  EXPECT_NE(r.out.find("no VirtualT7 host"), std::string::npos) << r.out;
  EXPECT_EQ(Vmouse(L"plug").exitCode, 1u);
  EXPECT_EQ(Vmouse(L"press 9").exitCode, 2u);
}

TEST_F(VirtualHost, ClientCommandsChangeAndShowTheMouse) {
  json s = State();
  EXPECT_EQ(s["plugged"], true);
  EXPECT_EQ(s["driver"], true);
  EXPECT_EQ(s["registered"], false);
  EXPECT_EQ(s["mode"], nullptr);
  EXPECT_EQ(s["macros"], json::object());
  // These commands succeed without printing anything; their effect is visible only in the state
  // read afterwards.
  for (const wchar_t* quiet : {L"unplug", L"driver off", L"log --clear"}) {
    CapturedRun r = Vmouse(quiet);
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
  s = State();
  EXPECT_EQ(s["plugged"], false);
  EXPECT_EQ(s["driver"], false);
  EXPECT_EQ(Vmouse(L"reset").exitCode, 0u);
  s = State();
  EXPECT_EQ(s["plugged"], true);
  EXPECT_EQ(s["driver"], true);
  CapturedRun press = Vmouse(L"press 0");
  // The button map is still all zero for control 0, and a zero word does nothing when pressed.
  EXPECT_EQ(json::parse(press.out, nullptr, false),
            json({{"control", 0}, {"word", "00000000"}, {"did", "nothing"}}));
}

TEST_F(VirtualHost, WindowButtonsPressPlugAndTakeTheDriverAway) {
  // The host handles a click in its own time, so each click is followed by polling the state. The
  // same spot serves both directions: a second click there undoes the first.
  Click(window_, {470, 232});  // Unplug
  ASSERT_TRUE(WaitUntil([] { return State()["plugged"] == false; }, 5000));
  Click(window_, {470, 260});  // Take the driver away
  ASSERT_TRUE(WaitUntil([] { return State()["driver"] == false; }, 5000));
  Screenshot(window_, L"virtual_t7_host");
  Click(window_, {470, 232});  // Plug in
  ASSERT_TRUE(WaitUntil([] { return State()["plugged"] == true; }, 5000));
  Click(window_, {470, 260});  // Give the driver back
  ASSERT_TRUE(WaitUntil([] { return State()["driver"] == true; }, 5000));

  // "Press Side 2" plays that control as the mouse does: a control whose word reports back
  // to the computer delivers its event through the driver.
  std::unique_ptr<DevicePlatform> platform = MakeDevicePlatform();
  Win32Semaphore semaphore;
  RecordingPacer pacer;
  DriverChannel channel(platform->Port(), semaphore, pacer);
  // Atomic because the callback writes it on the event thread while the test polls it.
  std::atomic<uint32_t> lastEvent{0};
  channel.StartEventThread([&](uint32_t code) { lastEvent = code; });
  ASSERT_TRUE(channel.OpenChannel());
  const uint8_t mapCommand[8] = {0x12, 0x01, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00};
  uint8_t map[64] = {};
  const uint8_t captureWindow[4] = {0x06, 0x00, 0xCA, 0x01};
  // Entries are four bytes long, so entry 5 starts at byte 20, which is character 40 of the hex
  // text checked below.
  std::copy(std::begin(captureWindow), std::end(captureWindow), map + 4 * 5);  // entry 5
  ASSERT_TRUE(channel.SendCommand(mapCommand));
  ASSERT_TRUE(channel.SendChunks(map, sizeof map));
  ASSERT_EQ(State()["buttonMap"].get<std::string>().substr(40, 8), "0600ca01");
  Click(window_, {470, 134});  // Press Side 2
  // The event carries the last two bytes of the entry: CA 01, read as 0x01CA, sits in the middle
  // of 0x4001CA00.
  EXPECT_TRUE(WaitUntil([&] { return lastEvent == 0x4001CA00u; }, 10000)) << lastEvent;
  channel.StopEventThread();
  channel.CloseChannel();
}

// Records the device-change notices that reach a window of this thread.
struct NoticeWindow {
  // A window procedure has no object of its own, so it finds the probe through the window's user
  // data. Device changes that ReadDeviceChange doesn't recognise are answered but not recorded.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DEVICECHANGE) {
      auto* self = reinterpret_cast<NoticeWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
      if (auto notice = ReadDeviceChange(wp, lp)) self->notices.push_back(*notice);
      return TRUE;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  NoticeWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"T7NoticeProbe";
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, wc.lpszClassName, L"probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           wc.hInstance, nullptr);
    // The window keeps this raw pointer, so the probe must not be copied or moved while the window
    // exists.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~NoticeWindow() { DestroyWindow(hwnd); }
  // Dispatches this thread's messages while waiting, since sent and posted messages reach Proc
  // only when the thread pumps them. The count is a running total: after one notice has been seen,
  // waiting for the next means passing 2.
  bool WaitForNotices(size_t n) {
    return WaitUntil([&] {
      MSG m;
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
      return notices.size() >= n;
    }, 10000);
  }
  HWND hwnd;
  std::vector<PlugNotice> notices;
};

TEST_F(VirtualHost, ConfiguratorLinkUploadsReceivesEventsAndFollowsPlugging) {
  std::unique_ptr<DevicePlatform> platform = MakeDevicePlatform();
  NoticeWindow probe;
  ASSERT_TRUE(platform->RegisterPlugNotification(probe.hwnd));
  EXPECT_TRUE(IsMousePresent(platform->Devices()));

  Win32Semaphore semaphore;
  RecordingPacer pacer;
  DriverChannel channel(platform->Port(), semaphore, pacer);
  std::atomic<uint32_t> lastEvent{0};
  channel.StartEventThread([&](uint32_t code) { lastEvent = code; });
  ASSERT_TRUE(channel.OpenChannel());
  ASSERT_TRUE(channel.SendModeRequest());
  EXPECT_EQ(State()["registered"], true);
  EXPECT_EQ(State()["mode"], 0x00010004);

  auto slots = test::DefaultSlots();
  // Slot 3 has a macro image and no button word; slot 4 has a button word and no macro. Pressing
  // controls 3 and 4 below exercises one each.
  slots[3] = {std::nullopt, test::MakeImage(1, {0x0B, 0x04, 0x81, 0x04}), 3};
  slots[4] = {test::ButtonWord{0x06, 0x00, 0xC9, 0x01}, std::nullopt, 0};
  test::ScriptedUploadSteps steps(channel, pacer, slots);
  test::RecordingPointer pointer;
  ProfileUploadValues values;
  values.rateCode = 8;
  ASSERT_TRUE(ApplyProfile({platform->Devices(), channel, pacer, pointer}, values, steps, nullptr));
  json s = State();
  EXPECT_EQ(s["rate"], 8);
  EXPECT_EQ(s["colour"], json({255, 0, 0}));
  EXPECT_EQ(s["dpi"], "02040880808080800204088080808080");
  ASSERT_TRUE(s["macros"].contains("1"));
  // The stored macro starts with 00 01, followed by the four bytes given to MakeImage.
  EXPECT_EQ(s["macros"]["1"].get<std::string>().substr(0, 12), "00010b048104");

  json macro = json::parse(Vmouse(L"press 3").out, nullptr, false);
  EXPECT_EQ(macro["did"], "macro");
  // Those four bytes play back as 0x04 going down, a wait of 100 and 0x04 coming up.
  EXPECT_EQ(macro["steps"], json({"down:0x04", "wait:100", "up:0x04"}));
  json event = json::parse(Vmouse(L"press 4").out, nullptr, false);
  EXPECT_EQ(event["event"], "4001c900");
  EXPECT_EQ(event["delivered"], true);
  // The client reports what the host sent; this wait proves that the same number also came through
  // the driver to the event thread. It also makes sure the event has been read before the log is
  // fetched.
  EXPECT_TRUE(WaitUntil([&] { return lastEvent == 0x4001C900u; }, 10000));
  Screenshot(window_, L"virtual_t7_host_applied");

  std::vector<json> log = LogLines();
  // Must stop the test on failure, because the checks below index into the log.
  ASSERT_GT(log.size(), 4u);
  EXPECT_EQ(log[0]["code"], "0x222410");
  EXPECT_EQ(log[0]["value"], 15);
  EXPECT_EQ(log[1]["kind"], 1);
  EXPECT_EQ(log.back()["code"], "0x222408");
  // The read that fetched the event is the newest entry, so nothing may use the driver between the
  // press and this check.
  EXPECT_EQ(log.back()["event"], "4001c900");
  EXPECT_EQ(Vmouse(L"log --clear").exitCode, 0u);
  EXPECT_TRUE(LogLines().empty());

  // An unplug reaches the window as a removal of the mouse; the plug as an arrival that
  // reopens the channel at once.
  HotPlugRules rules(channel);
  ASSERT_EQ(Vmouse(L"unplug").exitCode, 0u);
  ASSERT_TRUE(probe.WaitForNotices(1));
  EXPECT_FALSE(probe.notices[0].arrival);
  // The rules get the device name exactly as the notice delivered it, so this also checks that the
  // name is recognised as the mouse.
  EXPECT_TRUE(rules.OnDeviceRemoval(probe.notices[0].deviceName).hideMainWindow);
  EXPECT_FALSE(IsMousePresent(platform->Devices()));
  ASSERT_EQ(Vmouse(L"plug").exitCode, 0u);
  ASSERT_TRUE(probe.WaitForNotices(2));
  EXPECT_TRUE(probe.notices[1].arrival);
  // Empty actions mean the window has nothing to do. The reopening shows in the host instead,
  // which reports registered again although the test never calls OpenChannel a second time.
  EXPECT_EQ(rules.OnDeviceArrival(probe.notices[1].deviceName), HotPlugActions{});
  EXPECT_EQ(State()["registered"], true);
  channel.StopEventThread();
  channel.CloseChannel();
  // Closing the channel ends the registration on the host's side too.
  EXPECT_EQ(State()["registered"], false);
}

}  // namespace
}  // namespace t7
