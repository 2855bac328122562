/*
 * Checks the arithmetic that places the save bar, the size label and the magnifier, using fixed
 * inputs and expected coordinates, with no window opened. Rectangles are given as left, top,
 * right, bottom, and a width is right minus left. Several rows sit one pixel either side of a
 * limit or on a division with a remainder, so a changed comparison or rounding fails a row. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "capture/capture_geometry.h"

namespace {

using namespace t7::capture;

// One monitor of w x h at 96 DPI, with a taskbar, which the bar's rule does not look at.
ScreenLayout OneScreen(int32_t w, int32_t h) {
  return MakeLayout({0, 0, w, h}, {{{0, 0, w, h}, {0, 0, w, h - 40}, 96}}, w, 96);
}

TEST(SaveBarPosition, BelowAboveOrInsideTheSelection) {
  // Below means bottom + 2 (300 gives 302), and above means top - 30 (900 gives 870). Inside means
  // top + 2, with x centred for a width of 154: 100 + (300 - 154) / 2 = 173.
  struct Case {
    Rect selection;
    Point bar;
  } cases[] = {
      {{100, 100, 400, 300}, {100, 302}},
      {{100, 900, 400, 1060}, {100, 870}},
      {{0, 0, 1920, 1080}, {883, 2}},
      {{100, 50, 400, 1071}, {173, 52}},  // 1021 + 60 > 1080: inside the top edge
      {{100, 50, 400, 1070}, {100, 20}},  // 1020 + 60 fits, 1070 + 30 does not: above
      {{100, 100, 400, 1050}, {100, 1052}},  // 1050 + 30 just fits: below
      {{10, 10, 49, 1080}, {-47, 12}},       // (39 - 154) / 2 truncates toward zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveBarPosition(c.selection, OneScreen(1920, 1080)), c.bar)
        << c.selection.left << "," << c.selection.top << "," << c.selection.right << ","
        << c.selection.bottom;
  }
  // Here x is (screen width - 148) / 2, not the 154 of the selection rule: 886 on 1920, where a
  // full-screen selection gives 883.
  EXPECT_EQ(DesktopSaveBarPosition(OneScreen(1920, 1080), {0, 0}), (Point{886, 2}));
  EXPECT_EQ(DesktopSaveBarPosition(OneScreen(1280, 1024), {0, 0}), (Point{566, 2}));
}

TEST(SpanRect, IsTheSameWhicheverCornerComesFirst) {
  Rect expected{10, 10, 109, 59};
  EXPECT_EQ(SpanRect({10, 10}, {109, 59}), expected);
  EXPECT_EQ(SpanRect({109, 59}, {10, 10}), expected);
  EXPECT_EQ(SpanRect({109, 10}, {10, 59}), expected);
  EXPECT_EQ(expected.Width(), 99);
  EXPECT_EQ(expected.Height(), 49);
  EXPECT_TRUE(SpanRect({10, 10}, {10, 10}).IsEmpty());
  // No extent on one axis is enough to make the rectangle empty.
  EXPECT_TRUE(SpanRect({10, 10}, {50, 10}).IsEmpty());
}

TEST(ClampFrameRect, KeepsTheFrameOnScreenExceptAtTheBottom) {
  // Left and top rise to 0 and right drops to the given width, but bottom stays at 1088: no screen
  // height is passed in.
  EXPECT_EQ(ClampFrameRect({-8, -8, 1928, 1088}, 1920), (Rect{0, 0, 1920, 1088}));
  EXPECT_EQ(ClampFrameRect({5, 6, 70, 80}, 1920), (Rect{5, 6, 70, 80}));
}

TEST(SizeText, LabelIsOneMoreThanTheSelection) {
  EXPECT_EQ(SizeLabel(99, 49), u"100x50");
  EXPECT_EQ(SizeLabel(1920, 1080), u"1921x1081");
}

// Small means narrower than three text widths and also lower than three text heights. The origin
// is then |left - cx|, |top - cy|: |10 - 40| = 30 and |5 - 13| = 8.
TEST(SizeText, SmallRectanglesGetTheLabelAboveLeftOthersCentred) {
  struct Case {
    Rect rect;
    Size text;
    Point origin;
  } cases[] = {
      {{0, 0, 1920, 1080}, {60, 13}, {930, 533}},
      {{100, 200, 150, 220}, {40, 13}, {60, 187}},   // 50 < 120 and 20 < 39: small
      {{100, 200, 250, 220}, {40, 13}, {155, 203}},  // wide enough: centred
      {{100, 200, 150, 260}, {40, 13}, {105, 223}},  // tall enough: centred
      {{10, 5, 20, 15}, {40, 13}, {30, 8}},          // absolute value above the screen edge
      // Pointer coordinates in the magnifier: the rectangle (0, 0, x, y).
      {{0, 0, 5, 5}, {30, 13}, {30, 13}},
      {{-30, 0, 10, 2}, {60, 13}, {90, 13}},
      {{-100, -40, 20, 60}, {20, 13}, {50, 3}},  // centred: |l + r - cx| / 2
  };
  for (const Case& c : cases) EXPECT_EQ(SizeTextOrigin(c.rect, c.text), c.origin);
}

// The margin is 15 pixels beside the window: 214 is under 200 + 15 and triggers the jump, 215 does
// not; on the other side 1066 does and 1080 - 15 = 1065 does not.
TEST(DodgePointer, JumpsBetweenCornersOnThePointersXOnly) {
  const int32_t sw = 1280, sh = 1024;
  const Rect topLeft{0, 0, 200, 190};
  const Rect bottomRight{1080, 834, 1280, 1024};
  struct Case {
    Rect window;
    int32_t x;
    std::optional<Point> to;
  } cases[] = {
      {topLeft, 214, Point{1080, 834}},
      {topLeft, 0, Point{1080, 834}},
      {topLeft, 215, std::nullopt},
      {bottomRight, 1066, Point{0, 0}},
      {bottomRight, 1065, std::nullopt},
      {bottomRight, 1279, Point{0, 0}},
      // Only one of left and top at zero: neither corner rule applies.
      {{0, 50, 200, 240}, 10, std::nullopt},
      {{50, 0, 250, 190}, 100, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DodgePointer(c.window, sw, sh, c.x), c.to) << c.x;
}

TEST(LayoutMagnified, TopLeftPixelBlacksOutTheLeftAndTopHalves) {
  auto m = LayoutMagnified({198, 194}, 3, {1280, 1024}, {0, 0});
  // The full source is 68 x 66 pixels around the pointer; at (0, 0) only the right and lower 34 x
  // 33 exist, so the picture starts at 198 * 34 / 68 = 99 and 194 * 33 / 66 = 97.
  EXPECT_EQ(m.source, (Rect{0, 0, 34, 33}));
  EXPECT_EQ(m.destination, (Rect{99, 97, 198, 194}));
  EXPECT_EQ(m.verticalBand, (Rect{0, 0, 99, 194}));
  EXPECT_EQ(m.horizontalBand, (Rect{0, 0, 198, 97}));
  // Both cross lines are 3 thick, one source pixel at this zoom.
  EXPECT_EQ(m.crossRow, (Rect{0, 97, 198, 100}));
  EXPECT_EQ(m.crossColumn, (Rect{99, 0, 102, 194}));
  EXPECT_EQ(m.coordinateArea, (Rect{0, 0, 99, 97}));
}

TEST(LayoutMagnified, EdgesOfTheScreen) {
  const Size drawing{198, 194}, screen{1280, 1024};
  struct Case {
    Point pointer;
    Rect source, destination;
    // A band is absent when the picture fills the drawing on that axis.
    std::optional<Rect> vertical, horizontal;
  } cases[] = {
      {{640, 512}, {606, 479, 674, 545}, {0, 0, 198, 194}, std::nullopt, std::nullopt},
      // Bottom-right pixel: the picture ends at the screen, the rest is black.
      {{1279, 1023},
       {1245, 990, 1280, 1024},
       {0, 0, 101, 99},
       Rect{101, 0, 198, 194},
       Rect{0, 99, 198, 194}},
      // 10 px from the left: 198 * (24 / 68) = 69.88 truncates to 69.
      {{10, 512}, {0, 479, 44, 545}, {69, 0, 198, 194}, Rect{0, 0, 69, 194}, std::nullopt},
      {{640, 1020}, {606, 987, 674, 1024}, {0, 0, 198, 108}, std::nullopt, Rect{0, 108, 198, 194}},
  };
  for (const Case& c : cases) {
    auto m = LayoutMagnified(drawing, 3, screen, c.pointer);
    EXPECT_EQ(m.source, c.source) << c.pointer.x << "," << c.pointer.y;
    EXPECT_EQ(m.destination, c.destination) << c.pointer.x << "," << c.pointer.y;
    EXPECT_EQ(m.verticalBand, c.vertical) << c.pointer.x << "," << c.pointer.y;
    EXPECT_EQ(m.horizontalBand, c.horizontal) << c.pointer.x << "," << c.pointer.y;
  }
}

}  // namespace
