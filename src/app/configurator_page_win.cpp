#include "app/configurator_page_win.h"

#include "app/swallowed_keys.h"
#include "win/gdi_win.h"

namespace t7 {

bool ConfiguratorPage::CreateIn(HWND mainWindow, const win::SkinPicture* backdrop) {
  backdrop_ = backdrop;
  if (!CreateModeless(mainWindow)) return false;
  LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
  style = (style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE)) | WS_CHILD |
          WS_CLIPSIBLINGS;
  SetWindowLongW(hwnd_, GWL_STYLE, style);
  SetParent(hwnd_, mainWindow);
  MoveToDesignRect(place_, false);
  // SetParent puts the page on top of its new siblings; below them, it leaves the parts of
  // the profile buttons that reach into its rectangle to the buttons.
  SetWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return true;
}

bool ConfiguratorPage::PreTranslateMessage(MSG& message) {
  return IsSwallowedKey(message) || win::Dialog::PreTranslateMessage(message);
}

bool ConfiguratorPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_ERASEBKGND && backdrop_) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    win::MemoryDC source(dc);
    win::Selection keep(source, backdrop_->Get());
    const RECT place = LayoutScale().Rect(place_);
    BitBlt(dc, 0, 0, place.right - place.left, place.bottom - place.top, source, place.left,
           place.top, SRCCOPY);
    result = TRUE;
    return true;
  }
  return win::Dialog::OnMessage(message, wParam, lParam, result);
}

}  // namespace t7
