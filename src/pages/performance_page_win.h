// CADVDlg, the performance page: the DPI levels, the report rate, the pointer precision and
// the pointer speed of the active profile.
#pragma once

#include <array>

#include "pages/performance_rules.h"
#include "pages/settings_page_win.h"

namespace t7 {

class CADVDlg : public SettingsPage {
 public:
  static constexpr int kTemplate = 136;
  static constexpr int kSpeedSliderId = 512;

  explicit CADVDlg(const PageContext& context);

  void RefreshFromProfile() override;

 protected:
  bool OnInitDialog() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void OnCommandFrom(HWND control);
  DpiTicks Ticks() const;
  void ShowTicks(const DpiTicks& ticks);
  void ShowRate(size_t button);

  std::array<CGDIBitmapBtn, kDpiButtonCount> dpiButtons_;
  std::array<CGDIBitmapBtn, 3> rateButtons_;
  CGDIBitmapBtn precisionButton_;
  CPngHSliderBar speedSlider_;
  bool created_ = false;
};

}  // namespace t7
