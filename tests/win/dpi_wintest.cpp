// The Win32 side of a window's scale: what it reads from the system and the regions, polygons
// and fonts it makes.
#include <gtest/gtest.h>
#include <windows.h>

#include <iterator>
#include <vector>

#include "win/dpi_win.h"

namespace {

using t7::win::DpiScale;

// The first profile tab's outline in the main window, at 96 DPI.
const POINT kTab[] = {{88, 438}, {95, 438}, {192, 438}, {214, 460}, {206, 467}, {107, 467}, {88, 447}};

// Win32's RECT has no equality operator, so the edges are compared one by one.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(DpiScaleWin, PolygonRegionIsTheOutlineScaledAndHitTestsAtTheScaledPlace) {
  // Each box is the bounding box of kTab with its points scaled: at 144, 88 to 214 becomes 132 to
  // 321, and the bottom 467 gives 700.5 and so 701. The point (300, 690) is outside at 96 and
  // inside at 144, so a region left unscaled would fail.
  struct Case {
    int dpi;
    RECT box;
    POINT inside, outside;
  } cases[] = {
      {96, {88, 438, 214, 467}, {200, 460}, {300, 690}},
      {144, {132, 657, 321, 701}, {300, 690}, {330, 690}},
      {192, {176, 876, 428, 934}, {400, 910}, {170, 930}},
  };
  for (const Case& c : cases) {
    const DpiScale scale(c.dpi);
    t7::win::Region region = scale.PolygonRegion(kTab, std::size(kTab));
    ASSERT_TRUE(region) << c.dpi;
    RECT box{};
    GetRgnBox(region.Get(), &box);
    EXPECT_TRUE(Same(box, c.box)) << c.dpi << ": " << box.left << "," << box.top << "," << box.right << ","
                                  << box.bottom;
    EXPECT_TRUE(PtInRegion(region.Get(), c.inside.x, c.inside.y)) << c.dpi;
    EXPECT_FALSE(PtInRegion(region.Get(), c.outside.x, c.outside.y)) << c.dpi;
  }
  // An outline of no points gives an empty Region, which tests false.
  EXPECT_FALSE(DpiScale(144).PolygonRegion(kTab, 0));
}

TEST(DpiScaleWin, MapsRectanglesPointsAndPolygonsByTheOneRule) {
  const DpiScale scale(120);
  // At 120 the factor is 1.25: 759 gives 948.75 and so 949, 2 gives 2.5 and so 3, 790 gives 987.5
  // and so 988.
  EXPECT_TRUE(Same(scale.Rect(759, 2, 790, 30), RECT{949, 3, 988, 38}));
  const POINT p = scale.Point(POINT{-3, 5});
  // Negative values round to the nearest as well: -3.75 gives -4, where cutting off the fraction
  // would give -3.
  EXPECT_EQ(p.x, -4);
  EXPECT_EQ(p.y, 6);
  const SIZE s = scale.Size(SIZE{822, 544});
  EXPECT_EQ(s.cx, 1028);
  EXPECT_EQ(s.cy, 680);
  const std::vector<POINT> outline = scale.Polygon(kTab, 3);
  ASSERT_EQ(outline.size(), 3u);
  EXPECT_EQ(outline[1].x, 119);
  EXPECT_EQ(outline[1].y, 548);
  EXPECT_EQ(outline[2].x, 240);
}

TEST(DpiScaleWin, FontsAreMadeForTheScale) {
  struct Case {
    // A negative height asks GDI for a character height, a positive one for a cell height, so the
    // sign has to survive scaling. 15 at 144 gives 22.5 and so 23.
    int dpi, height96, height;
  } cases[] = {{96, -12, -12}, {120, -12, -15}, {144, -12, -18}, {192, -13, -26}, {144, 15, 23}};
  for (const Case& c : cases) {
    t7::win::Font font = DpiScale(c.dpi).MakeFont(c.height96, FW_NORMAL, L"Tahoma");
    ASSERT_TRUE(font);
    LOGFONTW made{};
    ASSERT_EQ(GetObjectW(font.Get(), sizeof made, &made), static_cast<int>(sizeof made));
    EXPECT_EQ(made.lfHeight, c.height) << c.dpi;
  }
}

TEST(DpiScaleWin, ReadsTheDpiTheSystemGivesAndKeepsADpiOfNoneAt96) {
  HDC screen = GetDC(nullptr);
  const int systemDpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  ASSERT_GT(systemDpi, 0);

  HWND window = CreateWindowExW(0, L"STATIC", L"scale", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(DpiScale::ForWindow(window).Dpi(), systemDpi);
  EXPECT_EQ(DpiScale::ForWindow(nullptr).Dpi(), systemDpi);
  EXPECT_EQ(DpiScale::ForSystem().Dpi(), systemDpi);
  DestroyWindow(window);

  // WM_DPICHANGED carries the DPI in both words of wParam, hence the pair.
  EXPECT_EQ(DpiScale::FromDpiChanged(MAKEWPARAM(144, 144)).Dpi(), 144);
  // A DPI of zero or below is taken as 96.
  EXPECT_EQ(DpiScale(0).Dpi(), 96);
  EXPECT_EQ(DpiScale(-120).Dpi(), 96);
  EXPECT_TRUE(DpiScale().IsDesign());
  EXPECT_FALSE(DpiScale(120).IsDesign());
}

}  // namespace
