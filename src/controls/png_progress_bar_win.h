// CPngHProgressBar: an empty and a filled picture side by side. A bar that accepts the mouse
// lets the user set the position by clicking or dragging and reports it as message 1104.
#pragma once

#include <windows.h>

#include "win/gdiplus_win.h"
#include "win/window_win.h"

namespace t7 {

inline constexpr UINT kProgressValueMessage = 0x450;

class CPngHProgressBar : public win::Window {
 public:
  static constexpr int kControlId = 769;

  // Creates the bar as a visible child of `owner` at `rect` (owner client coordinates, 96-DPI
  // pixels; the bar is placed, filled and hit-tested at its layout scale).
  bool Create(const RECT& rect, HWND owner);
  // Both pictures become the area (left, top, width, height; 96-DPI pixels) of their sources,
  // which are pictures at the bar's layout scale; a missing source leaves no picture. After a
  // change of scale the owner gives the pictures of the new scale again.
  void SetPictures(Gdiplus::Bitmap* filledSource, int left, int top, int width, int height,
                   Gdiplus::Bitmap* emptySource);
  void SetPosition(int value);
  // Draws the bar into `dc` at (0, 0).
  void Paint(HDC dc) const;

  RECT rect{};  // 96-DPI pixels
  HWND owner = nullptr;
  int minimum = 0;
  int maximum = 10;
  int position = 0;
  bool acceptsMouse = true;
  bool disabled = false;
  bool dragging = false;
  win::Picture emptyPicture;
  win::Picture filledPicture;

 protected:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  int ValueAt(LPARAM lParam) const;
  LRESULT OnPaint(WPARAM, LPARAM);
  LRESULT OnPrintClient(WPARAM, LPARAM);
  LRESULT OnEraseBackground(WPARAM, LPARAM) { return TRUE; }
  LRESULT OnLeftButtonDown(WPARAM, LPARAM);
  LRESULT OnMouseMove(WPARAM, LPARAM);
  LRESULT OnLeftButtonUp(WPARAM, LPARAM);
  LRESULT OnCaptureChanged(WPARAM, LPARAM);
  LRESULT OnKillFocus(WPARAM, LPARAM);
  LRESULT OnDestroy(WPARAM, LPARAM);
};

}  // namespace t7
