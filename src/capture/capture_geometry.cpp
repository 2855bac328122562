#include "capture/capture_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace t7::capture {

Rect SpanRect(Point a, Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Point SaveBarPosition(const Rect& selection, int32_t screenHeight) {
  const Rect& s = selection;
  if (s.bottom - s.top + 60 > screenHeight) return {s.left + (s.right - s.left - 154) / 2, s.top + 2};
  if (s.bottom + 30 > screenHeight) return {s.left, s.top - 30};
  return {s.left, s.bottom + 2};
}

Point DesktopSaveBarPosition(int32_t screenWidth) { return {(screenWidth - 148) / 2, 2}; }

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
  if (w < 3 * text.cx && h < 3 * text.cy) return {std::abs(r.left - text.cx), std::abs(r.top - text.cy)};
  return {std::abs(r.left + r.right - text.cx) / 2, std::abs(r.top + r.bottom - text.cy) / 2};
}

std::optional<Point> DodgePointer(const Rect& window, int32_t screenWidth, int32_t screenHeight,
                                  int32_t pointerX) {
  const Rect& w = window;
  if (w.left == 0 && w.top == 0 && pointerX < w.right + 15)
    return Point{screenWidth - w.right, screenHeight - w.bottom};
  if (w.left != 0 && w.top != 0 && pointerX > w.left - 15) return Point{0, 0};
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
  const int32_t f = (W / zoom) / 2 + 1;
  const int32_t g = (H / zoom) / 2 + 1;
  MagnifiedLayout m;
  m.source = {p.x - f, p.y - g, p.x + f, p.y + g};
  m.destination = {0, 0, W, H};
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
  m.crossRow = {0, H / 2, W, H / 2 + zoom};
  m.crossColumn = {W / 2, 0, W / 2 + zoom, H};
  m.coordinateArea = {0, 0, W / 2, H / 2};
  return m;
}

}  // namespace t7::capture
