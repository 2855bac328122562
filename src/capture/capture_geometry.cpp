/*
 * Computes positions and rectangles for the save bar, frame, size label and magnifier of a screen
 * capture, without drawing or moving anything. MakeLayout ensures at least one monitor, which
 * MonitorAt relies on and MonitorOf falls back to. The save bar functions choose a monitor through
 * these two, then take its DPI and work area. For the magnifier, DodgePointer decides where the
 * window goes and LayoutMagnified what it shows.
 */
#include "capture/capture_geometry.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/dpi_scale.h"

namespace t7::capture {

// The t7:: qualifier is needed: without it the name would resolve to this function, which would
// call itself without end.
int32_t ScaleForDpi(int32_t v, int32_t dpi) { return t7::ScaleForDpi(v, dpi); }

Size ScaleForDpi(Size s, int32_t dpi) { return ScaleSizeForDpi(s, dpi); }

Rect ScaleForDpi(const Rect& r, int32_t dpi) { return ScaleRectForDpi(r, dpi); }

namespace {

// Distance along one axis from v to the span [low, high).
int64_t Outside(int32_t v, int32_t low, int32_t high) {
  if (v < low) return static_cast<int64_t>(low) - v;
  // high is exclusive, so the nearest pixel inside is high - 1: for the span [0, 100), v = 100 is
  // at distance 1.
  if (v >= high) return static_cast<int64_t>(v) - high + 1;
  return 0;
}

int64_t OverlapArea(const Rect& a, const Rect& b) {
  const int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Both sides are tested before multiplying, because rectangles apart on both axes give two
  // negative sides and so a positive product.
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

const Monitor& ScreenLayout::MonitorAt(Point p) const {
  const Monitor* best = &monitors.front();
  int64_t bestDistance = -1;
  for (const Monitor& m : monitors) {
    const int64_t dx = Outside(p.x, m.area.left, m.area.right);
    const int64_t dy = Outside(p.y, m.area.top, m.area.bottom);
    const int64_t distance = dx * dx + dy * dy;
    // Squared distances are enough for comparing. A negative bestDistance means none measured yet,
    // and on a tie the earlier monitor stays.
    if (bestDistance < 0 || distance < bestDistance) {
      best = &m;
      bestDistance = distance;
    }
  }
  return *best;
}

const Monitor& ScreenLayout::MonitorOf(const Rect& r) const {
  const Monitor* best = nullptr;
  int64_t bestArea = 0;
  for (const Monitor& m : monitors) {
    const int64_t area = OverlapArea(r, m.area);
    if (area > bestArea) {
      best = &m;
      bestArea = area;
    }
  }
  return best ? *best : MonitorAt({r.left, r.top});
}

int32_t ScreenLayout::FrameClampWidth() const {
  return Several() ? virtualScreen.Width() : fullScreenWidth - virtualScreen.left;
}

Rect ScreenLayout::ToPicture(const Rect& r) const {
  const Point a = ToPicture(Point{r.left, r.top}), b = ToPicture(Point{r.right, r.bottom});
  return {a.x, a.y, b.x, b.y};
}

ScreenLayout MakeLayout(const Rect& virtualScreen, std::vector<Monitor> monitors,
                        int32_t fullScreenWidth, int32_t fallbackDpi) {
  ScreenLayout layout{virtualScreen, std::move(monitors), fullScreenWidth};
  if (layout.monitors.empty()) layout.monitors.push_back({virtualScreen, virtualScreen, fallbackDpi});
  return layout;
}

Point KeepInside(Point at, Size size, const Rect& area) {
  at.x = std::max(std::min(at.x, area.right - size.cx), area.left);
  at.y = std::max(std::min(at.y, area.bottom - size.cy), area.top);
  return at;
}

Rect SpanRect(Point a, Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Point SaveBarPosition(const Rect& s, const ScreenLayout& layout) {
  const Monitor& m = layout.MonitorOf(s);
  auto px = [&](int32_t v) { return ScaleForDpi(v, m.dpi); };
  const Size bar = ScaleForDpi(kSaveBarSize, m.dpi);
  const int32_t height = m.area.Height();
  Point at;
  // The 60 is 30 for the bar and its gap below plus 30 above. Past this test, a selection too low
  // for the bar beneath it has room above: at 96 DPI on a 1080 high monitor, one from 100 to 1060
  // puts the bar at 70.
  if (s.Height() + px(60) > height) {
    at = {s.left + (s.Width() - bar.cx) / 2, s.top + px(2)};
  } else if (s.bottom - m.area.top + px(30) > height) {
    at = {s.left, s.top - px(30)};
  } else {
    at = {s.left, s.bottom + px(2)};
  }
  return layout.Several() ? KeepInside(at, bar, m.workArea) : at;
}

Point DesktopSaveBarPosition(const ScreenLayout& layout, Point pointer) {
  const Monitor& m = layout.MonitorAt(pointer);
  const Point at{m.area.left + (m.area.Width() - ScaleForDpi(148, m.dpi)) / 2,
                 m.area.top + ScaleForDpi(2, m.dpi)};
  return layout.Several() ? KeepInside(at, ScaleForDpi(kSaveBarSize, m.dpi), m.workArea) : at;
}

Rect ClampFrameRect(const Rect& rect, int32_t fullScreenWidth) {
  Rect r = rect;
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.right > fullScreenWidth) r.right = fullScreenWidth;
  return r;
}

std::u16string SizeLabel(int32_t width, int32_t height) {
  std::string text = std::to_string(width + 1) + "x" + std::to_string(height + 1);
  return std::u16string(text.begin(), text.end());
}

Point SizeTextOrigin(const Rect& r, Size text) {
  int32_t w = r.right - r.left;
  int32_t h = r.bottom - r.top;
  // Both sides must be under three times the text for the outside position. abs turns a negative
  // coordinate positive: left 10 with a text 40 wide gives x 30, not -30.
  if (w < 3 * text.cx && h < 3 * text.cy) return {std::abs(r.left - text.cx), std::abs(r.top - text.cy)};
  return {std::abs(r.left + r.right - text.cx) / 2, std::abs(r.top + r.bottom - text.cy) / 2};
}

std::optional<Point> DodgePointer(const Rect& window, int32_t screenWidth, int32_t screenHeight,
                                  int32_t pointerX) {
  return DodgePointer(window, {0, 0, screenWidth, screenHeight}, pointerX, kMagnifierDodgeMargin);
}

std::optional<Point> DodgePointer(const Rect& w, const Rect& area, int32_t pointerX,
                                  int32_t margin) {
  const Point topLeft{area.left, area.top};
  const Point bottomRight{area.right - w.Width(), area.bottom - w.Height()};
  if (!area.Contains({w.left, w.top})) {
    return pointerX < area.left + w.Width() + margin ? bottomRight : topLeft;
  }
  // Only the pointer's x counts: a window 205 wide in the corner at 0 with margin 15 jumps once
  // the pointer is left of 220.
  if (w.left == area.left && w.top == area.top && pointerX < w.right + margin) return bottomRight;
  if (w.left != area.left && w.top != area.top && pointerX > w.left - margin) return topLeft;
  return std::nullopt;
}

namespace {

// extent * (part / whole), the ratio in single precision, the product truncated toward zero.
int32_t ScaledEdge(int32_t extent, int32_t part, int32_t whole) {
  float ratio = static_cast<float>(part) / static_cast<float>(whole);
  return static_cast<int32_t>(static_cast<float>(extent) * ratio);
}

}  // namespace

MagnifiedLayout LayoutMagnified(Size drawing, int32_t zoom, Size screen, Point p) {
  const int32_t W = drawing.cx, H = drawing.cy;
  // f and g are half the source's width and height. The added 1 makes up for the truncated
  // divisions, so the enlarged source still fills the drawing: W = 202 at zoom 3 gives f = 34, and
  // 68 columns cover 204. zoom must not be 0.
  const int32_t f = (W / zoom) / 2 + 1;
  const int32_t g = (H / zoom) / 2 + 1;
  MagnifiedLayout m;
  m.source = {p.x - f, p.y - g, p.x + f, p.y + g};
  m.destination = {0, 0, W, H};
  // Near a screen edge the source is cut and the destination shrinks in proportion, which keeps
  // the scale and holds the pointer at the centre. With W = 202, f = 34 and p.x = 10, 24 of 68
  // columns are missing, so the destination starts at 71.
  if (p.x < f) {
    m.source.left = 0;
    m.destination.left = ScaledEdge(W, f - p.x, 2 * f);
  }
  if (p.y < g) {
    m.source.top = 0;
    m.destination.top = ScaledEdge(H, g - p.y, 2 * g);
  }
  if (screen.cy < p.y + g) {
    m.source.bottom = screen.cy;
    m.destination.bottom = ScaledEdge(H, screen.cy + g - p.y, 2 * g);
  }
  if (screen.cx < p.x + f) {
    m.source.right = screen.cx;
    m.destination.right = ScaledEdge(W, screen.cx + f - p.x, 2 * f);
  }
  if (m.destination.left > 0) {
    m.verticalBand = Rect{0, 0, m.destination.left, H};
  } else if (m.destination.right < W) {
    m.verticalBand = Rect{m.destination.right, 0, W, H};
  }
  if (m.destination.top > 0) {
    m.horizontalBand = Rect{0, 0, W, m.destination.top};
  } else if (m.destination.bottom < H) {
    m.horizontalBand = Rect{0, m.destination.bottom, W, H};
  }
  // The pointer's pixel begins half way across the source and so at W / 2, H / 2 in the drawing;
  // the bands run zoom pixels on from there to cover it.
  m.crossRow = {0, H / 2, W, H / 2 + zoom};
  m.crossColumn = {W / 2, 0, W / 2 + zoom, H};
  m.coordinateArea = {0, 0, W / 2, H / 2};
  return m;
}

}  // namespace t7::capture
