// The window-free rules of the skinned controls.
#include <gtest/gtest.h>

#include "controls/accessible_names.h"

#include "controls/button_looks.h"
#include "controls/list_rows.h"
#include "controls/numeric_text.h"
#include "controls/value_bar_math.h"

namespace t7::controls {
namespace {

// Checks the controls' arithmetic and choices by calling plain functions on numbers and text, with
// no window involved. Covered are button looks and caption places, the mapping between pixels and
// values in both directions, the packing of list rows, numeric limits, and names for
// accessibility. Several tests walk a table of cases and print which one failed. The tests share
// no state, so each can run alone.
TEST(BitmapButtonLook, FollowsTwoStateThenPressThenHover) {
  struct Case {
    BitmapButtonState state;
    ButtonLook look;
  };
  // Fields left out keep their defaults, and hoverLookEnabled must default to true for the second
  // case to hold. In plain mode press outranks hover, and hover outranks disabled.
  const Case cases[] = {
      {{}, ButtonLook::Normal},
      {{.hover = true}, ButtonLook::Hover},
      {{.hoverLookEnabled = false, .hover = true}, ButtonLook::Normal},
      {{.hover = true, .selected = true}, ButtonLook::Pressed},
      {{.disabled = true}, ButtonLook::Disabled},
      {{.hover = true, .disabled = true}, ButtonLook::Hover},
      // A checked two-state button is pressed whatever the pointer or the enable state does.
      {{.twoStateMode = true, .checked = true}, ButtonLook::Pressed},
      {{.twoStateMode = true, .checked = true, .hover = true}, ButtonLook::Pressed},
      {{.twoStateMode = true, .checked = true, .disabled = true}, ButtonLook::Pressed},
      // An unchecked two-state button ignores the held press.
      {{.twoStateMode = true, .selected = true}, ButtonLook::Normal},
      {{.twoStateMode = true, .hover = true, .selected = true}, ButtonLook::Hover},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseBitmapButtonLook(c.state), c.look)
        << "two-state " << c.state.twoStateMode << " checked " << c.state.checked << " hover "
        << c.state.hover << " selected " << c.state.selected << " disabled " << c.state.disabled;
  }
}

TEST(BitmapButtonCaption, CentresInTheClientOrNarrowsTheGivenRectangle) {
  Rect client{0, 0, 66, 32};
  // Left is 8, top (32 - 14) / 2 = 9, right 66 - 5 = 61, and the bottom is the client's.
  EXPECT_EQ(BitmapButtonCaptionRect(nullptr, client, 14, false), (Rect{8, 9, 61, 32}));
  Rect given{10, 2, 50, 20};
  // A given rectangle loses 5 on each side, 10 + 5 and 50 - 5, and keeps its top and bottom.
  EXPECT_EQ(BitmapButtonCaptionRect(&given, client, 14, false), (Rect{15, 2, 45, 20}));
  // In the pressed colour (also when the hover colour equals it) the text moves by one.
  EXPECT_EQ(BitmapButtonCaptionRect(nullptr, client, 14, true), (Rect{9, 10, 62, 33}));
}

TEST(BitmapButtonCaption, MarginsAndGivenRectangleAtTheButtonsScale) {
  // The button's own pixels at the scale: a 66 x 41 button at 96 is 99 x 62 at 144.
  const Rect given{10, 2, 50, 20};
  // The expected tops fit halving each height by itself: at 144, 31 - 10 = 21, where (62 - 21) / 2
  // would give 20. The pressed shift of one grows with the scale to 2 at 144 and 192, and stays 1
  // at 120.
  struct Case {
    int dpi;
    Rect client;
    int textHeight;
    const Rect* captionRect;
    bool pressed;
    Rect expected;
  } cases[] = {
      {144, {0, 0, 99, 62}, 21, nullptr, false, {12, 21, 91, 62}},
      {144, {0, 0, 99, 62}, 21, nullptr, true, {14, 23, 93, 64}},
      {144, {0, 0, 99, 62}, 21, &given, false, {23, 3, 68, 30}},
      {192, {0, 0, 132, 82}, 28, &given, true, {32, 6, 92, 42}},
      {120, {0, 0, 83, 51}, 18, nullptr, true, {11, 17, 78, 52}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BitmapButtonCaptionRect(c.captionRect, c.client, c.textHeight, c.pressed, c.dpi), c.expected)
        << c.dpi;
  }
}

TEST(IrrButtonCaption, StartsLeftOfTheCentreByLength) {
  Point centre{100, 50};
  // Five characters start at 100 - 25 = 75, six at 100 - 13 = 87: the longer text starts further
  // right, so the offset does not grow steadily with length. The top is 6 above the centre for all
  // three lengths.
  EXPECT_EQ(IrrButtonCaptionOrigin(centre, 5), (Point{75, 44}));  // -30 + 5
  EXPECT_EQ(IrrButtonCaptionOrigin(centre, 6), (Point{87, 44}));  // -18 + 5
  EXPECT_EQ(IrrButtonCaptionOrigin(centre, 0), (Point{105, 44}));
}

TEST(IrrButtonLook, TwoStateIgnoresDisabledAndPress) {
  EXPECT_EQ(ChooseIrrButtonLook(true, true, false, false, true), ShapedLook::Pressed);
  EXPECT_EQ(ChooseIrrButtonLook(true, false, true, true, true), ShapedLook::Hover);
  // Outside the two-state mode disabled wins over press and hover, unlike the bitmap button, where
  // hover wins over disabled.
  EXPECT_EQ(ChooseIrrButtonLook(false, false, true, true, true), ShapedLook::Disabled);
  EXPECT_EQ(ChooseIrrButtonLook(false, false, true, true, false), ShapedLook::Pressed);
  EXPECT_EQ(ChooseIrrButtonLook(false, false, true, false, false), ShapedLook::Hover);
}

TEST(ColorButtonFrame, SelectedWinsOverPressAndHover) {
  // The colours are alpha, red, green, blue from the top byte down, so 0xFF393839 is red 57, green
  // 56, blue 57. A COLORREF has red in its lowest byte instead.
  EXPECT_EQ(ColorButtonFrameColour(true, true, true), 0xFF393839u);
  EXPECT_EQ(ColorButtonFrameColour(false, true, true), 0xFFD31814u);
  EXPECT_EQ(ColorButtonFrameColour(false, false, true), 0xFFE8BE1Cu);
  EXPECT_EQ(ColorButtonFrameColour(false, false, false), 0xFF313439u);
}

TEST(SliderThumb, PlacesByValueAndTakesTheMinimumForValuesOutside) {
  // Track 0..200, thumb 20 wide, range 1..10: 180 free pixels over 9 steps.
  struct Case {
    uint32_t value;
    ThumbPlacement placed;
  };
  // The value 5 is four steps above the minimum, 4 * 20 = 80. The value is unsigned, so a -1 would
  // arrive as 0xFFFFFFFF and take the minimum too.
  const Case cases[] = {
      {1, {1, 0}},       {10, {10, 180}},   {5, {5, 80}},
      {11, {1, 0}},  // above the maximum: the minimum, not the maximum
      {0, {1, 0}},       {0xFFFFFFFFu, {1, 0}},
  };
  for (const Case& c : cases) {
    ThumbPlacement placed = PlaceSliderThumb(c.value, 1, 10, 0, 200, 20);
    EXPECT_EQ(placed.value, c.placed.value) << c.value;
    EXPECT_EQ(placed.left, c.placed.left) << c.value;
  }
  EXPECT_EQ(PlaceSliderThumb(3, 1, 10, 40, 240, 20).left, 80);  // offset by track left
  EXPECT_EQ(PlaceSliderThumb(3, 3, 3, 40, 240, 20).left, 40);   // empty range, no fault
}

TEST(SliderClick, MapsTheTrackEdgesToTheRangeEnds) {
  EXPECT_EQ(SliderValueAtPoint(100, 100, 300, 0, 10), 0);
  EXPECT_EQ(SliderValueAtPoint(300, 100, 300, 0, 10), 10);
  EXPECT_EQ(SliderValueAtPoint(200, 100, 300, 0, 10), 5);
  // A click outside the track takes the nearer end, whereas a stored value outside the range falls
  // back to the minimum.
  EXPECT_EQ(SliderValueAtPoint(50, 100, 300, 0, 10), 0);
  EXPECT_EQ(SliderValueAtPoint(400, 100, 300, 0, 10), 10);
  // A track without width gives the minimum, as there is nothing to divide by.
  EXPECT_EQ(SliderValueAtPoint(120, 100, 100, 2, 10), 2);
}

TEST(SliderDrag, HoldsTheThumbInTheTrackAndShowsTheCrossedBound) {
  EXPECT_EQ(DraggedThumbLeft(50, -80, 0, 200, 20), 0);
  // The thumb's left edge stops at 200 - 20 = 180, so that its right edge stays in the track.
  EXPECT_EQ(DraggedThumbLeft(50, 500, 0, 200, 20), 180);
  EXPECT_EQ(DraggedThumbLeft(50, 10, 0, 200, 20), 60);
  EXPECT_EQ(SliderValueOfThumb(180, 0, 200, 20, 1, 10), 10);
  EXPECT_EQ(SliderValueOfThumb(0, 0, 200, 20, 1, 10), 1);
  // Past allowed high the message keeps the pointer's value; the thumb shows the bound.
  int underPointer = SliderValueOfThumb(180, 0, 200, 20, 1, 10);
  EXPECT_EQ(HoldInAllowedRange(underPointer, 2, 7), 7);
  EXPECT_EQ(HoldInAllowedRange(1, 2, 7), 2);
  EXPECT_EQ(HoldInAllowedRange(5, 2, 7), 5);
}

TEST(SliderDrag, KeepInsideIgnoresOnlyMovesFurtherOut) {
  EXPECT_TRUE(IgnoreDragMove(true, 7, 2, 7, +3));
  // At the upper bound a move back towards the range must get through, or the thumb would stick
  // there.
  EXPECT_FALSE(IgnoreDragMove(true, 7, 2, 7, -3));
  EXPECT_TRUE(IgnoreDragMove(true, 2, 2, 7, -3));
  EXPECT_FALSE(IgnoreDragMove(true, 2, 2, 7, +3));
  EXPECT_FALSE(IgnoreDragMove(false, 7, 2, 7, +3));
  // Half of the way gives 1 + 90 * 9 / 180 = 5.5, and the fraction is dropped.
  EXPECT_EQ(SliderReleaseValue(90, 0, 180, 1, 10), 5);
  EXPECT_EQ(SliderReleaseValue(500, 0, 180, 1, 10), 10);
}

TEST(ProgressBar, FillsInProportionAndMapsPoints) {
  EXPECT_EQ(ProgressFillWidth(0, 0, 100, 35, 295), 0);
  // The bar runs from 35 to 295, 260 wide, so half the range fills 130.
  EXPECT_EQ(ProgressFillWidth(50, 0, 100, 35, 295), 130);
  EXPECT_EQ(ProgressFillWidth(100, 0, 100, 35, 295), 260);
  EXPECT_EQ(ProgressFillWidth(150, 0, 100, 35, 295), 260);  // never wider than the bar
  EXPECT_EQ(ProgressFillWidth(5, 5, 5, 35, 295), 0);
  EXPECT_EQ(ProgressValueAtPoint(10, 35, 295, 0, 100), 0);
  EXPECT_EQ(ProgressValueAtPoint(165, 35, 295, 0, 100), 50);
  EXPECT_EQ(ProgressValueAtPoint(400, 35, 295, 0, 100), 100);
}

TEST(ProgressWindow, TakesValuesInRangeAndZeroOtherwise) {
  // A number outside 0 to 100 shows as 0, not as the nearer end: 150 empties this window, though
  // it fills the bar in ProgressFillWidth.
  const std::pair<int, int> cases[] = {{0, 0}, {42, 42}, {100, 100}, {101, 0}, {150, 0}, {-1, 0}};
  for (auto [requested, shown] : cases) EXPECT_EQ(ProgressWindowPosition(requested), shown);
}

TEST(ListRows, PackKindAndValueAndPlaceTheText) {
  // The kind takes the top byte and the value the low 24 bits, so the value's own 0x12 is lost.
  // With the last argument true the value keeps all 32 bits.
  EXPECT_EQ(ListRowData(2, 0x12345678), 0x02345678u);
  EXPECT_EQ(ListRowData(0, 0x12345678), 0x00345678u);
  EXPECT_EQ(ListRowData(0, 0x12345678, true), 0x12345678u);
  EXPECT_EQ(ListRowKind(0x04000010), 4u);
  EXPECT_EQ(ListRowValue(0x04000010), 0x10u);
  EXPECT_EQ(ListRowTextOffset(0), 5);
  EXPECT_EQ(ListRowTextOffset(1), 26);
  EXPECT_EQ(ListRowTextOffset(4), 26);
  EXPECT_EQ(std::u16string(ListRowIconFile(2, true)), u"up_select.png");
  EXPECT_EQ(std::u16string(ListRowIconFile(2, false)), u"up_normal.png");
  EXPECT_EQ(std::u16string(ListRowIconFile(4, false)), u"delay_normal.png");
  // A kind without an icon gives null, so callers must test the result before making a string of
  // it.
  EXPECT_EQ(ListRowIconFile(1, true), nullptr);
}

TEST(NumericText, ReplacesNumbersOutsideTheLimits) {
  struct Case {
    const char16_t* text;
    std::optional<int> replacement;
  };
  // No replacement means that the text stays as typed, as with "12ab". A number too long for an
  // int counts as above the upper limit.
  const Case cases[] = {
      {u"300", 255}, {u"255", std::nullopt}, {u"0", std::nullopt}, {u"", std::nullopt},
      {u"-4", 0},    {u"99999999999999999999", 255}, {u"12ab", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumericReplacement(c.text, 0, 255), c.replacement) << "case " << (&c - cases);
  }
  EXPECT_EQ(NumericReplacement(u"", 50, 255), 50);  // an emptied box takes the lowest number
}

TEST(AccessibleNames, WindowTextKeepsEveryAmpersand) {
  struct Case {
    const char16_t* name;
    const char16_t* windowText;
  };
  // A single ampersand in a window text marks a mnemonic, so each one is doubled. Doubling twice
  // would change the name, as "&&" becoming four shows, so it must be applied just once.
  const Case cases[] = {
      {u"Apply", u"Apply"},
      {u"", u""},
      {u"Save & apply", u"Save && apply"},
      {u"&Open", u"&&Open"},
      {u"C:\\A&B\\R&D.exe", u"C:\\A&&B\\R&&D.exe"},
      {u"&&", u"&&&&"},
      {u"\u5e94\u7528&", u"\u5e94\u7528&&"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameAsWindowText(c.name), c.windowText) << "case " << (&c - cases);
  }
}

TEST(AccessibleNames, ColourIsItsRedGreenAndBlueValues) {
  const ChannelWords english{u"Red", u"Green", u"Blue"};
  const ChannelWords chinese{u"\u7ea2", u"\u7eff", u"\u84dd"};
  struct Case {
    uint32_t colour;  // 0x00BBGGRR
    ChannelWords words;
    const char16_t* name;
  };
  // Red is the lowest byte: 0x7E05FA gives 0xFA = 250, then 0x05 = 5, then 0x7E = 126. One empty
  // word is enough to switch all three to letters, so words and letters do not mix.
  const Case cases[] = {
      {0x7E05FA, english, u"Red 250, Green 5, Blue 126"},
      {0xB95401, english, u"Red 1, Green 84, Blue 185"},
      {0x000000, english, u"Red 0, Green 0, Blue 0"},
      {0x0000FF, chinese, u"\u7ea2 255, \u7eff 0, \u84dd 0"},
      // The top byte is no channel.
      {0xFF80FF00, english, u"Red 0, Green 255, Blue 128"},
      // Without all three words the letters stand in for them.
      {0x7E05FA, ChannelWords{}, u"R 250, G 5, B 126"},
      {0x0012FA, ChannelWords{u"Red", u"", u"Blue"}, u"R 250, G 18, B 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColourName(c.colour, c.words), c.name) << "case " << (&c - cases);
  }
}

TEST(AccessibleNames, LabelsComeBeforeValuesAndDetails) {
  EXPECT_EQ(LabelledValue(u"Pointer speed", 10), u"Pointer speed 10");
  EXPECT_EQ(LabelledValue(u"Green", 0), u"Green 0");
  // Without a label the separating space goes too, and likewise the comma in NameWithDetail.
  EXPECT_EQ(LabelledValue(u"", 255), u"255");
  EXPECT_EQ(NameWithDetail(u"Custom colour", u"Red 255, Green 0, Blue 0"),
            u"Custom colour, Red 255, Green 0, Blue 0");
  EXPECT_EQ(NameWithDetail(u"", u"Red 255, Green 0, Blue 0"), u"Red 255, Green 0, Blue 0");
}

}  // namespace
}  // namespace t7::controls
