// The one rounding rule from 96-DPI pixels to a display's pixels.
#include <gtest/gtest.h>

#include "base/dpi_scale.h"

namespace {

using t7::ScaleForDpi;

TEST(DpiScale, RoundsEachMeasureToTheNearestPixelHalvesAwayFromZero) {
  struct Case {
    int32_t pixels96, dpi, scaled;
  } cases[] = {
      // 96 DPI keeps every measure
      {822, 96, 822}, {1, 96, 1}, {-7, 96, -7}, {0, 96, 0},
      // 125 %: 822 x 1.25 = 1027.5 rounds up, 1 x 1.25 down
      {822, 120, 1028}, {544, 120, 680}, {1, 120, 1}, {2, 120, 3}, {3, 120, 4}, {-2, 120, -3},
      // 150 %
      {822, 144, 1233}, {1, 144, 2}, {5, 144, 8}, {-1, 144, -2}, {-5, 144, -8}, {87, 144, 131},
      // 175 %: 2 x 1.75 = 3.5 rounds up
      {2, 168, 4}, {1, 168, 2}, {822, 168, 1439},
      // 200 %
      {822, 192, 1644}, {544, 192, 1088}, {-3, 192, -6},
      // beyond 32 bits on the way, not in the result
      {20000000, 192, 40000000},
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleForDpi(c.pixels96, c.dpi), c.scaled) << c.pixels96 << " at " << c.dpi;
}

struct Box {
  long left, top, right, bottom;
  friend bool operator==(const Box&, const Box&) = default;
};
struct Spot {
  long x, y;
  friend bool operator==(const Spot&, const Spot&) = default;
};
struct Extent {
  long cx, cy;
  friend bool operator==(const Extent&, const Extent&) = default;
};

TEST(DpiScale, ScalesEveryEdgeOnItsOwnSoNeighboursStayNeighbours) {
  // The reset and apply buttons of the main window touch at x = 722.
  struct Case {
    int32_t dpi;
    Box reset, apply;
  } cases[] = {
      {96, {644, 507, 722, 542}, {722, 507, 799, 542}},
      {120, {805, 634, 903, 678}, {903, 634, 999, 678}},
      {144, {966, 761, 1083, 813}, {1083, 761, 1199, 813}},
      {192, {1288, 1014, 1444, 1084}, {1444, 1014, 1598, 1084}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t7::ScaleRectForDpi(Box{644, 507, 722, 542}, c.dpi), c.reset) << c.dpi;
    EXPECT_EQ(t7::ScaleRectForDpi(Box{722, 507, 799, 542}, c.dpi), c.apply) << c.dpi;
  }
}

TEST(DpiScale, ScalesPointsAndSizesByTheSameRule) {
  EXPECT_EQ(t7::ScalePointForDpi(Spot{88, 447}, 144), (Spot{132, 671}));
  EXPECT_EQ(t7::ScalePointForDpi(Spot{-3, 5}, 120), (Spot{-4, 6}));
  EXPECT_EQ(t7::ScaleSizeForDpi(Extent{822, 544}, 144), (Extent{1233, 816}));
  EXPECT_EQ(t7::ScaleSizeForDpi(Extent{822, 544}, 96), (Extent{822, 544}));
}

}  // namespace
