// Geometry of the capture overlay, the save bar and the magnifier, in screen pixels. Rectangles
// are left, top, right, bottom with right and bottom exclusive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// A measure given in pixels at 96 DPI, at `dpi`: rounded to the nearest pixel, halves away
// from zero, so 96 DPI keeps every measure as it is.
int32_t ScaleForDpi(int32_t pixels96, int32_t dpi);
Size ScaleForDpi(Size pixels96, int32_t dpi);
Rect ScaleForDpi(const Rect& pixels96, int32_t dpi);

// One monitor: its area and work area in screen coordinates and the DPI of its pixels.
struct Monitor {
  Rect area;
  Rect workArea;
  int32_t dpi = 96;
  friend bool operator==(const Monitor&, const Monitor&) = default;
};

// The monitors and the virtual screen that holds them all.
struct ScreenLayout {
  Rect virtualScreen;
  std::vector<Monitor> monitors;  // the primary first; never empty once made by MakeLayout
  int32_t fullScreenWidth = 0;    // the primary's full-screen width, which frames are clamped to

  bool Several() const { return monitors.size() > 1; }
  // The monitor holding the point, or the one nearest to it.
  const Monitor& MonitorAt(Point p) const;
  // The monitor holding the largest part of the rectangle; for an empty one, that of its
  // top-left corner.
  const Monitor& MonitorOf(const Rect& r) const;
  // The right edge frames are clamped to, in the coordinates of the virtual screen's picture:
  // the full-screen width on one monitor, the whole virtual screen on several.
  int32_t FrameClampWidth() const;
  // Screen coordinates to those of the picture of the virtual screen (its top-left is 0, 0).
  Point ToPicture(Point p) const { return {p.x - virtualScreen.left, p.y - virtualScreen.top}; }
  Rect ToPicture(const Rect& r) const;
};

// A layout of the given monitors (the primary first); without any, one monitor that covers
// the virtual screen at `fallbackDpi`.
ScreenLayout MakeLayout(const Rect& virtualScreen, std::vector<Monitor> monitors,
                        int32_t fullScreenWidth, int32_t fallbackDpi);

// Moves a box of `size` at `at` so that it lies inside `area` (its top-left edge wins when the
// box is larger).
Point KeepInside(Point at, Size size, const Rect& area);

// Size of the save bar's picture and of its two buttons, in bar coordinates, at 96 DPI.
inline constexpr Size kSaveBarSize{154, 29};
inline constexpr Rect kSaveButtonRect{5, 6, 72, 24};
inline constexpr Rect kCancelButtonRect{83, 6, 154, 24};
inline constexpr int32_t kSaveButtonFontHeight = 14;

// Where the save bar goes for a window or region selection: below it, above it when that does
// not fit, or inside its top edge when the selection is nearly as tall as the monitor. The
// monitor is the one that holds the most of the selection, the gaps are at its DPI, and with
// several monitors the bar is kept inside that one's work area.
Point SaveBarPosition(const Rect& selection, const ScreenLayout& layout);
// Where it goes in the desktop kind: centred near the top of the pointer's monitor.
Point DesktopSaveBarPosition(const ScreenLayout& layout, Point pointer);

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
// The same between the corners of `area` (a monitor's area, or its work area), with the
// pointer's x `margin` pixels away; a window that is not on `area` at all (left behind on
// another monitor) goes to the corner of `area` away from the pointer.
std::optional<Point> DodgePointer(const Rect& window, const Rect& area, int32_t pointerX,
                                  int32_t margin);

// The magnifier at `dpi`: its client size, the zoom picture's place in it, the factor of
// enlargement and how near the pointer may come before it jumps.
inline constexpr Size kMagnifierClientSize{205, 201};  // 137 x 124 dialog units, 8-point font
inline constexpr Rect kZoomControlRect{1, 1, 203, 199};
inline constexpr int32_t kMagnifierZoom = 3;
inline constexpr int32_t kMagnifierDodgeMargin = 15;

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
