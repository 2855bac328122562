/*
 * Draws frames, size labels, cross lines and the magnified view with plain GDI, and copies
 * bitmaps. Labels are measured and drawn through LabelFont, so both use the same font for a given
 * DPI. Every drawing routine puts its GDI objects back before deleting them, because a selected
 * object cannot be deleted properly. DrawMagnified and CMyMemDC build their picture in memory and
 * copy it to the target in one step.
 */
#include "capture/draw_util_win.h"

#include <string>

namespace t7::capture {

namespace {

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  // With no screen DC or a useless answer, 96 is used, which also keeps the later division by
  // systemDpi_ away from zero.
  return dpi > 0 ? dpi : 96;
}

}  // namespace

LabelFont::LabelFont(HDC dc, int dpi, int systemDpi) : dc_(dc) {
  LOGFONTW font{};
  if (!GetObjectW(GetStockObject(SYSTEM_FONT), sizeof font, &font)) return;
  // The stock font's height is first brought back to 96 DPI, then scaled to the monitor. A height
  // of 20 on a 120-DPI system becomes 20 * 96 / 120 = 16 before ScaleForDpi.
  const int wanted = ScaleForDpi(MulDiv(font.lfHeight, 96, systemDpi), dpi);
  if (wanted == font.lfHeight) return;
  font.lfHeight = wanted;
  // Width 0 lets GDI choose one that suits the new height instead of stretching the glyphs.
  font.lfWidth = 0;
  font_ = CreateFontIndirectW(&font);
  if (font_) previous_ = SelectObject(dc_, font_);
}

LabelFont::~LabelFont() {
  // The font must leave the DC before it is deleted, so the DC has to outlive this object.
  if (previous_) SelectObject(dc_, previous_);
  if (font_) DeleteObject(font_);
}

CDrawUtil::CDrawUtil()
    : fullScreenWidth_(GetSystemMetrics(SM_CXFULLSCREEN)),
      borderWidth_(GetSystemMetrics(SM_CXBORDER)),
      systemDpi_(ScreenDpi()) {}

void CDrawUtil::DrawFrame(HDC dc, bool showText, int penWidth, COLORREF colour,
                          const Rect& rect, int dpi) const {
  Rect r = ClampFrameRect(rect, fullScreenWidth_);
  // PS_INSIDEFRAME keeps a thick pen within the rectangle, and the null brush leaves the picture
  // inside untouched.
  HPEN pen = CreatePen(PS_INSIDEFRAME, borderWidth_ * penWidth, colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  // The label shows the clamped rectangle's size, which can be smaller than that of the `rect`
  // passed in.
  if (showText) DrawSizeText(dc, false, r, dpi);
}

Size CDrawUtil::LabelExtent(HDC dc, const std::wstring& text, int dpi) const {
  LabelFont font(dc, dpi, systemDpi_);
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  return {extent.cx, extent.cy};
}

void CDrawUtil::DrawSizeText(HDC dc, bool pointerMode, const Rect& rect, int dpi) const {
  std::u16string label;
  if (pointerMode) {
    POINT p{};
    GetCursorPos(&p);
    label = SizeLabel(p.x, p.y);
  } else {
    label = SizeLabel(rect.Width(), rect.Height());
  }
  std::wstring text(label.begin(), label.end());
  // Selected before measuring, since SizeTextOrigin places the label by its extent in this very
  // font.
  LabelFont font(dc, dpi, systemDpi_);
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  Point at = SizeTextOrigin(rect, {extent.cx, extent.cy});
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, RGB(0, 0, 0));
  ExtTextOutW(dc, at.x, at.y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

void CDrawUtil::DrawCrossLines(HDC dc, bool showText, int thickness, bool inverted,
                               COLORREF colour, int x, int y, int width, int height,
                               int dpi) const {
  if (inverted) {
    // Inverting keeps the lines visible on light and dark pixels alike. Where the two bands cross,
    // the pixels are inverted twice and so show their original colour.
    PatBlt(dc, 0, y, width, thickness, DSTINVERT);
    PatBlt(dc, x, 0, thickness, height, DSTINVERT);
  } else {
    // The pixels a one-pixel pen's lines from (0, y) to (width, y) and (x, 0) to (x, height)
    // cover, `thickness` of them across.
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT row{0, y, width, y + thickness}, column{x, 0, x + thickness, height};
    FillRect(dc, &row, brush);
    FillRect(dc, &column, brush);
    DeleteObject(brush);
  }
  if (showText) DrawSizeText(dc, true, {0, 0, x, y}, dpi);
}

HBITMAP CDrawUtil::CopyBitmap(HBITMAP bitmap) const {
  BITMAP info{};
  if (!bitmap || GetObjectW(bitmap, sizeof info, &info) == 0) return nullptr;
  // For a DIB section GetObjectW fills in the address of its pixels; cleared, CreateBitmapIndirect
  // makes an empty bitmap and BitBlt does the copying.
  info.bmBits = nullptr;
  HBITMAP copy = CreateBitmapIndirect(&info);
  if (!copy) return nullptr;
  HDC from = CreateCompatibleDC(nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  bool ok = false;
  if (from && to) {
    HGDIOBJ oldFrom = SelectObject(from, bitmap);
    HGDIOBJ oldTo = SelectObject(to, copy);
    // Selection fails when the bitmap is still held by another DC; the copy is then deleted and
    // the result is nullptr.
    ok = oldFrom && oldTo &&
         BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY) != 0;
    if (oldFrom) SelectObject(from, oldFrom);
    if (oldTo) SelectObject(to, oldTo);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  if (!ok) {
    DeleteObject(copy);
    return nullptr;
  }
  return copy;
}

void CDrawUtil::DrawMagnified(HDC paintDC, HDC sourceDC, int zoom, bool showCoordinates,
                              Size drawing, Size screen, Point pointer, int dpi) const {
  const int W = drawing.cx, H = drawing.cy;
  if (W <= 0 || H <= 0) return;
  HDC memory = CreateCompatibleDC(paintDC);
  HBITMAP bitmap = CreateCompatibleBitmap(paintDC, W, H);
  if (!memory || !bitmap) {
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    return;
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  MagnifiedLayout m = LayoutMagnified(drawing, zoom, screen, pointer);
  SetStretchBltMode(memory, COLORONCOLOR);
  StretchBlt(memory, m.destination.left, m.destination.top, m.destination.Width(),
             m.destination.Height(), sourceDC, m.source.left, m.source.top, m.source.Width(),
             m.source.Height(), SRCCOPY);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (const auto& band : {m.verticalBand, m.horizontalBand}) {
    // Either band may be absent; those present are painted black over the stretched picture.
    if (!band) continue;
    RECT r = ToRECT(*band);
    FillRect(memory, &r, black);
  }
  // The lines are as thick as one magnified pixel. At 200 x 160 and zoom 4 the vertical one covers
  // x 100 to 103.
  DrawCrossLines(memory, showCoordinates, zoom, true, RGB(0, 0, 0), W / 2, H / 2, W, H, dpi);
  BitBlt(paintDC, 0, 0, W, H, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

CMyMemDC::CMyMemDC(HDC target) : target_(target) {
  GetClipBox(target, &box_);
  // memory_ stays null here and after a failed allocation, so dc() hands out the target and the
  // destructor copies nothing.
  if (GetDeviceCaps(target, TECHNOLOGY) == DT_RASPRINTER) return;
  memory_ = CreateCompatibleDC(target);
  bitmap_ = CreateCompatibleBitmap(target, box_.right - box_.left, box_.bottom - box_.top);
  if (!memory_ || !bitmap_) {
    if (bitmap_) DeleteObject(bitmap_);
    if (memory_) DeleteDC(memory_);
    memory_ = nullptr;
    bitmap_ = nullptr;
    return;
  }
  oldBitmap_ = SelectObject(memory_, bitmap_);
  SetMapMode(memory_, GetMapMode(target));
  SIZE extent;
  GetWindowExtEx(target, &extent);
  SetWindowExtEx(memory_, extent.cx, extent.cy, nullptr);
  GetViewportExtEx(target, &extent);
  SetViewportExtEx(memory_, extent.cx, extent.cy, nullptr);
  // The bitmap is only as large as the clip box, so the origin is shifted to match. In MM_TEXT
  // with box_.left at 50, drawing at x 50 lands in bitmap column 0, and callers keep using the
  // target's coordinates.
  SetWindowOrgEx(memory_, box_.left, box_.top, nullptr);
  HBRUSH background = CreateSolidBrush(GetBkColor(target));
  FillRect(memory_, &box_, background);
  DeleteObject(background);
}

CMyMemDC::~CMyMemDC() {
  if (!memory_) return;
  // Source and destination use the same coordinates because the memory DC's origin was shifted to
  // the box's corner.
  BitBlt(target_, box_.left, box_.top, box_.right - box_.left, box_.bottom - box_.top, memory_,
         box_.left, box_.top, SRCCOPY);
  SelectObject(memory_, oldBitmap_);
  DeleteObject(bitmap_);
  DeleteDC(memory_);
}

}  // namespace t7::capture
