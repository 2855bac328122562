/*
 * Feeds the portable tree builder with live data from the Win32 window functions.
 * BuildDesktopWindowTree needs its source only during the call, as the finished tree holds plain
 * handles and rectangles.
 */
#include "capture/window_tree_win.h"

#include <windows.h>

#include "capture/draw_util_win.h"

namespace t7::capture {

namespace {

HWND ToHwnd(WindowHandle h) { return reinterpret_cast<HWND>(h); }
WindowHandle FromHwnd(HWND h) { return reinterpret_cast<WindowHandle>(h); }

BOOL CALLBACK Collect(HWND hwnd, LPARAM param) {
  // `param` carries the address of the caller's local vector, which is valid because the
  // enumeration finishes before the call returns. TRUE asks for the next window.
  reinterpret_cast<std::vector<WindowHandle>*>(param)->push_back(FromHwnd(hwnd));
  return TRUE;
}

class DesktopWindows : public WindowSource {
 public:
  std::vector<WindowHandle> TopLevelWindows() override {
    std::vector<WindowHandle> all;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&all));
    return all;
  }
  std::vector<WindowHandle> Descendants(WindowHandle parent) override {
    std::vector<WindowHandle> all;
    EnumChildWindows(ToHwnd(parent), Collect, reinterpret_cast<LPARAM>(&all));
    return all;
  }
  bool IsVisible(WindowHandle h) override { return IsWindowVisible(ToHwnd(h)) != 0; }
  WindowHandle Parent(WindowHandle h) override { return FromHwnd(GetParent(ToHwnd(h))); }
  Rect WindowRect(WindowHandle h) override {
    // If the window has closed since it was listed, GetWindowRect fails and the rectangle stays
    // zero.
    RECT r{};
    GetWindowRect(ToHwnd(h), &r);
    return FromRECT(r);
  }
};

}  // namespace

WindowList BuildDesktopWindowTree() {
  DesktopWindows desktop;
  return BuildWindowTree(desktop);
}

}  // namespace t7::capture
