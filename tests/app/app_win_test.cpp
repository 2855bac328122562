// Win32 pieces of the configurator's shell: how the single-instance mutex is judged, which
// window messages put a recording away, the foreground name's fallback, the tray icon.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <vector>

#include "actions/computer_shell_win.h"
#include "app/startup_win.h"
#include "app/tray_icon_win.h"
#include "app/window_events_win.h"
#include "libs/library_api.h"
#include "tests/harness/harness.h"

namespace t7 {
namespace {

TEST(SingleInstance, AMutexThatExistsOrMayNotBeOpenedMeansAnotherCopy) {
  struct Case {
    bool created;
    DWORD error;
    InstanceVerdict verdict;
  } cases[] = {
      {true, ERROR_SUCCESS, InstanceVerdict::OnlyCopy},
      {true, ERROR_ALREADY_EXISTS, InstanceVerdict::OtherCopyRuns},
      // The first copy runs elevated or as another user: this one may not even open it.
      {false, ERROR_ACCESS_DENIED, InstanceVerdict::OtherCopyRuns},
      {false, ERROR_INVALID_HANDLE, InstanceVerdict::OnlyCopy},  // a name used by another kind of object
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.verdict, JudgeInstanceMutex(c.created, c.error)) << c.created << " " << c.error;
  }
}

// A top-level window that counts the messages saying it went out of sight.
class WatchedWindow {
 public:
  WatchedWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"T7WatchedWindow";
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, wc.lpszClassName, L"watched", WS_OVERLAPPEDWINDOW, 40, 40, 300, 200,
                           nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~WatchedWindow() { DestroyWindow(hwnd); }
  void Shown() {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    wentAway = 0;
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<WatchedWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && WindowWentAway(message, wParam, lParam)) ++self->wentAway;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  HWND hwnd = nullptr;
  int wentAway = 0;
};

TEST(WindowWentAway, EveryWayOfMinimisingOrHidingIsSeenAndNothingElse) {
  WatchedWindow w;
  struct Path {
    const char* what;
    void (*act)(HWND);
    bool away;
  } paths[] = {
      {"system menu or taskbar: SC_MINIMIZE",
       [](HWND h) { SendMessageW(h, WM_SYSCOMMAND, SC_MINIMIZE, 0); }, true},
      {"show desktop: minimised without activation",
       [](HWND h) { ShowWindow(h, SW_SHOWMINNOACTIVE); }, true},
      {"own button: SW_MINIMIZE", [](HWND h) { ShowWindow(h, SW_MINIMIZE); }, true},
      {"hidden", [](HWND h) { ShowWindow(h, SW_HIDE); }, true},
      {"hidden by position", [](HWND h) {
         SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
       }, true},
      {"moved", [](HWND h) { SetWindowPos(h, nullptr, 80, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, false},
      {"resized", [](HWND h) { SetWindowPos(h, nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER); }, false},
  };
  for (const Path& p : paths) {
    w.Shown();
    p.act(w.hwnd);
    EXPECT_EQ(p.away, w.wentAway > 0) << p.what;
  }
}

TEST(ForegroundProgram, TheImageNameNeedsOnlyLimitedQueryRights) {
  harness::Process program;
  ASSERT_TRUE(program.Start(harness::JoinPath(harness::BinDir(), L"t7testapp.exe")));
  ASSERT_NE(nullptr, harness::WaitForWindow(L"t7testapp.exe", 20000, true, program.Id()));
  EXPECT_EQ(u"t7testapp.exe", ImageBaseNameOfProcess(program.Id()));
  EXPECT_EQ(u"", ImageBaseNameOfProcess(0xFFFFFFF0));  // no such process
  program.Terminate();
}

// A receiver as the key-capturing windows are written: it takes WM_HOOK_KEY only while the
// hook forwards to it.
struct HookReceiver {
  const HookLibrary* hook = nullptr;
  int arrived = 0, taken = 0;
};
HookReceiver receiver;

LRESULT CALLBACK HookReceiverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HOOK_KEY) {
    ++receiver.arrived;
    if (receiver.hook->ListeningFor(hwnd)) ++receiver.taken;
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(HookLibrary, KeysThatArriveAfterForwardingWentOffAreDropped) {
  HookLibrary hook;
  LoadHookLibrary(harness::DistDir() + L"\\", hook);
  ASSERT_TRUE(hook.SetHookStatus && hook.SetReciveWindow);
  receiver.hook = &hook;
  WNDCLASSW wc{};
  wc.lpfnWndProc = HookReceiverProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"T7HookReceiver";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"receiver", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                100, nullptr, nullptr, wc.hInstance, nullptr);
  ShowWindow(window, SW_SHOW);
  harness::BringToFront(window);

  // While on, a key is taken.
  hook.Capture(window);
  EXPECT_TRUE(hook.ListeningFor(window));
  harness::SendKeys({'A'});
  auto pump = [] {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  };
  ASSERT_TRUE(harness::WaitUntil([&] { pump(); return receiver.taken >= 2; }, 5000));

  // The hook posted the next key before forwarding went off; it is read only afterwards.
  receiver = {&hook, 0, 0};
  harness::SendKeys({'B'});
  hook.StopCapture();
  EXPECT_FALSE(hook.ListeningFor(window));
  ASSERT_TRUE(harness::WaitUntil([&] { pump(); return receiver.arrived >= 2; }, 5000));
  EXPECT_EQ(0, receiver.taken);
  DestroyWindow(window);
}

}  // namespace
}  // namespace t7
