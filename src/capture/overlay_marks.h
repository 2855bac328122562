// What the capture overlay draws over the frozen screen in each state, as areas of the screen,
// so that a change of state repaints only the areas of the marks it takes away and adds.
#pragma once

#include <vector>

#include "capture/capture_geometry.h"

namespace t7::capture {

enum class CaptureKind : int { Desktop = 0, Window = 1, Region = 2 };

// What one repaint of the overlay shows.
struct OverlayScene {
  CaptureKind kind = CaptureKind::Region;
  Size screen;
  Rect selection;
  bool anchored = false;  // region kind: the frame instead of the cross lines
  Point pointer;
  int32_t dpi = 96;  // of the monitor the frame or the cross lines are on
  friend bool operator==(const OverlayScene&, const OverlayScene&) = default;
};

// The measures the marks are drawn with, in pixels.
struct MarkMetrics {
  int32_t windowFramePen = 3;  // desktop and window kinds
  int32_t regionFramePen = 1;
  bool windowFrameText = true;
  bool regionFrameText = true;
  int32_t fullScreenWidth = 0;  // the frame is clamped to it on the right
  Size label;                   // extent of the size label of the scene's frame
  int32_t crossLine = 1;        // thickness of the cross lines
};

// The frame (and its size label) or the cross lines of `scene`, as rectangles that cover every
// pixel they touch with a margin of one pixel, cut to the screen; empty ones are left out.
std::vector<Rect> OverlayMarkAreas(const OverlayScene& scene, const MarkMetrics& metrics);

// Keeps the pointer on the screen: each coordinate in 0 .. size - 1.
Point ClampToScreen(Point p, Size screen);
// Keeps the pointer inside `area` (the virtual screen): left .. right - 1, top .. bottom - 1.
Point ClampToArea(Point p, const Rect& area);

}  // namespace t7::capture
