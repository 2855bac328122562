#include "controls/capture_bitmap_btn_win.h"

namespace t7::capture {

CGDIBitmapBtn::Paint CGDIBitmapBtn::ChoosePaint(UINT itemState) const {
  if (itemState & ODS_SELECTED) return {PressedPicture(), pressedTextColour};
  if (hover) return {HoverPicture(), hoverTextColour};
  // The disabled look has no picture of its own (the fourth slot is never drawn).
  if (itemState & ODS_DISABLED) return {nullptr, normalTextColour};
  return {NormalPicture(), normalTextColour};
}

win::Font CGDIBitmapBtn::CaptionFont() const { return win::MakeFont(14, FW_LIGHT, L"Arial"); }

}  // namespace t7::capture
