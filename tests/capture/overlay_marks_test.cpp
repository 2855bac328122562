/*
 * Checks which screen areas the overlay reports for its marks, and also the pointer clamp and the
 * texts in both languages. Each area case combines a scene with a label size and a switch for the
 * region's text, which go into the metrics before the call. Expected and actual rectangles are
 * compared as strings, so their order counts as well as their corners.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/capture_texts.h"
#include "capture/overlay_marks.h"

namespace {

using namespace t7::capture;

std::string Show(const std::vector<Rect>& areas) {
  std::string s;
  // Appended piece by piece: GCC 12 in Release reports a false overlap (-Wrestrict) inside
  // std::string for a chain of operator+ starting at a literal.
  for (const Rect& r : areas) {
    const int32_t corners[] = {r.left, r.top, r.right, r.bottom};
    // The first corner brings the opening brace and the other three a comma, as in "{0,49,800,52}
    // ".
    for (int i = 0; i < 4; ++i) (s += i ? "," : "{") += std::to_string(corners[i]);
    s += "} ";
  }
  return s;
}

TEST(OverlayMarkAreas, CoverTheCrossLinesOrTheFrameAndItsLabel) {
  MarkMetrics metrics;
  metrics.windowFramePen = 3;
  metrics.regionFramePen = 1;
  metrics.fullScreenWidth = 1920;
  // A one-pixel line at y 50 gets rows 49 to 51, one spare on each side, cut off at the screen's
  // edge. A 40 x 13 label centred in 10,10,109,59 starts at 59 - 20 = 39 and 34 - 6 = 28, which
  // with the spare pixel gives 38,27,80,42. For an empty region the label ends at the point
  // instead: 500 - 40 - 1 = 459 and 400 - 13 - 1 = 386.
  struct Case {
    const char* what;
    OverlayScene scene;
    Size label;
    bool regionText;
    std::vector<Rect> areas;
  } cases[] = {
      {"cross lines: a row and a column through the pointer, across the screen",
       {CaptureKind::Region, {800, 600}, {}, false, {100, 50}}, {40, 13}, true,
       {{0, 49, 800, 52}, {99, 0, 102, 600}}},
      {"cross lines at the corner are cut to the screen",
       {CaptureKind::Region, {800, 600}, {}, false, {0, 0}}, {40, 13}, true,
       {{0, 0, 800, 2}, {0, 0, 2, 600}}},
      {"region frame: four one-pixel edges and the centred label",
       {CaptureKind::Region, {1920, 1080}, {10, 10, 109, 59}, true, {}}, {40, 13}, true,
       {{9, 9, 110, 12}, {9, 57, 110, 60}, {9, 10, 12, 59}, {107, 10, 110, 59}, {38, 27, 80, 42}}},
      {"region frame without its label",
       {CaptureKind::Region, {1920, 1080}, {10, 10, 109, 59}, true, {}}, {40, 13}, false,
       {{9, 9, 110, 12}, {9, 57, 110, 60}, {9, 10, 12, 59}, {107, 10, 110, 59}}},
      {"window frame of a maximised window: clamped, three pixels, its bottom off the screen",
       {CaptureKind::Window, {1920, 1080}, {-8, -8, 1928, 1088}, false, {}}, {60, 13}, true,
       {{0, 0, 1920, 4}, {0, 2, 4, 1080}, {1916, 2, 1920, 1080}, {929, 536, 991, 551}}},
      {"an empty region: the point itself and the label above and left of it",
       {CaptureKind::Region, {1920, 1080}, {500, 400, 500, 400}, true, {}}, {40, 13}, true,
       {{499, 399, 501, 401}, {459, 386, 501, 401}}},
  };
  // The label size and the text switch are set anew for each case, so nothing carries over; the
  // pens and the screen width stay.
  for (const Case& c : cases) {
    metrics.label = c.label;
    metrics.regionFrameText = c.regionText;
    EXPECT_EQ(Show(OverlayMarkAreas(c.scene, metrics)), Show(c.areas)) << c.what;
  }
}

TEST(ClampToScreen, KeepsThePointerOnTheScreen) {
  struct Case {
    Point in, out;
  } cases[] = {
      {{-1, 5}, {0, 5}},
      {{5, -1}, {5, 0}},
      {{800, 600}, {799, 599}},
      {{799, 0}, {799, 0}},
      {{400, 300}, {400, 300}},
  };
  // The size is exclusive: on a screen 800 wide the last column is 799.
  for (const Case& c : cases) EXPECT_EQ(ClampToScreen(c.in, {800, 600}), c.out) << c.in.x << "," << c.in.y;
}

TEST(CaptureTexts, ChineseOnlyWhenTheSystemLanguageIs2052) {
  EXPECT_EQ(TextsFor(2052).save, u"\u4fdd\u5b58");
  EXPECT_EQ(TextsFor(2052).cancel, u"\u53d6\u6d88");
  // 1028 has the same low ten bits as 2052 and still gets English, so the whole number has to
  // match.
  for (uint16_t other : {1033, 1028, 2057, 0}) {
    EXPECT_EQ(TextsFor(other).save, u"Save") << other;
    EXPECT_EQ(TextsFor(other).cancel, u"Cancel") << other;
  }
}

TEST(CaptureTexts, TheWarningsFollowTheSameRule) {
  const CaptureTexts& english = TextsFor(1033);
  const CaptureTexts& chinese = TextsFor(2052);
  EXPECT_EQ(ReplaceQuestion(english, u"shot.png"), u"shot.png already exists.\nDo you want to replace it?");
  // The full path goes in unchanged, backslashes included, while the question above is given the
  // bare file name.
  EXPECT_EQ(WriteFailedMessage(english, u"C:\\a\\shot.png"),
            u"The picture could not be saved as\nC:\\a\\shot.png.");
  EXPECT_EQ(english.warningTitle, u"Warning");
  EXPECT_EQ(ReplaceQuestion(chinese, u"shot.png"),
            u"shot.png \u5df2\u5b58\u5728\u3002\n\u8981\u66ff\u6362\u5b83\u5417\uff1f");
  EXPECT_EQ(WriteFailedMessage(chinese, u"C:\\a\\shot.png"),
            u"\u65e0\u6cd5\u5c06\u56fe\u7247\u4fdd\u5b58\u4e3a\nC:\\a\\shot.png\u3002");
  EXPECT_EQ(chinese.warningTitle, u"\u8b66\u544a");
  EXPECT_NE(chinese.noFileDialog, english.noFileDialog);
}

}  // namespace
