/*
 * Works out which parts of the screen the overlay marks touch. OverlayMarkAreas picks either the
 * two cross lines or the frame with its optional label. Both go through AddCut, which trims them
 * to the screen, so the result holds no empty rectangle. The rectangles may overlap.
 */
#include "capture/overlay_marks.h"

#include <algorithm>

namespace t7::capture {

namespace {

Rect Inflate(const Rect& r, int32_t by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// Each side is trimmed separately. On a screen 100 wide, a rectangle from -5 to 3 becomes 0 to 3,
// and one from 120 to 130 ends up reversed and is dropped.
void AddCut(std::vector<Rect>& areas, const Rect& r, Size screen) {
  Rect cut{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, screen.cx),
           std::min(r.bottom, screen.cy)};
  if (!cut.IsEmpty()) areas.push_back(cut);
}

// A rectangle outline drawn inside `r` with a pen of width `pen`: its four edges, or the whole
// rectangle when the edges meet.
void AddFrame(std::vector<Rect>& areas, const Rect& r, int32_t pen, Size screen) {
  // A reversed rectangle counts as size zero, so it still yields the small area around its
  // top-left corner.
  int32_t width = std::max(r.Width(), 0), height = std::max(r.Height(), 0);
  // The 2 is the one-pixel margin of two facing edges. With pen 3, a width of 8 leaves no gap
  // between the grown edges, while 9 leaves one pixel.
  if (width <= 2 * pen + 2 || height <= 2 * pen + 2) {
    AddCut(areas, Inflate({r.left, r.top, r.left + width, r.top + height}, 1), screen);
    return;
  }
  AddCut(areas, Inflate({r.left, r.top, r.right, r.top + pen}, 1), screen);
  AddCut(areas, Inflate({r.left, r.bottom - pen, r.right, r.bottom}, 1), screen);
  AddCut(areas, Inflate({r.left, r.top + pen, r.left + pen, r.bottom - pen}, 1), screen);
  AddCut(areas, Inflate({r.right - pen, r.top + pen, r.right, r.bottom - pen}, 1), screen);
}

}  // namespace

std::vector<Rect> OverlayMarkAreas(const OverlayScene& scene, const MarkMetrics& metrics) {
  std::vector<Rect> areas;
  const Size screen = scene.screen;
  if (scene.kind == CaptureKind::Region && !scene.anchored) {
    const Point p = scene.pointer;
    const int32_t t = metrics.crossLine;
    AddCut(areas, {-1, p.y - 1, screen.cx + 1, p.y + t + 1}, screen);
    AddCut(areas, {p.x - 1, -1, p.x + t + 1, screen.cy + 1}, screen);
    return areas;
  }
  const bool region = scene.kind == CaptureKind::Region;
  const int32_t pen = region ? metrics.regionFramePen : metrics.windowFramePen;
  const bool text = region ? metrics.regionFrameText : metrics.windowFrameText;
  const Rect frame = ClampFrameRect(scene.selection, metrics.fullScreenWidth);
  AddFrame(areas, frame, pen, screen);
  if (text) {
    Point at = SizeTextOrigin(frame, metrics.label);
    AddCut(areas, Inflate({at.x, at.y, at.x + metrics.label.cx, at.y + metrics.label.cy}, 1), screen);
  }
  return areas;
}

Point ClampToScreen(Point p, Size screen) { return ClampToArea(p, {0, 0, screen.cx, screen.cy}); }

Point ClampToArea(Point p, const Rect& area) {
  // std::clamp needs an upper bound not below the lower one. The inner max ensures that for an
  // empty area, where the result is its left or top.
  return {std::clamp(p.x, area.left, std::max(area.right - 1, area.left)),
          std::clamp(p.y, area.top, std::max(area.bottom - 1, area.top))};
}

}  // namespace t7::capture
