// The capture tool's CGDIBitmapBtn: the bitmap button without two-state mode, caption
// rectangle, alternative pictures, tooltip or large caption. Its fourth picture is kept but
// never drawn; a disabled button shows its normal picture in the normal text colour.
#pragma once

#include "controls/bitmap_button_base_win.h"

namespace t7::capture {

class CGDIBitmapBtn : public controls::BitmapButtonBase {
 public:
  CGDIBitmapBtn() : BitmapButtonBase(RGB(255, 255, 255), RGB(83, 97, 103), RGB(38, 29, 5)) {}

  int captionHeight = 14;  // pixels of the caption's font, scaled by the owner with its DPI

 protected:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  Paint ChoosePaint(UINT itemState) const override;
  win::Font CaptionFont() const override;
};

}  // namespace t7::capture
