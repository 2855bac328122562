// The arithmetic of the picture slider and the progress bar: values from points, the thumb's
// place, the filled width. All of it is integer arithmetic, as the controls draw by pixels.
#pragma once

#include <climits>
#include <cstdint>

namespace t7::controls {

struct ThumbPlacement {
  uint32_t value;  // the value the thumb now holds
  int left;        // its left edge in the bar's client coordinates
};

// SetSliderValue: a value outside minimum..maximum (compared unsigned) is taken as the
// minimum; the thumb's left edge divides the free track in proportion, unsigned.
ThumbPlacement PlaceSliderThumb(uint32_t value, uint32_t minimum, uint32_t maximum,
                                int trackLeft, int trackRight, int thumbWidth);

// A click at owner x on the bar: the value at that point of the track, clamped to the range.
int SliderValueAtPoint(int x, int trackLeft, int trackRight, int minimum, int maximum);

// A drag: the thumb's new left edge, held within the track.
int DraggedThumbLeft(int thumbLeft, int deltaX, int trackLeft, int trackRight, int thumbWidth);
// The value of a thumb whose left edge is at `thumbLeft`, clamped to the range.
int SliderValueOfThumb(int thumbLeft, int trackLeft, int trackRight, int thumbWidth, int minimum,
                       int maximum);
// With "keep inside the allowed range", a move further out of it is ignored.
bool IgnoreDragMove(bool keepInside, int currentValue, int allowedLow, int allowedHigh,
                    int deltaX);
// The value the thumb shows for a dragged value: the crossed bound of the allowed range.
int HoldInAllowedRange(int value, int allowedLow, int allowedHigh);
// The value kept on release, from the thumb's left edge over the value rectangle.
int SliderReleaseValue(int thumbLeft, int valueLeft, int valueRight, int minimum, int maximum);

// Width of the filled part of a progress bar between left and right.
int ProgressFillWidth(int position, int minimum, int maximum, int left, int right);
// The position under owner x (not left of `left`), clamped to the range.
int ProgressValueAtPoint(int x, int left, int right, int minimum, int maximum);

// The progress window's bar takes the value when it lies in 0..100, else 0.
inline constexpr int kProgressWindowMaximum = 100;
int ProgressWindowPosition(int requested);

// Clamps `value` to the range, the minimum winning over an empty range.
inline int ClampToRange(int value, int minimum, int maximum) {
  if (value > maximum) value = maximum;
  if (value < minimum) value = minimum;
  return value;
}

}  // namespace t7::controls
