// The magnifier: a small window in a screen corner that shows the frozen screen around the
// pointer three times enlarged and jumps out of the pointer's way.
#pragma once

#include <windows.h>

#include "capture/draw_util_win.h"

namespace t7::capture {

// The enlarged picture; it draws from the overlay's memory DC, which it does not own.
class CCtrZoom {
 public:
  static constexpr int kZoomSteps[] = {2, 3, 4, 5, 6, 7, 8, 10, 12, 14};

  bool Create(HWND parent, const RECT& rect);
  HWND hwnd() const { return hwnd_; }
  void SetZoomSource(HDC source, int screenWidth, int screenHeight);
  // Places the picture at `rect` of the magnifier, enlarging by the factor scaled to `dpi`.
  void SetPlace(const RECT& rect, int dpi);
  // `point` in the frozen picture's coordinates.
  void SetPointer(Point point, bool showCoordinates);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Paint();

  HWND hwnd_ = nullptr;
  CDrawUtil draw_;
  int stepIndex_ = 1;
  int dpi_ = 96;
  Size screen_;
  Size drawing_;
  Point point_;
  HDC source_ = nullptr;
  bool showCoordinates_ = false;
};

class CWinCaptureHelper {
 public:
  ~CWinCaptureHelper();
  // Hidden, at the top-left corner of the screen, sized for `dpi`, owned by the overlay.
  bool Create(HWND owner, int dpi = 96);
  void Destroy();
  HWND hwnd() const { return hwnd_; }
  void SetZoomSource(HDC source, int screenWidth, int screenHeight);
  // Jumps between the corners of `corners` (the area of the pointer's monitor, or its work
  // area) when the pointer's x comes near, sized for that monitor's `dpi`; `picturePoint` is
  // the pointer in the frozen picture's coordinates. A magnifier on another monitor comes over
  // to this one. True when it moved.
  bool DodgePointer(bool showCoordinates, Point screenPoint, Point picturePoint,
                    const Rect& corners, int dpi);
  void Show(bool show);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  // The window's outer size for `dpi`.
  static SIZE FrameSize(int dpi);
  void Resize(int dpi);

  HWND hwnd_ = nullptr;
  CCtrZoom zoom_;
  int dpi_ = 96;
};

}  // namespace t7::capture
