/*
 * Turns what the user does on the lighting page into changes of a ProfileRecord, and a record back
 * into what the page shows. Commands, slider moves and strip picks write the record directly;
 * typed text passes through ParseEditInteger and ReadLightingEdits before TakeEditChange stores
 * the sender's value. LightingViewOf is the way back and works from the record alone. Nothing is
 * kept here between calls: the caller holds the edit values and the typed flags and passes them in
 * each time.
 */
#include "pages/lighting_rules.h"

#include <climits>

namespace t7 {

namespace {

int Shift(ColourChannel channel) {
  switch (channel) {
    case ColourChannel::Red: return 0;
    case ColourChannel::Green: return 8;
    case ColourChannel::Blue: return 16;
  }
  return 0;
}

std::u16string Decimal(int value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

uint8_t ColourByte(uint32_t colour, ColourChannel channel) {
  return static_cast<uint8_t>(colour >> Shift(channel));
}

// Masking `value` first keeps a position above 255 from spilling into the next channel. Colour
// 0x112233 with green 0xAB: clearing 0x00FF00 leaves 0x110033, and putting in 0xAB00 gives
// 0x11AB33.
uint32_t ReplaceColourByte(uint32_t colour, ColourChannel channel, uint32_t value) {
  int shift = Shift(channel);
  return (colour & ~(0xFFu << shift)) | ((value & 0xFFu) << shift);
}

// Comparing before adding also pulls a value already too high back to the limit: 14 with a highest
// of 10 becomes 10.
uint32_t StepUp(uint32_t value, uint32_t highest) { return value < highest ? value + 1 : highest; }
// The test comes before the subtraction, so 0 with a lowest of 0 stays 0 instead of wrapping to
// the largest unsigned value.
uint32_t StepDown(uint32_t value, uint32_t lowest) { return value > lowest ? value - 1 : lowest; }

NumberRange EditOwnRange(LightingEdit edit) {
  switch (edit) {
    case LightingEdit::Brightness: return {0, 10};
    case LightingEdit::Speed: return {0, 5};
    default: return {0, 255};
  }
}

// Only speed differs from the edit's own range: a typed 0 lies within 0 to 5 there but is refused
// here, where 1 is the lowest.
NumberRange EditAcceptedRange(LightingEdit edit) {
  if (edit == LightingEdit::Speed) return {static_cast<int>(kLightSpeedLowest), static_cast<int>(kLightSpeedHighest)};
  return EditOwnRange(edit);
}

// Goes through the text once: spaces, one sign, digits, spaces, and then the end must be reached.
// " -12 " gives -12, while "12a", "1 2" and a lone "-" give nothing.
std::optional<long long> ParseEditInteger(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  size_t digitsStart = i;
  constexpr long long kCeiling = 1LL << 40;  // far beyond any range; stops overflow
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    // Past the ceiling further digits are still consumed but no longer added, so an overlong
    // number counts as an integer and is refused for its range, not as text.
    if (value < kCeiling) value = value * 10 + (text[i] - u'0');
  }
  if (i == digitsStart) return std::nullopt;
  while (i < text.size() && IsSpace(text[i])) ++i;
  if (i != text.size()) return std::nullopt;
  return negative ? -value : value;
}

std::optional<EditRefusal> ReadLightingEdits(const LightingEditTexts& texts,
                                             const LightingEditsTyped& typed,
                                             LightingEditValues& values) {
  for (size_t i = 0; i < kLightingEditCount; ++i) {
    if (!typed[i]) continue;
    auto edit = static_cast<LightingEdit>(i);
    NumberRange range = EditAcceptedRange(edit);
    std::optional<long long> number = ParseEditInteger(texts[i]);
    if (!number) return EditRefusal{edit, true, range};
    // The comparison is made in long long, before the cast below, so a huge number cannot be cut
    // down to an int that happens to fit.
    if (*number < range.lowest || *number > range.highest) return EditRefusal{edit, false, range};
    values[i] = static_cast<int>(*number);
  }
  return std::nullopt;
}

std::u16string RefusalMessage(const EditRefusal& refusal) {
  if (refusal.notAnInteger) return u"Enter an integer.";
  return u"Enter an integer between " + Decimal(refusal.range.lowest) + u" and " +
         Decimal(refusal.range.highest) + u".";
}

// An index past the table changes nothing. Otherwise colour and index are written together so that
// they agree; the custom colour is kept for a later switch back.
void ChooseSwatch(ProfileRecord& record, size_t swatch) {
  if (swatch >= kSwatchCount) return;
  record.presetColour = kPresetSwatches[swatch];
  record.presetIndex = static_cast<uint32_t>(swatch);
  record.customColourInUse = 0;
}

void UseCustomColour(ProfileRecord& record, bool custom) { record.customColourInUse = custom ? 1 : 0; }

void StepBrightness(ProfileRecord& record, bool up) {
  record.lightingBrightness = up ? StepUp(record.lightingBrightness, kBrightnessHighest)
                                 : StepDown(record.lightingBrightness, kBrightnessLowest);
}

void StepLightingSpeed(ProfileRecord& record, bool up) {
  record.lightingSpeed = up ? StepUp(record.lightingSpeed, kLightSpeedHighest)
                            : StepDown(record.lightingSpeed, kLightSpeedLowest);
}

void MoveColourSlider(ProfileRecord& record, ColourChannel channel, uint32_t position) {
  record.customColour = ReplaceColourByte(record.customColour, channel, position);
  record.customColourInUse = 1;
}

void PickStripColour(ProfileRecord& record, uint32_t pixel) {
  record.customColour = pixel & 0xFFFFFFu;
  record.customColourInUse = 1;
}

std::optional<EditRefusal> TakeEditChange(ProfileRecord& record, const LightingEditTexts& texts,
                                          LightingEditsTyped typed, LightingEditValues& values,
                                          LightingEdit sender) {
  // `typed` is a copy, so marking the sender here leaves the caller's flags as they were.
  typed[static_cast<size_t>(sender)] = true;
  std::optional<EditRefusal> refusal = ReadLightingEdits(texts, typed, values);
  // Taken even after a refusal, when the slot still holds its earlier value. With speed at 3 and 9
  // typed, the reading stops, the slot stays 3 and the record gets 3. A refusal of an earlier edit
  // has the same effect on a valid sender, because the reading never reaches it.
  auto value = static_cast<uint32_t>(values[static_cast<size_t>(sender)]);
  switch (sender) {
    case LightingEdit::Red:
      record.customColour = ReplaceColourByte(record.customColour, ColourChannel::Red, value);
      break;
    case LightingEdit::Green:
      record.customColour = ReplaceColourByte(record.customColour, ColourChannel::Green, value);
      break;
    case LightingEdit::Blue:
      record.customColour = ReplaceColourByte(record.customColour, ColourChannel::Blue, value);
      break;
    case LightingEdit::Brightness: record.lightingBrightness = value; break;
    case LightingEdit::Speed: record.lightingSpeed = value; break;
  }
  return refusal;
}

LightingView LightingViewOf(const ProfileRecord& record) {
  LightingView view;
  if (record.customColourInUse == 0) {
    view.presetSourcePressed = true;
    // An index outside the table leaves no swatch pressed.
    if (record.presetIndex < kSwatchCount) view.pressedSwatch = record.presetIndex;
  } else {
    view.customSourcePressed = true;
  }
  view.red = ColourByte(record.customColour, ColourChannel::Red);
  view.green = ColourByte(record.customColour, ColourChannel::Green);
  view.blue = ColourByte(record.customColour, ColourChannel::Blue);
  // Stored values are unsigned and may exceed INT_MAX; capping them keeps the edit from showing a
  // negative number.
  auto asEditValue = [](uint32_t v) { return v > INT_MAX ? INT_MAX : static_cast<int>(v); };
  view.editValues = {view.red, view.green, view.blue, asEditValue(record.lightingBrightness),
                     asEditValue(record.lightingSpeed)};
  // Searches by mode, since the buttons are not in numeric order: mode 4 is found at place 2 and
  // mode 3 at place 3. An unlisted mode leaves the result empty.
  for (size_t i = 0; i < kModeButtonModes.size(); ++i) {
    if (kModeButtonModes[i] == record.lightingMode) view.pressedModeButton = i;
  }
  return view;
}

}  // namespace t7
