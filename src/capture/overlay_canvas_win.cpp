/*
 * Draws the selection's marks over a frozen picture, either in one whole repaint
 * (DrawOverlayScene) or through the back buffer that OverlayCanvas keeps. Create fills the buffer
 * and draws the first scene, Update swaps the old marks for new ones, and Paint copies the buffer
 * to a target. The link between them is marks_: Update restores just those areas, so they must
 * cover whatever DrawOverlayMarks draws, and a change to the drawing needs a matching change in
 * MeasureMarks or OverlayMarkAreas.
 */
#include "capture/overlay_canvas_win.h"

namespace t7::capture {

void DrawOverlayMarks(HDC dc, const OverlayScene& scene, const OverlayStyle& style,
                      const CDrawUtil& draw) {
  const int dpi = scene.dpi;
  switch (scene.kind) {
    case CaptureKind::Desktop:
    case CaptureKind::Window:
      draw.DrawFrame(dc, style.windowFrameSizeText, ScaleForDpi(style.windowFramePenWidth, dpi),
                     style.windowFrameColour, scene.selection, dpi);
      break;
    case CaptureKind::Region:
      if (scene.anchored) {
        draw.DrawFrame(dc, style.regionFrameSizeText, ScaleForDpi(style.regionFramePenWidth, dpi),
                       style.regionFrameColour, scene.selection, dpi);
      } else {
        draw.DrawCrossLines(dc, false, ScaleForDpi(1, dpi), false, style.crossLineColour,
                            scene.pointer.x, scene.pointer.y, scene.screen.cx, scene.screen.cy, dpi);
      }
      break;
  }
}

void DrawOverlayScene(HDC target, HDC frozenPicture, const OverlayScene& scene,
                      const OverlayStyle& style, const CDrawUtil& draw) {
  CMyMemDC memory(target);
  HDC dc = memory.dc();
  BitBlt(dc, 0, 0, scene.screen.cx, scene.screen.cy, frozenPicture, 0, 0, SRCCOPY);
  DrawOverlayMarks(dc, scene, style, draw);
}

MarkMetrics MeasureMarks(HDC dc, const OverlayScene& scene, const OverlayStyle& style,
                         const CDrawUtil& draw) {
  MarkMetrics m;
  const int border = draw.BorderWidth();
  // The style's pen widths count in window borders: a scaled width of 3 with a border of 2 pixels
  // measures 6.
  m.windowFramePen = border * ScaleForDpi(style.windowFramePenWidth, scene.dpi);
  m.regionFramePen = border * ScaleForDpi(style.regionFramePenWidth, scene.dpi);
  m.crossLine = ScaleForDpi(1, scene.dpi);
  m.windowFrameText = style.windowFrameSizeText;
  m.regionFrameText = style.regionFrameSizeText;
  m.fullScreenWidth = draw.FullScreenWidth();
  // The label gives the size of the clamped frame, so the clamp comes before the text is built and
  // measured.
  Rect frame = ClampFrameRect(scene.selection, m.fullScreenWidth);
  std::u16string label = SizeLabel(frame.Width(), frame.Height());
  m.label = draw.LabelExtent(dc, std::wstring(label.begin(), label.end()), scene.dpi);
  return m;
}

HRGN RegionOf(const std::vector<Rect>& areas) {
  // CombineRgn needs an existing destination region, so this starts empty, and an empty list
  // returns it that way. Each part is copied in and can be deleted at once.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  for (const Rect& r : areas) {
    HRGN part = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    CombineRgn(region, region, part, RGN_OR);
    DeleteObject(part);
  }
  return region;
}

OverlayCanvas::~OverlayCanvas() { Release(); }

bool OverlayCanvas::Create(HDC reference, HDC frozen, const OverlayScene& scene,
                           const OverlayStyle& style) {
  Release();
  back_ = CreateCompatibleDC(reference);
  bitmap_ = CreateCompatibleBitmap(reference, scene.screen.cx, scene.screen.cy);
  if (!back_ || !bitmap_) {
    Release();
    return false;
  }
  // The DC's original bitmap is kept so that Release can put it back.
  previous_ = SelectObject(back_, bitmap_);
  frozen_ = frozen;
  style_ = style;
  scene_ = scene;
  BitBlt(back_, 0, 0, scene.screen.cx, scene.screen.cy, frozen_, 0, 0, SRCCOPY);
  DrawOverlayMarks(back_, scene_, style_, draw_);
  marks_ = OverlayMarkAreas(scene_, MeasureMarks(back_, scene_, style_, draw_));
  return true;
}

void OverlayCanvas::Release() {
  // A bitmap still selected into a DC cannot be deleted, so it is deselected first. The null tests
  // let this run after a half-finished Create or a second time.
  if (back_ && previous_) SelectObject(back_, previous_);
  if (bitmap_) DeleteObject(bitmap_);
  if (back_) DeleteDC(back_);
  back_ = nullptr;
  bitmap_ = nullptr;
  previous_ = nullptr;
  frozen_ = nullptr;
  marks_.clear();
}

std::vector<Rect> OverlayCanvas::Update(const OverlayScene& scene) {
  if (!back_ || scene == scene_) return {};
  // Taken before marks_ is replaced: the window must repaint where the old marks vanish as well as
  // where new ones appear. The two sets may overlap.
  std::vector<Rect> changed = marks_;
  // All old areas are restored before anything is drawn; restoring later could wipe out a new mark
  // that overlaps an old one.
  for (const Rect& r : marks_)
    BitBlt(back_, r.left, r.top, r.Width(), r.Height(), frozen_, r.left, r.top, SRCCOPY);
  scene_ = scene;
  DrawOverlayMarks(back_, scene_, style_, draw_);
  marks_ = OverlayMarkAreas(scene_, MeasureMarks(back_, scene_, style_, draw_));
  changed.insert(changed.end(), marks_.begin(), marks_.end());
  return changed;
}

void OverlayCanvas::Paint(HDC target) const {
  if (!back_) return;
  RECT box{};
  if (GetClipBox(target, &box) == ERROR) return;
  BitBlt(target, box.left, box.top, box.right - box.left, box.bottom - box.top, back_, box.left,
         box.top, SRCCOPY);
}

}  // namespace t7::capture
