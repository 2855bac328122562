// CColorBtn: a colour swatch button drawn with GDI+, with an optional frame that shows the
// chosen, pressed or hovered state; pointer tracking and tooltip as the bitmap button's.
#pragma once

#include <cstdint>
#include <string>

#include "controls/hover_button_win.h"

namespace t7 {

class CColorBtn : public controls::HoverButton {
 public:
  void SetToolTip(const std::wstring& text) { toolTip_.SetText(hwnd_, text.c_str()); }
  bool PreTranslateMessage(MSG& message) override;
  HWND ToolTip() const { return toolTip_.Handle(); }

  uint8_t red = 255;
  uint8_t green = 255;
  uint8_t blue = 255;
  bool selected = false;
  bool border = false;

 protected:
  void DrawItem(const DRAWITEMSTRUCT& item) override;
  void OnLayoutScaleChanged() override { toolTip_.FitTool(hwnd_); }

 private:
  controls::ButtonToolTip toolTip_;
};

}  // namespace t7
