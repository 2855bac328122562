// The rules of the lighting page that need no window: the preset swatches, what each command,
// slider, edit and the colour strip write into the active profile, how the five edits are read
// and checked, and what the page shows for a profile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/profile_record.h"

namespace t7 {

inline constexpr size_t kSwatchCount = 26;

// The colour value (0x00BBGGRR) each preset swatch stores, by swatch index.
inline constexpr std::array<uint32_t, kSwatchCount> kPresetSwatches = {
    0x7E05FA, 0x0012FA, 0x0179F8, 0x00EDF9, 0x09F0C1, 0x00F927, 0x2AA418, 0x93E713, 0xDFE90D,
    0xFAC101, 0xFA8E05, 0xF96F00, 0xF80024, 0xE3185A, 0xE21B7F, 0xE218C1, 0x54FAE6, 0x30B900,
    0x7D63FA, 0x233BC4, 0x1603DE, 0xAD7A17, 0x12B900, 0xC05A4A, 0xEE4E6F, 0xB95401};

inline constexpr uint32_t kBrightnessLowest = 0;
inline constexpr uint32_t kBrightnessHighest = 10;
inline constexpr uint32_t kLightSpeedLowest = 1;
inline constexpr uint32_t kLightSpeedHighest = 5;

enum class ColourChannel { Red, Green, Blue };  // bits 0..7, 8..15, 16..23

uint8_t ColourByte(uint32_t colour, ColourChannel channel);
// The colour with the channel's byte replaced by the low byte of `value`.
uint32_t ReplaceColourByte(uint32_t colour, ColourChannel channel, uint32_t value);

// One step up (held at `highest`) or down (held at `lowest`).
uint32_t StepUp(uint32_t value, uint32_t highest);
uint32_t StepDown(uint32_t value, uint32_t lowest);

// The five edits of the page, in the order the page reads them.
enum class LightingEdit { Red, Green, Blue, Brightness, Speed };
inline constexpr size_t kLightingEditCount = 5;
using LightingEditTexts = std::array<std::u16string, kLightingEditCount>;
using LightingEditValues = std::array<int, kLightingEditCount>;

struct NumberRange {
  int lowest;
  int highest;
  bool operator==(const NumberRange&) const = default;
};

// The range an edit holds its typed number in by itself (speed admits 0 there) and the range
// the page accepts when it reads the edit.
NumberRange EditOwnRange(LightingEdit edit);
NumberRange EditAcceptedRange(LightingEdit edit);

// A text read as a whole decimal integer (spaces around it and a sign allowed); nothing when
// the text holds no integer, as an empty edit does.
std::optional<long long> ParseEditInteger(std::u16string_view text);

// Why reading the edits stopped: the edit, and either no integer or one outside `range`.
struct EditRefusal {
  LightingEdit edit;
  bool notAnInteger;
  NumberRange range;
  bool operator==(const EditRefusal&) const = default;
};

// Which edits hold text the user typed since the page last filled them from the profile.
using LightingEditsTyped = std::array<bool, kLightingEditCount>;

// Reads the typed edits' texts into `values` in edit order; stops at the first typed edit
// that holds no integer or one outside its accepted range, leaving that edit's value and the
// later ones untouched. An edit that shows what the page filled in keeps its value unread:
// a value loaded from a profile is never refused, only what the user typed.
std::optional<EditRefusal> ReadLightingEdits(const LightingEditTexts& texts,
                                             const LightingEditsTyped& typed,
                                             LightingEditValues& values);

// The message shown for a refusal: "Enter an integer." or "Enter an integer between %1 and
// %2." with the range's two numbers in place.
std::u16string RefusalMessage(const EditRefusal& refusal);

// What the commands of the page do to the profile.
void ChooseSwatch(ProfileRecord& record, size_t swatch);
void UseCustomColour(ProfileRecord& record, bool custom);  // the source buttons, the colour button
void StepBrightness(ProfileRecord& record, bool up);
void StepLightingSpeed(ProfileRecord& record, bool up);
// A slider moved to `position`: its byte of the custom colour, and the custom colour in use.
void MoveColourSlider(ProfileRecord& record, ColourChannel channel, uint32_t position);
// The colour strip's pixel under the pointer becomes the custom colour, in use.
void PickStripColour(ProfileRecord& record, uint32_t pixel);

// The user changed the edit `sender`: the five edits are read (see ReadLightingEdits, the
// sender counting as typed); then the sender's value is taken into the profile (a colour byte
// leaves the colour source as it is). Returns the refusal when the reading stopped.
std::optional<EditRefusal> TakeEditChange(ProfileRecord& record, const LightingEditTexts& texts,
                                          LightingEditsTyped typed, LightingEditValues& values,
                                          LightingEdit sender);

// The mode the buttons at the page's layout places stand for (upper left, upper right, lower
// left, lower right).
inline constexpr std::array<uint32_t, 4> kModeButtonModes = {1, 2, 4, 3};

// What the page shows for a profile.
struct LightingView {
  bool presetSourcePressed = false;
  bool customSourcePressed = false;
  std::optional<size_t> pressedSwatch;  // only with the preset colour in use
  uint8_t red = 0, green = 0, blue = 0;  // the custom colour: colour button, sliders, edits
  LightingEditValues editValues{};
  std::optional<size_t> pressedModeButton;  // nothing: the mode buttons stay as they are
  bool operator==(const LightingView&) const = default;
};
LightingView LightingViewOf(const ProfileRecord& record);

}  // namespace t7
