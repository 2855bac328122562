// CGDIBitmapBtn, the configurator's push button: looks cut from the owner's window pictures
// (normal, hover, pressed, disabled), a caption over them, two-state mode and a tooltip.
#pragma once

#include <string>

#include "controls/bitmap_button_base_win.h"

namespace t7 {

class CGDIBitmapBtn : public controls::BitmapButtonBase {
 public:
  CGDIBitmapBtn() : BitmapButtonBase(RGB(255, 255, 255), RGB(189, 189, 200), RGB(38, 29, 5)) {}

  void SetChecked(bool value);
  void SetToolTip(const std::wstring& text);
  bool PreTranslateMessage(MSG& message) override;

  // Alternative pictures the owner puts in (cut from its pictures like the others, `rect` in
  // 96-DPI pixels); the button owns them.
  void SetAlternativePictures(HBITMAP normalSource, HBITMAP pressedSource, const RECT& rect);

  bool twoStateMode = false;
  bool checked = false;
  bool flipOnPress = false;
  bool hoverLookEnabled = true;
  bool captionRectGiven = false;
  controls::Rect captionRect;  // in the button, 96-DPI pixels
  bool useAlternativeNormal = false;
  bool useAlternativePressed = false;
  bool largeCaption = false;

  HWND ToolTip() const { return toolTip_.Handle(); }

 protected:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  Paint ChoosePaint(UINT itemState) const override;
  win::Font CaptionFont() const override;
  const controls::Rect* GivenCaptionRect() const override;
  void OnLayoutScaleChanged() override;

 private:
  LRESULT OnLeftButtonDown(WPARAM wParam, LPARAM lParam);

  win::Bitmap alternativeNormal_;
  win::Bitmap alternativePressed_;
  controls::ButtonToolTip toolTip_;
};

}  // namespace t7
