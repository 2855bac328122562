/*
 * Converts between values and pixel positions in both directions, keeping no state. Apart from the
 * unsigned thumb placement, proportions are computed in 64 bits, and division drops the fraction.
 * Results are clamped after the division, so points outside the track are valid input.
 */
#include "controls/value_bar_math.h"

#include <algorithm>

namespace t7::controls {

namespace {

// a * b / c in 64 bits; an empty span (c == 0) gives 0 instead of a division fault.
int64_t Scale(int64_t a, int64_t b, int64_t c) { return c == 0 ? 0 : a * b / c; }

}  // namespace

ThumbPlacement PlaceSliderThumb(uint32_t value, uint32_t minimum, uint32_t maximum,
                                int trackLeft, int trackRight, int thumbWidth) {
  if (value < minimum || value > maximum) value = minimum;
  // Unsigned 32-bit arithmetic: the thumb must not be wider than the track, and the product below
  // must fit 32 bits. Value 5 of 1..10 on a track 0..200 with a thumb of 20 gives 180 * 4 / 9 =
  // 80.
  uint32_t freeTrack = static_cast<uint32_t>(trackRight - trackLeft - thumbWidth);
  uint32_t span = maximum - minimum;
  uint32_t offset = span == 0 ? 0 : freeTrack * (value - minimum) / span;
  return {value, static_cast<int>(offset + static_cast<uint32_t>(trackLeft))};
}

int SliderValueAtPoint(int x, int trackLeft, int trackRight, int minimum, int maximum) {
  int64_t value = minimum + Scale(x - trackLeft, maximum - minimum, trackRight - trackLeft);
  // std::clamp needs an upper bound not below the lower one; the inner max ensures that for a
  // reversed range.
  return static_cast<int>(std::clamp<int64_t>(value, minimum, std::max(minimum, maximum)));
}

int DraggedThumbLeft(int thumbLeft, int deltaX, int trackLeft, int trackRight, int thumbWidth) {
  int left = thumbLeft + deltaX;
  // The left limit is applied last, so it wins when the thumb is wider than the track.
  left = std::min(left, trackRight - thumbWidth);
  return std::max(left, trackLeft);
}

int SliderValueOfThumb(int thumbLeft, int trackLeft, int trackRight, int thumbWidth, int minimum,
                       int maximum) {
  // Dividing by the free track lets the thumb's right stop reach the maximum. Dropped fractions
  // can lose a step against PlaceSliderThumb: with 100 free pixels and range 0..3, value 1 is
  // placed at 33 and reads back as 33 * 3 / 100 = 0.
  int64_t value =
      minimum + Scale(thumbLeft - trackLeft, maximum - minimum, trackRight - thumbWidth - trackLeft);
  return static_cast<int>(std::clamp<int64_t>(value, minimum, std::max(minimum, maximum)));
}

bool IgnoreDragMove(bool keepInside, int currentValue, int allowedLow, int allowedHigh,
                    int deltaX) {
  if (!keepInside) return false;
  // Only moves further outward are dropped; at the upper bound a drag to the left still passes.
  return (currentValue >= allowedHigh && deltaX > 0) || (allowedLow >= currentValue && deltaX < 0);
}

int HoldInAllowedRange(int value, int allowedLow, int allowedHigh) {
  if (value > allowedHigh) return allowedHigh;
  if (value < allowedLow) return allowedLow;
  return value;
}

int SliderReleaseValue(int thumbLeft, int valueLeft, int valueRight, int minimum, int maximum) {
  // No thumb width is subtracted here, so valueRight must be the left edge at which the maximum is
  // reached.
  int64_t value = minimum + Scale(thumbLeft - valueLeft, maximum - minimum, valueRight - valueLeft);
  return static_cast<int>(std::clamp<int64_t>(value, minimum, std::max(minimum, maximum)));
}

int ProgressFillWidth(int position, int minimum, int maximum, int left, int right) {
  // Position 40 of 0..100 between 35 and 295 fills 40 * 260 / 100 = 104 pixels.
  int64_t width = Scale(position - minimum, right - left, maximum - minimum);
  return static_cast<int>(std::clamp<int64_t>(width, 0, std::max(0, right - left)));
}

int ProgressValueAtPoint(int x, int left, int right, int minimum, int maximum) {
  x = std::max(x, left);
  int64_t value = minimum + Scale(maximum - minimum, x - left, right - left);
  return static_cast<int>(std::clamp<int64_t>(value, minimum, std::max(minimum, maximum)));
}

int ProgressWindowPosition(int requested) {
  return requested >= 0 && requested <= kProgressWindowMaximum ? requested : 0;
}

}  // namespace t7::controls
