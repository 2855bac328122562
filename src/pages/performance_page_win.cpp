/*
 * Runs the performance page: creates its controls over the page picture, fills them from the
 * active profile and writes each accepted click or slider move straight back to it. OnInitDialog
 * has to create the controls before RefreshFromProfile can do anything. The checked state of the
 * DPI buttons serves as the working copy of the ticks, which OnCommandFrom reads, changes through
 * ClickDpiButton and turns back into the profile's levels.
 */
#include "pages/performance_page_win.h"

#include <string>

#include "controls/language_text_win.h"

namespace t7 {

namespace {

constexpr RECT kDpiRects[kDpiButtonCount] = {
    {131, 124, 181, 139}, {206, 124, 253, 139}, {277, 124, 323, 139}, {352, 124, 397, 139},
    {427, 124, 475, 139}, {502, 124, 549, 139}, {576, 124, 625, 139}, {651, 124, 699, 139}};
// In the order of kRateButtonCodes, so the leftmost place stands for code 8, named 1000 / 8 = 125
// Hz.
constexpr RECT kRateRects[3] = {{436, 252, 493, 273}, {505, 252, 565, 273}, {572, 252, 637, 273}};
constexpr RECT kPrecisionRect = {135, 271, 150, 286};
constexpr RECT kSpeedSliderRect = {144, 249, 351, 266};
// The thumb runs over the groove of the picture, its centre on the first tick (x 153) at 1
// and on the last (x 342) at 20; a click maps onto the same ticks.
constexpr int kThumbTrackLeft = 4;
constexpr int kThumbTrackRight = 204;
constexpr int kClickTrackLeft = 148;
constexpr int kClickTrackRight = 337;

constexpr PaintedLabel kLabels[] = {
    {u"str_dpititle", {132, 83, 352, 103}, DT_LEFT},
    {u"str_pointer_speed_title", {132, 220, 292, 240}, DT_LEFT},
    {u"str_pointer_improve", {157, 270, 339, 290}, DT_LEFT},
    {u"str_rate", {440, 220, 583, 236}, DT_LEFT},
};

}  // namespace

CADVDlg::CADVDlg(const PageContext& context)
    : SettingsPage(kTemplate, context, {139, 137, 138}, kLabels) {}

std::unique_ptr<ConfiguratorPage> MakePerformancePage(const PageContext& context) {
  return std::make_unique<CADVDlg>(context);
}

bool CADVDlg::OnInitDialog() {
  LoadPictures();
  // The values over the DPI and rate buttons are part of the page picture; their names say
  // them.
  for (size_t i = 0; i < kDpiButtonCount; ++i) {
    CreateToggle(dpiButtons_[i], kDpiRects[i], std::to_wstring(kDpiTable[i]) + L" DPI");
  }
  for (size_t i = 0; i < rateButtons_.size(); ++i) {
    // A rate code is the report interval in milliseconds.
    CreateToggle(rateButtons_[i], kRateRects[i], std::to_wstring(1000 / kRateButtonCodes[i]) + L" Hz");
  }
  CreateToggle(precisionButton_, kPrecisionRect, LangText(u"str_pointer_improve"));
  CreateSlider(speedSlider_, kSpeedSliderId, kSpeedSliderRect,
               static_cast<int>(kPointerSpeedLowest), static_cast<int>(kPointerSpeedHighest),
               LangText(u"str_pointer_speed_title"));
  speedSlider_.trackLeft = kClickTrackLeft;
  speedSlider_.trackRight = kClickTrackRight;
  speedSlider_.thumb.trackLeft = kThumbTrackLeft;
  speedSlider_.thumb.trackRight = kThumbTrackRight;
  // Has to be set before the refresh below, which returns at once while it is false.
  created_ = true;
  RefreshFromProfile();
  return false;
}

void CADVDlg::RefreshFromProfile() {
  // Until OnInitDialog has made the controls there is nothing to set; it calls this method itself
  // at its end, so an earlier refresh loses nothing.
  if (!created_) return;
  PerformanceView view = PerformanceViewOf(Profile());
  precisionButton_.SetChecked(view.precisionTicked);
  speedSlider_.SetSliderValue(view.sliderPosition);
  InvalidateRect(speedSlider_.Handle(), nullptr, FALSE);
  ShowTicks(view.ticks);
  ShowRate(view.rateButton);
}

DpiTicks CADVDlg::Ticks() const {
  DpiTicks ticks{};
  for (size_t i = 0; i < kDpiButtonCount; ++i) ticks[i] = dpiButtons_[i].checked;
  return ticks;
}

void CADVDlg::ShowTicks(const DpiTicks& ticks) {
  for (size_t i = 0; i < kDpiButtonCount; ++i) dpiButtons_[i].SetChecked(ticks[i]);
}

// Checks the one button whose index matches and unchecks the others, which keeps the three
// exclusive.
void CADVDlg::ShowRate(size_t button) {
  for (size_t i = 0; i < rateButtons_.size(); ++i) rateButtons_[i].SetChecked(i == button);
}

// Finds the sender by comparing window handles. The levels are rebuilt at the end after a rate or
// precision click too, which also puts them in table order: stored levels {2000, 500, 0} become
// {500, 2000, 0} on the first click.
void CADVDlg::OnCommandFrom(HWND control) {
  ProfileRecord& record = Profile();
  for (size_t i = 0; i < kDpiButtonCount; ++i) {
    if (control != dpiButtons_[i].Handle()) continue;
    DpiTicks ticks = Ticks();
    // The click is tried on a copy of the ticks; when it is refused, neither the buttons nor the
    // levels derived from them change.
    if (ClickDpiButton(ticks, i)) ShowTicks(ticks);
  }
  for (size_t i = 0; i < rateButtons_.size(); ++i) {
    if (control != rateButtons_[i].Handle()) continue;
    ShowRate(i);
    record.reportRate = kRateButtonCodes[i];
  }
  if (control == precisionButton_.Handle()) {
    // CreateToggle turns flipOnPress off, so the tick is changed here, and the profile then takes
    // the new state.
    precisionButton_.SetChecked(!precisionButton_.checked);
    record.enhancePointerPrecision = precisionButton_.checked ? 1 : 0;
  }
  // Whatever sent the command, the levels follow the ticked buttons in table order.
  record.dpiLevels = LevelsFromTicks(Ticks());
}

bool CADVDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_COMMAND && IsClick(wParam, lParam)) {
    OnCommandFrom(reinterpret_cast<HWND>(lParam));
    result = 0;
    return true;
  }
  if (message == kSliderValueMessage) {
    // The message carries the slider's control id in lParam and its position in wParam; the
    // position is stored as it comes.
    if (lParam == kSpeedSliderId) Profile().pointerSpeed = static_cast<uint32_t>(wParam);
    result = 0;
    return true;
  }
  return SettingsPage::OnMessage(message, wParam, lParam, result);
}

}  // namespace t7
