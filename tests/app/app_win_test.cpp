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

}  // namespace
}  // namespace t7
