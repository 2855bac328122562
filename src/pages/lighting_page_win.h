// CLedSetDlg, the lighting page: a preset swatch or a custom colour mixed with three sliders,
// three edits or the colour strip, and the light mode with its brightness and speed.
#pragma once

#include <array>

#include "controls/bitmap_edit_win.h"
#include "controls/color_btn_win.h"
#include "pages/lighting_rules.h"
#include "pages/settings_page_win.h"

namespace t7 {

class CLedSetDlg : public SettingsPage {
 public:
  static constexpr int kTemplate = 140;
  static constexpr int kFirstSliderId = 769;  // red, green, blue: 769..771
  static constexpr int kFirstEditId = 772;    // red, green, blue, brightness, speed: 772..776

  explicit CLedSetDlg(const PageContext& context);

  // Brings every control in line with the profile's lighting fields.
  void RefreshLighting();
  // After a load, reset or switch: RefreshLighting, then the edits show their values.
  void RefreshFromProfile() override;

 protected:
  bool OnInitDialog() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void OnCommandFrom(HWND control);
  void OnSliderMoved(int sliderId, uint32_t position);
  void OnEditChanged(int editId);
  // `at` (client pixels) lies on the colour strip of the page picture.
  bool OverColourStrip(POINT at) const;
  bool OnLeftButtonDown(POINT at);
  void FillEdits();
  void ShowCustomColour();

  std::array<CGDIBitmapBtn, kSwatchCount> swatches_;
  CGDIBitmapBtn presetSource_;
  CGDIBitmapBtn customSource_;
  CColorBtn colourButton_;
  std::array<CPngHSliderBar, 3> sliders_;
  std::array<CBitmapEdit, kLightingEditCount> edits_;
  std::array<CGDIBitmapBtn, 4> modeButtons_;  // in layout order: modes 1, 2, 4, 3
  CGDIBitmapBtn brightnessUp_;
  CGDIBitmapBtn brightnessDown_;
  CGDIBitmapBtn speedUp_;
  CGDIBitmapBtn speedDown_;
  LightingEditValues editValues_{};
  // The edits the user typed into since the page last filled them.
  LightingEditsTyped typed_{};
  // The page's own rewrites of the edits whose changes are still on their way: every edit
  // posts its changes, and the page's marker posted behind them tells when they are through.
  int fillsUnderway_ = 0;
  bool created_ = false;
  // The refusal message is up; edit changes that arrive meanwhile are not read again, so that
  // one refusal shows one message.
  bool refusing_ = false;
};

}  // namespace t7
