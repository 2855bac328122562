// A window's scale on a display of its own DPI, which scripts/test sets (LogPixels 96, 120,
// 144, 192) and names in T7_DISPLAY_DPI.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "win/dpi_win.h"

namespace {

using t7::win::DpiScale;

TEST(WindowAtScale, ReadsTheDisplaysDpiAndMapsTheMainWindowsRectanglesByIt) {
  // Each row holds the window size and one rectangle as they should come out at that DPI.
  // Coordinates are multiplied by DPI/96 and halves round up: at 120, 722 gives 902.5 and so 903,
  // and 507 gives 633.75 and so 634.
  struct Case {
    int dpi;
    SIZE window;
    RECT apply;
  } cases[] = {
      {96, {822, 544}, {722, 507, 799, 542}},
      {120, {1028, 680}, {903, 634, 999, 678}},
      {144, {1233, 816}, {1083, 761, 1199, 813}},
      {192, {1644, 1088}, {1444, 1014, 1598, 1084}},
  };
  const char* named = std::getenv("T7_DISPLAY_DPI");
  ASSERT_NE(named, nullptr) << "scripts/test names the display's DPI";
  const int dpi = std::stoi(named);
  // Stays null when the DPI named has no row, so the run fails instead of passing unchecked.
  const Case* scale = nullptr;
  for (const Case& c : cases) {
    if (c.dpi == dpi) scale = &c;
  }
  ASSERT_NE(scale, nullptr) << "no case for " << dpi << " DPI";
  HDC screen = GetDC(nullptr);
  const int reported = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  // Checked before DpiScale is used, so a display set up wrongly is told apart from a wrong scale.
  ASSERT_EQ(reported, dpi) << "the display is not at the DPI this run is for";

  HWND window = CreateWindowExW(0, L"STATIC", L"scale", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  const DpiScale forWindow = DpiScale::ForWindow(window);
  DestroyWindow(window);
  // The scale is a value that is still used after its window is destroyed.
  EXPECT_EQ(forWindow.Dpi(), dpi);
  EXPECT_EQ(DpiScale::ForSystem().Dpi(), dpi);
  const SIZE size = forWindow.Size(SIZE{822, 544});
  EXPECT_EQ(size.cx, scale->window.cx);
  EXPECT_EQ(size.cy, scale->window.cy);
  // The four arguments are edges, not a place and a size, and each is compared with its own scaled
  // edge.
  const RECT apply = forWindow.Rect(722, 507, 799, 542);
  EXPECT_EQ(apply.left, scale->apply.left);
  EXPECT_EQ(apply.top, scale->apply.top);
  EXPECT_EQ(apply.right, scale->apply.right);
  EXPECT_EQ(apply.bottom, scale->apply.bottom);
}

}  // namespace
