// The scale of a window: the windows are laid out in pixels at 96 DPI, and this maps those
// rectangles, points, sizes, polygons, regions, font heights and pen widths to the pixels of
// the window's monitor with the one rounding rule of base/dpi_scale.h. Nothing else in the
// programs multiplies by a DPI.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

#include "base/dpi_scale.h"
#include "win/gdi_win.h"

namespace t7::win {

class DpiScale {
 public:
  constexpr DpiScale() = default;
  explicit constexpr DpiScale(int dpi) : dpi_(dpi > 0 ? dpi : kDesignDpi) {}

  // The DPI the system gives the window (per monitor where the program is aware of it),
  // else that of the screen's device context; 96 when neither answers.
  static DpiScale ForWindow(HWND hwnd);
  // The DPI of the primary monitor, for what is laid out before it has a window.
  static DpiScale ForSystem();
  // The new DPI a WM_DPICHANGED message carries in its wParam.
  static DpiScale FromDpiChanged(WPARAM wParam) { return DpiScale(LOWORD(wParam)); }

  constexpr int Dpi() const { return dpi_; }
  constexpr bool IsDesign() const { return dpi_ == kDesignDpi; }

  int Px(int pixels96) const { return ScaleForDpi(pixels96, dpi_); }
  RECT Rect(const RECT& pixels96) const { return ScaleRectForDpi(pixels96, dpi_); }
  RECT Rect(int left, int top, int right, int bottom) const {
    return Rect(RECT{left, top, right, bottom});
  }
  POINT Point(POINT pixels96) const { return ScalePointForDpi(pixels96, dpi_); }
  SIZE Size(SIZE pixels96) const { return ScaleSizeForDpi(pixels96, dpi_); }
  std::vector<POINT> Polygon(const POINT* points96, size_t count) const;
  // The region of a polygon given at 96 DPI, at this scale; empty without points.
  Region PolygonRegion(const POINT* points96, size_t count, int fillMode = WINDING) const;
  // A region given at 96 DPI at this scale: each of its rectangles mapped, so that rectangles
  // that touch at 96 DPI touch at every scale. A polygon's region is better made again from
  // its points (PolygonRegion); this serves a region known only as a region. Empty without one.
  Region MapRegion(HRGN region96) const;
  // A font whose height (a character height when negative, as LOGFONT's) is given at 96 DPI.
  Font MakeFont(int height96, int weight, const wchar_t* face) const {
    return win::MakeFont(Px(height96), weight, face);
  }

  friend constexpr bool operator==(DpiScale, DpiScale) = default;

 private:
  int dpi_ = kDesignDpi;
};

}  // namespace t7::win
