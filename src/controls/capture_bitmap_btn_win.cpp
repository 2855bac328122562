#include "controls/capture_bitmap_btn_win.h"

namespace t7::capture {

bool CGDIBitmapBtn::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_LBUTTONDOWN) {
    // A press in an inactive owner first activates it, so its keys come back to it.
    HWND owner = Owner();
    HWND ownerTop = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    if (ownerTop != nullptr && GetActiveWindow() != ownerTop) SetActiveWindow(ownerTop);
    result = CallDefault(message, wParam, lParam);
    return true;
  }
  return BitmapButtonBase::OnMessage(message, wParam, lParam, result);
}

CGDIBitmapBtn::Paint CGDIBitmapBtn::ChoosePaint(UINT itemState) const {
  if (itemState & ODS_SELECTED) return {PressedPicture(), pressedTextColour};
  if (hover) return {HoverPicture(), hoverTextColour};
  // The disabled look has no picture of its own (the fourth slot is never drawn).
  if (itemState & ODS_DISABLED) return {nullptr, normalTextColour};
  return {NormalPicture(), normalTextColour};
}

win::Font CGDIBitmapBtn::CaptionFont() const { return win::MakeFont(captionHeight, FW_LIGHT, L"Arial"); }

}  // namespace t7::capture
