// The one rounding rule that takes a measure given in pixels at 96 DPI to the pixels of a
// display of another DPI. Every scaled rectangle, point, size, font height and pen width of
// both programs goes through it, so 96 DPI keeps every measure exactly as it is and two
// rectangles that share an edge at 96 DPI share it at every DPI.
#pragma once

#include <cstdint>

namespace t7 {

inline constexpr int32_t kDesignDpi = 96;

// Rounded to the nearest pixel, halves away from zero.
constexpr int32_t ScaleForDpi(int32_t pixels96, int32_t dpi) {
  const int64_t scaled = static_cast<int64_t>(pixels96) * dpi;
  return static_cast<int32_t>(scaled >= 0 ? (scaled + kDesignDpi / 2) / kDesignDpi
                                          : -((-scaled + kDesignDpi / 2) / kDesignDpi));
}

// Rectangles, points and sizes of any type with the usual field names (left, top, right,
// bottom; x, y; cx, cy): each edge is scaled on its own, never the width, so neighbouring
// rectangles stay neighbours.
template <class R>
constexpr R ScaleRectForDpi(R r, int32_t dpi) {
  r.left = ScaleForDpi(r.left, dpi);
  r.top = ScaleForDpi(r.top, dpi);
  r.right = ScaleForDpi(r.right, dpi);
  r.bottom = ScaleForDpi(r.bottom, dpi);
  return r;
}

template <class P>
constexpr P ScalePointForDpi(P p, int32_t dpi) {
  p.x = ScaleForDpi(p.x, dpi);
  p.y = ScaleForDpi(p.y, dpi);
  return p;
}

template <class S>
constexpr S ScaleSizeForDpi(S s, int32_t dpi) {
  s.cx = ScaleForDpi(s.cx, dpi);
  s.cy = ScaleForDpi(s.cy, dpi);
  return s;
}

}  // namespace t7
