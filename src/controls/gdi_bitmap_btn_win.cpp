/*
 * Adds a checked state, alternative pictures, a tooltip and a choice of look to the base bitmap
 * button. A press can flip the checked state and ask for a repaint. At paint time the flags and
 * the system's item state are gathered into one record, and the look chosen from it gives the
 * picture and the text colour.
 */
#include "controls/gdi_bitmap_btn_win.h"

namespace t7 {

void CGDIBitmapBtn::SetChecked(bool value) {
  if (value == checked) return;
  checked = value;
  Invalidate();
}

void CGDIBitmapBtn::SetToolTip(const std::wstring& text) { toolTip_.SetText(hwnd_, text.c_str()); }

bool CGDIBitmapBtn::PreTranslateMessage(MSG& message) {
  toolTip_.Relay(hwnd_, message);
  return false;
}

// The rectangle is scaled before the cut, so the sources must already have the size of the current
// layout scale. A null source leaves the earlier alternative as it is.
void CGDIBitmapBtn::SetAlternativePictures(HBITMAP normalSource, HBITMAP pressedSource,
                                           const RECT& rect) {
  win::ClientDC dc(hwnd_);
  const RECT area = LayoutScale().Rect(rect);
  int width = area.right - area.left;
  int height = area.bottom - area.top;
  if (normalSource != nullptr) {
    alternativeNormal_ = win::CutBitmap(dc, normalSource, area.left, area.top, width, height);
  }
  if (pressedSource != nullptr) {
    alternativePressed_ = win::CutBitmap(dc, pressedSource, area.left, area.top, width, height);
  }
}

bool CGDIBitmapBtn::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_LBUTTONDOWN) {
    result = OnLeftButtonDown(wParam, lParam);
    return true;
  }
  return BitmapButtonBase::OnMessage(message, wParam, lParam, result);
}

LRESULT CGDIBitmapBtn::OnLeftButtonDown(WPARAM wParam, LPARAM lParam) {
  HWND owner = Owner();
  HWND ownerTop = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  // GetActiveWindow sees only this thread's windows, so it gives null while another program is in
  // front; the press then activates the owner's top-level window first.
  if (ownerTop != nullptr && GetActiveWindow() != ownerTop) SetActiveWindow(ownerTop);
  // The flip precedes the default handling, so drawing done during the press already sees the new
  // state.
  if (flipOnPress) {
    checked = !checked;
    Invalidate();
  }
  return CallDefault(WM_LBUTTONDOWN, wParam, lParam);
}

CGDIBitmapBtn::Paint CGDIBitmapBtn::ChoosePaint(UINT itemState) const {
  controls::BitmapButtonState state;
  state.twoStateMode = twoStateMode;
  state.checked = checked;
  state.hoverLookEnabled = hoverLookEnabled;
  state.hover = hover;
  state.selected = (itemState & ODS_SELECTED) != 0;
  state.disabled = (itemState & ODS_DISABLED) != 0;
  switch (controls::ChooseBitmapButtonLook(state)) {
    case controls::ButtonLook::Pressed:
      // The flag alone decides, with no fallback to the ordinary picture, so the alternative must
      // be supplied before the flag is set.
      return {useAlternativePressed ? alternativePressed_.Get() : PressedPicture(),
              pressedTextColour};
    case controls::ButtonLook::Hover:
      return {HoverPicture(), hoverTextColour};
    case controls::ButtonLook::Disabled:
      return {FourthPicture(), RGB(38, 42, 39)};
    case controls::ButtonLook::Normal:
      break;
  }
  return {useAlternativeNormal ? alternativeNormal_.Get() : NormalPicture(), normalTextColour};
}

win::Font CGDIBitmapBtn::CaptionFont() const {
  return LayoutScale().MakeFont(largeCaption ? 20 : 14, FW_LIGHT, L"MS Shell Dlg");
}

void CGDIBitmapBtn::OnLayoutScaleChanged() { toolTip_.FitTool(hwnd_); }

const controls::Rect* CGDIBitmapBtn::GivenCaptionRect() const {
  return captionRectGiven ? &captionRect : nullptr;
}

}  // namespace t7
