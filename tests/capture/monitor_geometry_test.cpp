// Scaling of what the capture tool draws, and its geometry over several monitors.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "capture/capture_geometry.h"
#include "capture/overlay_marks.h"

namespace {

using namespace t7::capture;

TEST(ScaleForDpi, RoundsToTheNearestPixelAndKeeps96AsItIs) {
  // Halves go away from zero: 29 at 144 DPI is 43.5 and gives 44, -3 is -4.5 and gives -5, while 1
  // at 120 DPI is 1.25 and stays 1.
  struct Case {
    int32_t pixels96, dpi, scaled;
  } cases[] = {
      {154, 96, 154}, {29, 96, 29},  {154, 144, 231}, {29, 144, 44},  {29, 192, 58},
      {3, 144, 5},    {1, 144, 2},   {1, 120, 1},     {5, 120, 6},    {15, 144, 23},
      {205, 144, 308}, {201, 192, 402}, {-3, 144, -5}, {0, 192, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleForDpi(c.pixels96, c.dpi), c.scaled) << c.pixels96 << "@" << c.dpi;
  // Each edge is scaled by itself, not the width: the 100 pixels from 8 to 108 could not come from
  // a whole width, as 66 gives 99 and 67 gives 101.
  EXPECT_EQ(ScaleForDpi(kSaveButtonRect, 144), (Rect{8, 9, 108, 36}));
  EXPECT_EQ(ScaleForDpi(kCancelButtonRect, 192), (Rect{166, 12, 308, 48}));
}

// The primary monitor 1920 x 1080 at 96 DPI with a 40-pixel taskbar; to its right one of
// 1280 x 1024 at 144 DPI.
ScreenLayout TwoMonitors() {
  // The second monitor ends 56 pixels above the bottom of the virtual screen, which leaves a strip
  // from y 1024 to 1080 that belongs to no monitor.
  return MakeLayout({0, 0, 3200, 1080},
                    {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96},
                     {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, 144}},
                    1920, 96);
}

ScreenLayout OneMonitor() {
  return MakeLayout({0, 0, 1920, 1080}, {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96}}, 1920, 96);
}

TEST(ScreenLayout, FindsTheMonitorOfAPointOrOfTheLargerPartOfARectangle) {
  const ScreenLayout layout = TwoMonitors();
  EXPECT_EQ(layout.MonitorAt({100, 100}).dpi, 96);
  EXPECT_EQ(layout.MonitorAt({1920, 0}).dpi, 144);
  EXPECT_EQ(layout.MonitorAt({2000, 1050}).dpi, 144);  // below the second: the nearest one
  // Of these 300 columns 180 lie on the second monitor; of the next rectangle's only 80 do.
  EXPECT_EQ(layout.MonitorOf({1800, 100, 2100, 200}).dpi, 144);
  EXPECT_EQ(layout.MonitorOf({1700, 100, 2000, 200}).dpi, 96);
  EXPECT_EQ(layout.MonitorOf({2500, 500, 2500, 500}).dpi, 144);  // empty: its corner
  EXPECT_EQ(layout.FrameClampWidth(), 3200);
  EXPECT_EQ(OneMonitor().FrameClampWidth(), 1920);
  // Without any monitor listed: one covering the virtual screen.
  ScreenLayout bare = MakeLayout({0, 0, 800, 600}, {}, 800, 120);
  ASSERT_EQ(bare.monitors.size(), 1u);
  EXPECT_EQ(bare.monitors[0], (Monitor{{0, 0, 800, 600}, {0, 0, 800, 600}, 120}));
}

// At 144 DPI the bar is 231 wide and its gap 3. Centred on 2000 to 2600 it starts at 2300 - 115.5,
// cut to 2184; at the right edge it starts at 3200 - 231 = 2969. On the primary, 1020 + 2 + 29
// would end at 1051, past the work area's 1040, so the bar moves up to 1040 - 29 = 1011.
TEST(SaveBarPosition, OnTheSelectionsMonitorAtItsDpiInsideItsWorkArea) {
  const ScreenLayout two = TwoMonitors();
  struct Case {
    const char* what;
    Rect selection;
    Point bar;
  } cases[] = {
      {"second monitor, below, 144-DPI gap", {2000, 100, 2300, 300}, {2000, 303}},
      {"second monitor, above", {2000, 900, 2300, 1000}, {2000, 855}},
      {"second monitor, inside the top edge", {2000, 0, 2600, 1000}, {2184, 3}},
      {"kept off the second monitor's right edge", {3100, 100, 3190, 200}, {2969, 203}},
      {"kept above the primary's taskbar", {100, 900, 400, 1020}, {100, 1011}},
      {"a selection over both: the monitor of its larger part", {1800, 100, 2100, 200}, {1920, 203}},
  };
  for (const Case& c : cases) EXPECT_EQ(SaveBarPosition(c.selection, two), c.bar) << c.what;
  // One monitor: the rule as it always was, the taskbar and the edges notwithstanding.
  EXPECT_EQ(SaveBarPosition({100, 900, 400, 1020}, OneMonitor()), (Point{100, 1022}));
  // With one monitor no edge holds the bar back: -8 + 2 leaves it at -6, above the top of the
  // screen.
  EXPECT_EQ(SaveBarPosition({-8, -8, 1928, 1048}, OneMonitor()), (Point{883, -6}));
  EXPECT_EQ(SaveBarPosition({100, 100, 400, 300}, OneMonitor()), (Point{100, 302}));
}

// The bar starts 74 pixels left of the monitor's centre at 96 DPI and 111 at 144: 960 - 74 = 886
// and 2560 - 111 = 2449.
TEST(DesktopSaveBarPosition, CentredOnThePointersMonitor) {
  EXPECT_EQ(DesktopSaveBarPosition(TwoMonitors(), {2500, 600}), (Point{2449, 3}));
  EXPECT_EQ(DesktopSaveBarPosition(TwoMonitors(), {10, 10}), (Point{886, 2}));
  EXPECT_EQ(DesktopSaveBarPosition(OneMonitor(), {1900, 1000}), (Point{886, 2}));
}

// Of the pointer only x counts. The top-left corner is given up while x is below the window's
// right edge plus the margin, 2127 + 23 = 2150, and the bottom-right one while x is above 2993 -
// 23 = 2970; exactly on either limit the window stays.
TEST(DodgePointer, ComesOverToThePointersMonitorAndJumpsBetweenItsCorners) {
  const Rect second{1920, 0, 3200, 1024};
  const int32_t margin = 23;  // 15 at 144 DPI
  struct Case {
    const char* what;
    Rect window;
    int32_t x;
    std::optional<Point> to;
  } cases[] = {
      {"left on the primary, pointer near the left", {0, 0, 207, 203}, 2000, Point{2993, 821}},
      {"left on the primary, pointer far right", {0, 0, 207, 203}, 2500, Point{1920, 0}},
      {"top-left of the second, pointer inside the margin", {1920, 0, 2127, 203}, 2149, Point{2993, 821}},
      {"top-left of the second, pointer past the margin", {1920, 0, 2127, 203}, 2150, std::nullopt},
      {"bottom-right of the second", {2993, 821, 3200, 1024}, 2971, Point{1920, 0}},
      {"bottom-right of the second, pointer left of the margin", {2993, 821, 3200, 1024}, 2970, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DodgePointer(c.window, second, c.x, margin), c.to) << c.what;
}

TEST(ClampToArea, KeepsThePointerOnTheVirtualScreen) {
  const Rect virtualScreen{0, 0, 3200, 1080};
  // Right and bottom are exclusive, so the last pixel is 3199, 1079. Gaps between monitors do not
  // matter here, only the outer rectangle.
  EXPECT_EQ(ClampToArea({-5, 2000}, virtualScreen), (Point{0, 1079}));
  EXPECT_EQ(ClampToArea({3300, -1}, virtualScreen), (Point{3199, 0}));
  EXPECT_EQ(ClampToArea({2500, 1050}, virtualScreen), (Point{2500, 1050}));
}

TEST(OverlayMarkAreas, ThickerCrossLinesCoverEveryPixelTheyTouch) {
  MarkMetrics metrics;
  metrics.crossLine = 2;
  OverlayScene scene{CaptureKind::Region, {800, 600}, {}, false, {100, 50}};
  // Each band is 4 pixels thick, rows 49 to 52 for the pointer's y of 50.
  EXPECT_EQ(OverlayMarkAreas(scene, metrics), (std::vector<Rect>{{0, 49, 800, 53}, {99, 0, 103, 600}}));
}

}  // namespace
