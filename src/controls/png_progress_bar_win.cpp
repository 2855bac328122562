/*
 * Shows a position between a minimum and a maximum by drawing the left part of a filled picture
 * over an empty one. A press captures the mouse and starts a drag, moves set the position under
 * the pointer, and the release posts the final value to the owner. The dragging flag links these
 * handlers, and losing the capture or the focus clears it. The bar's rectangle stays in 96-DPI
 * pixels and is mapped by the layout scale for drawing and hit-testing.
 */
#include "controls/png_progress_bar_win.h"

#include <windowsx.h>

#include "controls/value_bar_math.h"

namespace t7 {

bool CPngHProgressBar::Create(const RECT& barRect, HWND ownerWindow) {
  rect = barRect;
  owner = ownerWindow;
  minimum = 0;
  maximum = 10;
  position = 0;
  acceptsMouse = true;
  return CreateOwnClass(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, owner, kControlId);
}

void CPngHProgressBar::SetPictures(Gdiplus::Bitmap* filledSource, int left, int top, int width,
                                   int height, Gdiplus::Bitmap* emptySource) {
  // The owner's scale stands in while the bar has no window. The size is taken from the mapped
  // edges, not mapped by itself, so rounding follows the edges.
  const RECT area = LayoutScaleOf(hwnd_ ? hwnd_ : owner).Rect(left, top, left + width, top + height);
  const int placedWidth = area.right - area.left;
  const int placedHeight = area.bottom - area.top;
  filledPicture = win::CloneArea(filledSource, area.left, area.top, placedWidth, placedHeight);
  emptyPicture = win::CloneArea(emptySource, area.left, area.top, placedWidth, placedHeight);
}

void CPngHProgressBar::SetPosition(int value) {
  position = value;
  Invalidate();
}

void CPngHProgressBar::Paint(HDC dc) const {
  const RECT placed = LayoutScale().Rect(rect);
  int width = placed.right - placed.left;
  int height = placed.bottom - placed.top;
  win::MemoryDC memory(dc);
  win::Bitmap canvas(CreateCompatibleBitmap(dc, width, height));
  win::Selection selection(memory, canvas.Get());
  RECT all{0, 0, width, height};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  {
    // The inner scope ends the GDI+ drawing before BitBlt reads the canvas.
    win::GdiplusGraphics graphics(memory.Get());
    if (emptyPicture) graphics.DrawImage(emptyPicture.get(), 0, 0, width, height);
    int filled = controls::ProgressFillWidth(position, minimum, maximum, placed.left, placed.right);
    if (filledPicture && filled > 0) {
      // Source and target are the same size, so the filled picture is uncovered rather than
      // stretched: a fill of 30 shows its left 30 columns.
      graphics.DrawImage(filledPicture.get(), Gdiplus::Rect(0, 0, filled, height), 0, 0, filled,
                         height, Gdiplus::UnitPixel);
    }
  }
  BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
}

bool CPngHProgressBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  static constexpr win::MessageEntry<CPngHProgressBar> table[] = {
      {WM_PAINT, &CPngHProgressBar::OnPaint},
      {WM_PRINTCLIENT, &CPngHProgressBar::OnPrintClient},
      {WM_ERASEBKGND, &CPngHProgressBar::OnEraseBackground},
      {WM_LBUTTONDOWN, &CPngHProgressBar::OnLeftButtonDown},
      {WM_MOUSEMOVE, &CPngHProgressBar::OnMouseMove},
      {WM_LBUTTONUP, &CPngHProgressBar::OnLeftButtonUp},
      {WM_CAPTURECHANGED, &CPngHProgressBar::OnCaptureChanged},
      {WM_KILLFOCUS, &CPngHProgressBar::OnKillFocus},
      {WM_DESTROY, &CPngHProgressBar::OnDestroy},
  };
  return win::DispatchMessageTable(*this, table, message, wParam, lParam, result) ||
         Window::OnMessage(message, wParam, lParam, result);
}

LRESULT CPngHProgressBar::OnPaint(WPARAM, LPARAM) {
  win::PaintDC dc(hwnd_);
  Paint(dc);
  return 0;
}

LRESULT CPngHProgressBar::OnPrintClient(WPARAM wParam, LPARAM) {
  Paint(reinterpret_cast<HDC>(wParam));
  return 0;
}

int CPngHProgressBar::ValueAt(LPARAM lParam) const {
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // The pointer comes in the bar's client coordinates but the bar's edges are the owner's, so the
  // point is mapped first.
  MapWindowPoints(hwnd_, owner, &point, 1);
  const RECT placed = LayoutScale().Rect(rect);
  return controls::ProgressValueAtPoint(point.x, placed.left, placed.right, minimum, maximum);
}

LRESULT CPngHProgressBar::OnLeftButtonDown(WPARAM, LPARAM) {
  if (!acceptsMouse || disabled) return 0;
  SetCapture(hwnd_);
  // The press leaves the position alone; a click without movement sets it on release.
  dragging = true;
  return 0;
}

LRESULT CPngHProgressBar::OnMouseMove(WPARAM, LPARAM lParam) {
  if (!dragging || disabled) return 0;
  SetPosition(ValueAt(lParam));
  return 0;
}

LRESULT CPngHProgressBar::OnLeftButtonUp(WPARAM, LPARAM lParam) {
  if (!dragging || disabled) return 0;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED: with the flag still set, that
  // handler would take this for an interrupted drag.
  dragging = false;
  int value = ValueAt(lParam);
  position = value;
  PostMessageW(owner, kProgressValueMessage, static_cast<WPARAM>(value), kControlId);
  ReleaseCapture();
  Invalidate();
  return 0;
}

LRESULT CPngHProgressBar::OnCaptureChanged(WPARAM, LPARAM) {
  if (dragging) {
    // The capture went elsewhere in mid-drag: the position stays where the last move put it, and
    // no value is posted.
    dragging = false;
    if (GetCapture() == hwnd_) ReleaseCapture();
    Invalidate();
  }
  return 0;
}

LRESULT CPngHProgressBar::OnKillFocus(WPARAM, LPARAM) {
  dragging = false;
  return 0;
}

LRESULT CPngHProgressBar::OnDestroy(WPARAM, LPARAM) {
  emptyPicture.reset();
  filledPicture.reset();
  return 0;
}

}  // namespace t7
