// The rules of the lighting and performance pages, on the profile fields they edit.
#include <gtest/gtest.h>

#include "config/default_profile.h"
#include "controls/numeric_text.h"
#include "pages/lighting_rules.h"
#include "pages/performance_rules.h"

namespace t7 {
namespace {

// Exercises the rules behind the two settings pages as plain functions on a profile record, with
// no window or mouse involved. The lighting tests change a default record through steps, swatches,
// sliders, the strip or typed edits, then check the raw fields, the view that LightingViewOf
// derives from them, or both. The performance tests turn DPI ticks into levels and back, and map
// report rate codes to buttons. Many tests are tables whose rows hold a starting state and the
// expected outcome.
ProfileRecord Defaults() { return DefaultProfileRecord(u"Test"); }

// ------------------------------------------------------------------------- lighting

TEST(LightingSteps, HoldAtTheEndsOfTheirRanges) {
  struct Case {
    bool brightness;  // else the speed
    uint32_t before;
    bool up;
    uint32_t after;
  };
  // Brightness runs from 0 to 10 and speed from 1 to 5, and a step past either end changes
  // nothing. A brightness above the range is not pulled back to 10 on the way down: 14 becomes 13,
  // one step like any other.
  const Case cases[] = {
      {true, 5, true, 6},  {true, 9, true, 10}, {true, 10, true, 10}, {true, 1, false, 0},
      {true, 0, false, 0}, {true, 14, false, 13},
      {false, 3, true, 4}, {false, 5, true, 5}, {false, 2, false, 1},  {false, 1, false, 1},
      // A value below the range (a speed of 0 read from a file) steps down to the lower end.
      {false, 0, false, 1},
  };
  for (const Case& c : cases) {
    ProfileRecord record = Defaults();
    // A reference into the record, so the value that the step function writes is what the check
    // below reads through it.
    uint32_t& field = c.brightness ? record.lightingBrightness : record.lightingSpeed;
    field = c.before;
    if (c.brightness) {
      StepBrightness(record, c.up);
    } else {
      StepLightingSpeed(record, c.up);
    }
    EXPECT_EQ(c.after, field) << (c.brightness ? "brightness " : "speed ") << c.before
                              << (c.up ? " up" : " down");
    // The view lists red, green, blue, brightness and speed in that order, which puts brightness
    // at index 3 and speed at 4. Checking it too shows that the edits follow the field after a
    // step.
    EXPECT_EQ(c.after, static_cast<uint32_t>(LightingViewOf(record).editValues[c.brightness ? 3 : 4]));
  }
}

TEST(LightingSwatches, StoreTheirColoursAndShowThePresetPressed) {
  ProfileRecord record = Defaults();
  ChooseSwatch(record, 25);
  // Colours keep red in the lowest byte, then green, then blue, so 0xB95401 is red 0x01, green
  // 0x54 and blue 0xB9.
  EXPECT_EQ(0xB95401u, record.presetColour);
  EXPECT_EQ(25u, record.presetIndex);
  // The default record has the custom colour in use, so this 0 comes from choosing the swatch.
  EXPECT_EQ(0u, record.customColourInUse);
  LightingView view = LightingViewOf(record);
  EXPECT_TRUE(view.presetSourcePressed);
  EXPECT_FALSE(view.customSourcePressed);
  EXPECT_EQ(std::optional<size_t>(25), view.pressedSwatch);
  // The custom colour is still what the colour button, sliders and edits show.
  EXPECT_EQ(255, view.red);
  EXPECT_EQ(0, view.green);

  // Swatches are numbered from 0 in rows of eight, so 7 and 8, and 23 and 24, lie on either side
  // of a row break. The record is carried from one sample to the next, so each choice also has to
  // replace the one before.
  const std::pair<size_t, uint32_t> samples[] = {{0, 0x7E05FA}, {7, 0x93E713}, {8, 0xDFE90D},
                                                 {16, 0x54FAE6}, {23, 0xC05A4A}, {24, 0xEE4E6F}};
  for (auto [swatch, colour] : samples) {
    ChooseSwatch(record, swatch);
    EXPECT_EQ(colour, record.presetColour) << swatch;
    EXPECT_EQ(swatch, record.presetIndex);
  }
}

TEST(LightingSliders, ReplaceTheirByteAndSwitchToTheCustomColour) {
  struct Case {
    uint32_t colour;
    ColourChannel channel;
    uint32_t position;
    uint32_t after;
  };
  // A slider replaces one byte and keeps the other two: green at 128 puts 0x80 into bits 8 to 15,
  // so 0x000000FF becomes 0x000080FF.
  const Case cases[] = {
      {0x000000FF, ColourChannel::Green, 128, 0x000080FF},
      {0x000000FF, ColourChannel::Red, 0, 0x00000000},
      {0x00123456, ColourChannel::Blue, 255, 0x00FF3456},
      {0x00123456, ColourChannel::Red, 0x1AB, 0x001234AB},  // only the low byte counts
  };
  for (const Case& c : cases) {
    ProfileRecord record = Defaults();
    // Puts a preset in use first. From the default record, which already uses the custom colour,
    // the switch checked below would prove nothing.
    ChooseSwatch(record, 3);
    record.customColour = c.colour;
    MoveColourSlider(record, c.channel, c.position);
    EXPECT_EQ(c.after, record.customColour) << std::hex << c.colour;
    EXPECT_EQ(1u, record.customColourInUse);
    LightingView view = LightingViewOf(record);
    EXPECT_TRUE(view.customSourcePressed);
    EXPECT_FALSE(view.presetSourcePressed);
    EXPECT_FALSE(view.pressedSwatch.has_value());
  }
}

TEST(LightingStrip, PickedPixelBecomesTheCustomColourInUse) {
  ProfileRecord record = Defaults();
  ChooseSwatch(record, 0);
  // The picked value uses the same byte order as the custom colour and is stored whole: 0x00FFF900
  // is blue 0xFF, green 0xF9 and red 0.
  PickStripColour(record, 0x00FFF900);
  EXPECT_EQ(0x00FFF900u, record.customColour);
  EXPECT_EQ(1u, record.customColourInUse);
  LightingView view = LightingViewOf(record);
  EXPECT_EQ(0x00, view.red);
  EXPECT_EQ(0xF9, view.green);
  EXPECT_EQ(0xFF, view.blue);
}

TEST(LightingSources, SourceButtonsAndColourButtonChooseTheColourInUse) {
  ProfileRecord record = Defaults();
  UseCustomColour(record, false);
  EXPECT_EQ(0u, record.customColourInUse);
  // The default preset index is 0, so the first swatch shows as pressed as soon as the preset
  // source is in use.
  EXPECT_EQ(std::optional<size_t>(0), LightingViewOf(record).pressedSwatch);
  UseCustomColour(record, true);
  EXPECT_EQ(1u, record.customColourInUse);
  // A preset index beyond the swatches presses no swatch.
  record.customColourInUse = 0;
  // The last swatch is 25, which makes 26 the first index without a button. The source button
  // still shows as pressed, since it depends on the source in use and not on the index.
  record.presetIndex = 26;
  EXPECT_FALSE(LightingViewOf(record).pressedSwatch.has_value());
  EXPECT_TRUE(LightingViewOf(record).presetSourcePressed);
}

TEST(LightingEdits, TheirOwnRangeRewritesTypedNumbersBeyondIt) {
  struct Case {
    LightingEdit edit;
    std::u16string typed;
    // The text that the edit puts in place of the typed one, or nullopt when the typed text may
    // stand.
    std::optional<int> rewritten;
  };
  const Case cases[] = {
      {LightingEdit::Red, u"300", 255}, {LightingEdit::Blue, u"255", std::nullopt},
      {LightingEdit::Brightness, u"11", 10}, {LightingEdit::Speed, u"9", 5},
      // The speed edit itself lets 0 stand; the page refuses it when reading.
      {LightingEdit::Speed, u"0", std::nullopt},
  };
  for (const Case& c : cases) {
    // This is the range the edit control holds its own text to, separate from the check the page
    // makes when it reads the edits. The two differ for speed, where the edit accepts 0 and the
    // page wants at least 1.
    NumberRange own = EditOwnRange(c.edit);
    EXPECT_EQ(c.rewritten, controls::NumericReplacement(c.typed, own.lowest, own.highest))
        << static_cast<int>(c.edit);
  }
}

// The flags follow the order of the edits: red, green, blue, brightness, speed. With all five set,
// a bad text in any edit that is reached is refused.
constexpr LightingEditsTyped kAllTyped = {true, true, true, true, true};

TEST(LightingEdits, RedTypedAs300IsTakenAs255) {
  ProfileRecord record = Defaults();
  record.customColour = 0x00102030;
  record.customColourInUse = 0;
  LightingEditValues values = LightingViewOf(record).editValues;
  // The edit has rewritten its text to its limit before the page reads it.
  LightingEditTexts texts = {u"255", u"32", u"16", u"5", u"3"};
  EXPECT_FALSE(TakeEditChange(record, texts, kAllTyped, values, LightingEdit::Red).has_value());
  // Only the lowest byte changes, from 0x30 to 0xFF. The texts 32 and 16 are the decimal forms of
  // the green 0x20 and blue 0x10 already there.
  EXPECT_EQ(0x001020FFu, record.customColour);
  EXPECT_EQ(0u, record.customColourInUse);
}

// Reading goes red, green, blue, brightness, speed and stops at the first bad text. With green
// empty, a 9 sent by red is stored, giving 0x00030209, because red comes before the stop. A 77
// sent by blue is lost, because blue comes after it.
TEST(LightingEdits, AreReadInOrderUpToTheFirstRefusal) {
  struct Case {
    const char* name;
    LightingEditTexts texts;
    LightingEdit sender;
    std::optional<std::u16string> message;
    uint32_t colour;
    uint32_t brightness;
    uint32_t speed;
  };
  // Before each case: colour 0x00030201 (red 1, green 2, blue 3), brightness 5, speed 3.
  const Case cases[] = {
      {"all good, green sent", {u"1", u"200", u"3", u"5", u"3"}, LightingEdit::Green,
       std::nullopt, 0x0003C801, 5, 3},
      {"speed 0 refused, speed kept", {u"1", u"2", u"3", u"5", u"0"}, LightingEdit::Speed,
       u"Enter an integer between 1 and 5.", 0x00030201, 5, 3},
      {"empty speed", {u"1", u"2", u"3", u"5", u""}, LightingEdit::Speed, u"Enter an integer.",
       0x00030201, 5, 3},
      {"brightness 11 refused", {u"1", u"2", u"3", u"11", u"3"}, LightingEdit::Brightness,
       u"Enter an integer between 0 and 10.", 0x00030201, 5, 3},
      // The edits before the refused one are read; the sender's value is taken only when read.
      {"empty green, red sent", {u"9", u"", u"3", u"5", u"3"}, LightingEdit::Red,
       u"Enter an integer.", 0x00030209, 5, 3},
      {"empty green, blue sent", {u"9", u"", u"77", u"5", u"3"}, LightingEdit::Blue,
       u"Enter an integer.", 0x00030201, 5, 3},
      {"red 256 refused before speed", {u"256", u"2", u"3", u"5", u"4"}, LightingEdit::Speed,
       u"Enter an integer between 0 and 255.", 0x00030201, 5, 3},
      {"brightness then speed taken", {u"1", u"2", u"3", u"0", u"1"}, LightingEdit::Speed,
       std::nullopt, 0x00030201, 5, 1},
      {"letters are no integer", {u"1", u"x2", u"3", u"5", u"3"}, LightingEdit::Green,
       u"Enter an integer.", 0x00030201, 5, 3},
  };
  for (const Case& c : cases) {
    ProfileRecord record = Defaults();
    record.customColour = 0x00030201;
    record.customColourInUse = 0;
    // The values start as what the record holds, as they would after the page has filled its
    // edits.
    LightingEditValues values = LightingViewOf(record).editValues;
    std::optional<EditRefusal> refusal = TakeEditChange(record, c.texts, kAllTyped, values, c.sender);
    // Turns a refusal into its message, so that one comparison covers both the expected text and
    // the expected absence of any refusal.
    EXPECT_EQ(c.message, refusal ? std::optional<std::u16string>(RefusalMessage(*refusal)) : std::nullopt)
        << c.name;
    EXPECT_EQ(c.colour, record.customColour) << c.name;
    // Only the sender's field is written to the record. In the row where speed is sent, the valid
    // brightness text 0 leaves the brightness at 5.
    EXPECT_EQ(c.brightness, record.lightingBrightness) << c.name;
    EXPECT_EQ(c.speed, record.lightingSpeed) << c.name;
    EXPECT_EQ(0u, record.customColourInUse) << c.name << ": an edit does not change the source";
  }
}

TEST(LightingEdits, OnlyWhatTheUserTypedIsRefused) {
  // A profile loaded with speed 0 and brightness 50: the page filled the edits with them (the
  // brightness edit has held its own text at 10). No edit typed yet.
  ProfileRecord record = Defaults();
  record.customColour = 0x00030201;
  record.lightingBrightness = 50;
  record.lightingSpeed = 0;
  LightingEditValues values = LightingViewOf(record).editValues;
  const LightingEditTexts loaded = {u"1", u"2", u"3", u"10", u"0"};
  const LightingEditsTyped none{};
  EXPECT_EQ(std::nullopt, ReadLightingEdits(loaded, none, values));
  // An edit that was not typed keeps the value passed in, whatever its text says: brightness stays
  // 50 although its text reads 10. Reading the text here would quietly alter a loaded profile.
  EXPECT_EQ((LightingEditValues{1, 2, 3, 50, 0}), values);

  // Red typed: taken, with no word about the speed the user never typed.
  LightingEditTexts texts = loaded;
  texts[0] = u"9";
  // No flag is set, yet red is taken: the sender counts as typed by itself.
  EXPECT_EQ(std::nullopt, TakeEditChange(record, texts, none, values, LightingEdit::Red));
  EXPECT_EQ(0x00030209u, record.customColour);
  EXPECT_EQ(0u, record.lightingSpeed);
  EXPECT_EQ(50u, record.lightingBrightness);

  // The speed typed as 0 is refused as ever; then typing red refuses the typed speed again.
  LightingEditsTyped typed{};
  std::optional<EditRefusal> refusal =
      TakeEditChange(record, texts, typed, values, LightingEdit::Speed);
  // An assertion that ends the test, because the next line dereferences the refusal.
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(u"Enter an integer between 1 and 5.", RefusalMessage(*refusal));
  // The caller keeps these flags. Once speed is marked as typed, its 0 is checked again whichever
  // edit sends the next change.
  typed[4] = true;
  texts[0] = u"8";
  refusal = TakeEditChange(record, texts, typed, values, LightingEdit::Red);
  ASSERT_TRUE(refusal.has_value());
  // The refusal names the edit whose text was bad, not the sender, which was red.
  EXPECT_EQ(LightingEdit::Speed, refusal->edit);
  EXPECT_EQ(0x00030208u, record.customColour);  // read before the speed
}

// Blanks around the number and a leading minus are accepted. Empty text, a lone sign or a trailing
// letter yields nullopt, which is kept apart from a number that is merely out of range.
TEST(LightingEdits, IntegersAreWholeDecimalNumbers) {
  EXPECT_EQ(std::optional<long long>(42), ParseEditInteger(u"42"));
  EXPECT_EQ(std::optional<long long>(7), ParseEditInteger(u" 7 "));
  EXPECT_EQ(std::optional<long long>(-3), ParseEditInteger(u"-3"));
  EXPECT_EQ(std::nullopt, ParseEditInteger(u""));
  EXPECT_EQ(std::nullopt, ParseEditInteger(u"  "));
  EXPECT_EQ(std::nullopt, ParseEditInteger(u"12a"));
  EXPECT_EQ(std::nullopt, ParseEditInteger(u"-"));
  // Far too many digits stays a number far out of every range instead of wrapping around.
  ASSERT_TRUE(ParseEditInteger(u"99999999999999999999").has_value());
  // Twenty digits exceed what a long long can hold, so only the size of the result is checked, not
  // its exact value. Being above 255 is enough for the range check to refuse it.
  EXPECT_GT(*ParseEditInteger(u"99999999999999999999"), 255);
}

TEST(LightingModes, PressTheButtonOfTheModeOrLeaveThemForOtherModes) {
  // Pairs of mode and button position. The last two buttons are not in numeric order: position 2
  // belongs to mode 4 and position 3 to mode 3. Modes 0 and 5 have no button and give nullopt.
  const std::pair<uint32_t, std::optional<size_t>> cases[] = {
      {1, 0}, {2, 1}, {4, 2}, {3, 3}, {0, std::nullopt}, {5, std::nullopt}};
  for (auto [mode, button] : cases) {
    ProfileRecord record = Defaults();
    record.lightingMode = mode;
    EXPECT_EQ(button, LightingViewOf(record).pressedModeButton) << mode;
  }
}

TEST(LightingView, DefaultProfileShowsTheCustomRedAndModeFour) {
  LightingView view = LightingViewOf(Defaults());
  EXPECT_TRUE(view.customSourcePressed);
  EXPECT_FALSE(view.presetSourcePressed);
  EXPECT_FALSE(view.pressedSwatch.has_value());
  EXPECT_EQ((LightingEditValues{255, 0, 0, 5, 3}), view.editValues);
  EXPECT_EQ(std::optional<size_t>(2), view.pressedModeButton);  // lower left: colour cycle
}

// ------------------------------------------------------------------------- performance

DpiTicks Ticked(std::initializer_list<size_t> buttons) {  // 1-based, as on the page
  DpiTicks ticks{};
  // Ticked({2, 6}) sets entries 1 and 5, the buttons for 500 and 2000. Buttons must be 1 or
  // higher, since 0 would wrap to a huge index.
  for (size_t b : buttons) ticks[b - 1] = true;
  return ticks;
}

// The eight buttons stand for 250, 500, 1000, 1250, 1500, 2000, 2500 and 3000. A click toggles its
// button unless that would leave none ticked or make a fourth; it then returns false and changes
// nothing. Levels come out in ascending order with unused places set to 0.
TEST(DpiButtons, KeepOneToThreeLevelsInTableOrder) {
  struct Step {
    size_t button;  // 1-based
    bool changes;
    DpiLevels levels;
  };
  struct Case {
    const char* name;
    DpiTicks start;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"500 and 2000, then 250, then 3000", Ticked({2, 6}),
       {{1, true, {250, 500, 2000}}, {8, false, {250, 500, 2000}}}},
      {"only 1000, clicked", Ticked({3}), {{3, false, {1000, 0, 0}}}},
      {"3000 then 250", {}, {{8, true, {3000, 0, 0}}, {1, true, {250, 3000, 0}}}},
      {"untick from three", Ticked({2, 3, 6}),
       {{3, true, {500, 2000, 0}}, {2, true, {2000, 0, 0}}, {6, false, {2000, 0, 0}}}},
      {"nothing ticked, first click ticks", {}, {{5, true, {1500, 0, 0}}}},
  };
  for (const Case& c : cases) {
    // One copy per row, so the steps of a row build on each other: after unticking 1000 and then
    // 500, 2000 is the last level left and its click is refused.
    DpiTicks ticks = c.start;
    for (const Step& s : c.steps) {
      EXPECT_EQ(s.changes, ClickDpiButton(ticks, s.button - 1)) << c.name << ", button " << s.button;
      EXPECT_EQ(s.levels, LevelsFromTicks(ticks)) << c.name << ", button " << s.button;
    }
  }
}

TEST(DpiButtons, ShowTheLevelsThatMatchTheTable) {
  struct Case {
    DpiLevels levels;
    DpiTicks ticks;
  };
  // A 0 marks an unused place and ticks nothing. A repeated level ticks its button once, so 1250,
  // 1250, 2500 gives just buttons 4 and 7.
  const Case cases[] = {
      {{500, 1000, 2000}, Ticked({2, 3, 6})},
      {{3000, 250, 0}, Ticked({1, 8})},  // any order in the file
      {{0, 0, 0}, {}},
      {{777, 2001, 0}, {}},  // values outside the table tick nothing
      {{1250, 1250, 2500}, Ticked({4, 7})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.ticks, TicksFromLevels(c.levels)) << c.levels[0] << " " << c.levels[1] << " " << c.levels[2];
  }
  // Rebuilt after any command, a file's order becomes table order.
  EXPECT_EQ((DpiLevels{250, 3000, 0}), LevelsFromTicks(TicksFromLevels({3000, 250, 0})));
}

TEST(RateButtons, ShowTheCodeAndSetTheirOwn) {
  // Pairs of rate code and zero-based button. Codes without a button of their own, here 0 and 4,
  // show the third button, the one for code 1.
  const std::pair<uint32_t, size_t> cases[] = {{8, 0}, {2, 1}, {1, 2}, {0, 2}, {4, 2}};
  for (auto [code, button] : cases) EXPECT_EQ(button, RateButtonOfCode(code)) << code;
  EXPECT_EQ((std::array<uint32_t, 3>{8, 2, 1}), kRateButtonCodes);
}

TEST(PerformanceView, DefaultProfileTicksTwoThreeSixAndRateThree) {
  PerformanceView view = PerformanceViewOf(Defaults());
  EXPECT_EQ(Ticked({2, 3, 6}), view.ticks);
  EXPECT_EQ(2u, view.rateButton);  // the third rate button
  EXPECT_FALSE(view.precisionTicked);
  EXPECT_EQ(10u, view.sliderPosition);

  // Values that differ from the defaults show that the view follows the record. The pointer speed
  // is the slider position unchanged, and code 8 selects the first rate button.
  ProfileRecord record = Defaults();
  record.enhancePointerPrecision = 1;
  record.pointerSpeed = 17;
  record.reportRate = 8;
  view = PerformanceViewOf(record);
  EXPECT_TRUE(view.precisionTicked);
  EXPECT_EQ(17u, view.sliderPosition);
  EXPECT_EQ(0u, view.rateButton);
}

}  // namespace
}  // namespace t7
