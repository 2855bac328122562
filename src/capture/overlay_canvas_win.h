// The overlay's picture: the frozen screen with the frame, the size text or the cross lines
// over it, kept in one back buffer for the overlay's life. A change of state touches only the
// areas of the marks it takes away and adds; what the window shows is copied from the buffer.
#pragma once

#include <windows.h>

#include <vector>

#include "capture/draw_util_win.h"
#include "capture/overlay_marks.h"

namespace t7::capture {

// How the overlay marks the selection.
struct OverlayStyle {
  COLORREF windowFrameColour = RGB(255, 0, 0);  // window and desktop kinds
  COLORREF regionFrameColour = RGB(255, 0, 0);
  COLORREF crossLineColour = RGB(255, 0, 0);
  int windowFramePenWidth = 3;  // times SM_CXBORDER
  int regionFramePenWidth = 1;
  bool windowFrameSizeText = true;
  bool regionFrameSizeText = true;
  bool showMagnifier = true;  // region kind
};

// The frame of the selection, or the cross lines of a region not yet anchored, on `dc`.
void DrawOverlayMarks(HDC dc, const OverlayScene& scene, const OverlayStyle& style,
                      const CDrawUtil& draw);

// One whole repaint: the frozen picture through a flicker-free memory DC, then the marks.
void DrawOverlayScene(HDC target, HDC frozenPicture, const OverlayScene& scene,
                      const OverlayStyle& style, const CDrawUtil& draw);

// The pixel measures of the marks of `scene` as `draw` draws them, its size label measured in
// the font of `dc`.
MarkMetrics MeasureMarks(HDC dc, const OverlayScene& scene, const OverlayStyle& style,
                         const CDrawUtil& draw);

// The union of the areas as a region, which the caller deletes.
HRGN RegionOf(const std::vector<Rect>& areas);

class OverlayCanvas {
 public:
  OverlayCanvas() = default;
  ~OverlayCanvas();
  OverlayCanvas(const OverlayCanvas&) = delete;
  OverlayCanvas& operator=(const OverlayCanvas&) = delete;

  // A back buffer of the scene's screen size, compatible with `reference`, showing `scene`
  // over the frozen picture selected in `frozen` (not owned, read for the whole life).
  bool Create(HDC reference, HDC frozen, const OverlayScene& scene, const OverlayStyle& style);
  void Release();
  // Frames are clamped on the right to `width` (see CDrawUtil).
  void SetFrameClampWidth(int width) { draw_.SetFrameClampWidth(width); }
  // Brings the buffer to `scene`: the areas of the present marks are copied back from the
  // frozen picture, then the marks of `scene` are drawn. The areas that changed, in screen
  // coordinates; none when the scene is the same.
  std::vector<Rect> Update(const OverlayScene& scene);
  // Copies the target's clip box from the buffer (the areas to repaint, clipped by the DC).
  void Paint(HDC target) const;

  const OverlayScene& scene() const { return scene_; }
  HDC dc() const { return back_; }

 private:
  HDC frozen_ = nullptr;
  HDC back_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  OverlayScene scene_;
  OverlayStyle style_;
  std::vector<Rect> marks_;
  CDrawUtil draw_;
};

}  // namespace t7::capture
