// Geometry of the capture overlay, the save bar and the magnifier, in screen pixels. Rectangles
// are left, top, right, bottom with right and bottom exclusive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace t7::capture {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  // Nothing to capture: width or height not positive.
  bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
  bool Contains(Point p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The rectangle spanned by two corners, normalised so that left <= right and top <= bottom.
Rect SpanRect(Point a, Point b);

// Size of the save bar's picture and of its two buttons, in bar coordinates.
inline constexpr Size kSaveBarSize{154, 29};
inline constexpr Rect kSaveButtonRect{5, 6, 72, 24};
inline constexpr Rect kCancelButtonRect{83, 6, 154, 24};

// Where the save bar goes for a window or region selection: below it, above it when that does
// not fit, or inside its top edge when the selection is nearly as tall as the screen.
Point SaveBarPosition(const Rect& selection, int32_t screenHeight);
// Where it goes in the desktop kind: centred near the top.
Point DesktopSaveBarPosition(int32_t screenWidth);

// The frame is drawn clamped to the left, top and right screen edges (not the bottom); the
// capture itself keeps the unclamped rectangle.
Rect ClampFrameRect(const Rect& rect, int32_t fullScreenWidth);

// "WxH" as the size label shows it: one more than the width and height it is given.
std::u16string SizeLabel(int32_t width, int32_t height);
// Top-left of the size label of `rect` for a text of size `text`: above and to the left of a
// small rectangle, centred in any other.
Point SizeTextOrigin(const Rect& rect, Size text);

// The magnifier's window rectangle and the pointer's x decide whether it jumps to the other
// corner: the new top-left, or nothing when it stays.
std::optional<Point> DodgePointer(const Rect& window, int32_t screenWidth, int32_t screenHeight,
                                  int32_t pointerX);

struct MagnifiedLayout {
  Rect source;       // in the frozen screen picture
  Rect destination;  // in the W x H drawing
  std::optional<Rect> verticalBand;    // black, where the destination leaves a column uncovered
  std::optional<Rect> horizontalBand;  // black, where it leaves a row uncovered
  Rect crossRow;     // inverted band through the centre, full width, `zoom` high
  Rect crossColumn;  // inverted band through the centre, full height, `zoom` wide
  Rect coordinateArea;  // the upper-left quarter, where the pointer's coordinates go
};

// What the magnifier draws for the pointer (x, y) at factor `zoom` into a drawing of
// `drawing` size, from a screen of `screen` size.
MagnifiedLayout LayoutMagnified(Size drawing, int32_t zoom, Size screen, Point pointer);

}  // namespace t7::capture
