// Drawing operations of the overlay and the magnifier, each on a target device context.
#pragma once

#include <windows.h>

#include <string>

#include "capture/capture_geometry.h"
#include "win/gdi_win.h"

namespace t7::capture {

inline RECT ToRECT(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
inline Rect FromRECT(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

using win::TopDown32BitInfo;

class CDrawUtil {
 public:
  // The screen measures the frame is drawn with, read once: asking the system for them on
  // every pointer move costs more than the drawing.
  CDrawUtil();
  int FullScreenWidth() const { return fullScreenWidth_; }  // SM_CXFULLSCREEN, or as set
  int BorderWidth() const { return borderWidth_; }          // SM_CXBORDER
  // Frames are clamped on the right to `width` (the virtual screen's on several monitors).
  void SetFrameClampWidth(int width) { fullScreenWidth_ = width; }

  // A rectangle inside `rect`, clamped to the screen's left, top and right, with the size
  // label in the font of `dpi`.
  void DrawFrame(HDC dc, bool showText, int penWidth, COLORREF colour, const Rect& rect,
                 int dpi = 96) const;
  // The label "WxH" of `rect`, or in pointer mode the pointer's screen coordinates plus one.
  void DrawSizeText(HDC dc, bool pointerMode, const Rect& rect, int dpi = 96) const;
  // The extent of a label in the label font of `dpi`.
  Size LabelExtent(HDC dc, const std::wstring& text, int dpi) const;
  // Two lines (or inverted bands) `thickness` wide through (x, y) across width x height.
  void DrawCrossLines(HDC dc, bool showText, int thickness, bool inverted, COLORREF colour,
                      int x, int y, int width, int height, int dpi = 96) const;
  // A copy of the bitmap in the same format, or nullptr.
  HBITMAP CopyBitmap(HBITMAP bitmap) const;
  // The magnifier's picture of the area around `pointer` in the frozen screen.
  void DrawMagnified(HDC paintDC, HDC sourceDC, int zoom, bool showCoordinates, Size drawing,
                     Size screen, Point pointer, int dpi = 96) const;

 private:
  int fullScreenWidth_;
  int borderWidth_;
  int systemDpi_;
};

// The size label's font at a DPI, selected into a DC for the object's life: the DC's own font
// where that already has the size (at 96 DPI on a 96-DPI system), otherwise the system font
// scaled from its 96-DPI size.
class LabelFont {
 public:
  LabelFont(HDC dc, int dpi, int systemDpi);
  ~LabelFont();
  LabelFont(const LabelFont&) = delete;
  LabelFont& operator=(const LabelFont&) = delete;

 private:
  HDC dc_;
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// Flicker-free drawing: a memory copy of the target's clip box, in the target's logical
// coordinates, copied back on destruction. On a printer it draws on the target itself.
class CMyMemDC {
 public:
  explicit CMyMemDC(HDC target);
  ~CMyMemDC();
  CMyMemDC(const CMyMemDC&) = delete;
  CMyMemDC& operator=(const CMyMemDC&) = delete;
  HDC dc() const { return memory_ ? memory_ : target_; }

 private:
  HDC target_;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  RECT box_{};
};

}  // namespace t7::capture
