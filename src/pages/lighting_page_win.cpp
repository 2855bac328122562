/*
 * Shows and edits a profile's lighting: preset swatches, custom colour, mode, brightness and
 * speed. Clicks, slider moves and picks from the colour strip change the profile record first.
 * RefreshLighting then sets buttons and sliders from it and leaves the numbers in editValues_,
 * from which FillEdits writes the edits, so FillEdits must run second. Typing goes the other way,
 * from the edits through TakeEditChange into the profile, with no refill that would overwrite the
 * text being typed. A count of fills underway keeps the page's own rewrites from being read as
 * typing.
 */
#include "pages/lighting_page_win.h"

#include <windowsx.h>

#include "controls/accessible_name_win.h"
#include "controls/accessible_names.h"
#include "controls/language_text_win.h"
#include "text/language.h"
#include "win/text_win.h"

namespace t7 {

namespace {

constexpr RECT kPresetSourceRect = {95, 30, 118, 52};
constexpr RECT kCustomSourceRect = {423, 30, 445, 52};
constexpr RECT kColourButtonRect = {448, 80, 469, 101};
constexpr RECT kSliderRects[3] = {{496, 73, 662, 88}, {496, 101, 662, 116}, {496, 129, 662, 144}};
// The thumbs run over the tinted grooves of the picture, from x 500 to 657.
constexpr int kTrackLeft = 500;
constexpr int kTrackRight = 657;
// Indexed by LightingEdit: the first three stand beside the sliders, the last two beside the
// brightness and speed step buttons.
constexpr RECT kEditRects[kLightingEditCount] = {{670, 73, 695, 88},  {670, 101, 695, 116},
                                                 {670, 129, 695, 144}, {325, 258, 342, 270},
                                                 {640, 258, 655, 270}};
constexpr RECT kColourStrip = {504, 162, 695, 178};
constexpr RECT kModeRects[4] = {{145, 255, 165, 275}, {442, 255, 461, 275}, {145, 280, 165, 305},
                                {442, 280, 461, 305}};
constexpr RECT kBrightnessUpRect = {344, 255, 359, 265};
constexpr RECT kBrightnessDownRect = {344, 265, 359, 275};
constexpr RECT kSpeedUpRect = {657, 255, 672, 265};
constexpr RECT kSpeedDownRect = {657, 265, 672, 275};
constexpr int kSwatchRowTops[4] = {62, 95, 127, 158};
constexpr int kSwatchRowBottoms[4] = {92, 125, 157, 191};

constexpr PaintedLabel kLabels[] = {
    {u"str_led_preSet", {125, 35, 305, 50}, DT_LEFT},
    {u"str_led_diySet", {450, 35, 658, 50}, DT_LEFT},
    {u"str_led_title", {145, 231, 280, 257}, DT_LEFT},
    {u"str_led_brealways", {175, 251, 250, 276}, DT_LEFT},
    {u"str_led_norbre", {467, 251, 555, 276}, DT_LEFT},
    {u"str_led_ledcycle", {175, 281, 291, 301}, DT_LEFT},
    {u"str_led_apmbre", {467, 281, 585, 301}, DT_LEFT},
    {u"str_led_brightness_adjustment", {240, 251, 318, 277}, DT_RIGHT},
    {u"str_led_speed_adjustment", {511, 251, 630, 277}, DT_RIGHT},
};

// Swatches run left to right in rows of eight, and the four table rows limit k to 31. Swatch 10 is
// in row 1, column 2: left 108 + 64 = 172, right 205, top 95, bottom 125.
RECT SwatchRect(size_t k) {
  size_t row = k / 8;
  int left = 108 + 32 * static_cast<int>(k % 8);
  return {left, kSwatchRowTops[row], left + 33, kSwatchRowBottoms[row]};
}

// Sliders, their labels and these channels share one index, so the arrays must keep the same
// order.
constexpr ColourChannel kSliderChannels[3] = {ColourChannel::Red, ColourChannel::Green,
                                              ColourChannel::Blue};
// The sliders' labels, which are the words of a colour's name too.
constexpr const char16_t* kSliderLabels[3] = {u"str_led_red", u"str_led_green", u"str_led_blue"};
// The texts of the mode buttons, in layout order (modes 1, 2, 4, 3).
constexpr const char16_t* kModeNames[4] = {u"str_led_brealways", u"str_led_norbre",
                                           u"str_led_ledcycle", u"str_led_apmbre"};

// A colour's name: its red, green and blue values.
std::u16string ColourText(uint32_t colour) {
  const controls::ChannelWords words{LanguageText(kSliderLabels[0]), LanguageText(kSliderLabels[1]),
                                     LanguageText(kSliderLabels[2])};
  return controls::ColourName(colour, words);
}

// Posted to itself behind the changes of a fill of the edits.
constexpr UINT WM_EDITS_FILLED = WM_APP + 0x31;

}  // namespace

CLedSetDlg::CLedSetDlg(const PageContext& context)
    : SettingsPage(kTemplate, context, {143, 141, 142}, kLabels) {}

std::unique_ptr<ConfiguratorPage> MakeLightingPage(const PageContext& context) {
  return std::make_unique<CLedSetDlg>(context);
}

// Gives sliders and edits consecutive ids from a first id, from which the handlers get the array
// index back by subtraction. The created_ flag is set last, so a refresh that comes earlier does
// nothing.
bool CLedSetDlg::OnInitDialog() {
  LoadPictures();
  for (size_t k = 0; k < kSwatchCount; ++k) {
    CreateToggle(swatches_[k], SwatchRect(k), win::Wide(ColourText(kPresetSwatches[k])));
  }
  CreateToggle(presetSource_, kPresetSourceRect, LangText(u"str_led_preSet"));
  CreateToggle(customSource_, kCustomSourceRect, LangText(u"str_led_diySet"));
  colourButton_.border = true;
  colourButton_.CreateButton(hwnd_, 0, kColourButtonRect);
  for (size_t i = 0; i < sliders_.size(); ++i) {
    CPngHSliderBar& bar = sliders_[i];
    CreateSlider(bar, kFirstSliderId + static_cast<int>(i), kSliderRects[i], 0, 255,
                 LangText(kSliderLabels[i]));
    bar.trackLeft = kTrackLeft;
    bar.trackRight = kTrackRight;
    // The thumb's track counts from the slider's own left edge: 500 - 496 = 4 and 657 - 496 = 161.
    bar.thumb.trackLeft = kTrackLeft - kSliderRects[i].left;
    bar.thumb.trackRight = kTrackRight - kSliderRects[i].left;
  }
  for (size_t i = 0; i < kLightingEditCount; ++i) {
    CBitmapEdit& edit = edits_[i];
    const RECT& r = kEditRects[i];
    NumberRange own = EditOwnRange(static_cast<LightingEdit>(i));
    edit.lowestNumber = own.lowest;
    edit.highestNumber = own.highest;
    // Three digits fit the narrow wells only in the small face and without margins.
    edit.fontHeight = 12;
    edit.CreateEdit(hwnd_, kFirstEditId + static_cast<int>(i), r, ES_NUMBER | ES_CENTER);
    SendMessageW(edit.Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    SetEditBackground(edit, r);
  }
  for (size_t i = 0; i < modeButtons_.size(); ++i) {
    CreateToggle(modeButtons_[i], kModeRects[i], LangText(kModeNames[i]));
  }
  // The step buttons are plain push buttons: pressed while held.
  struct Step {
    CGDIBitmapBtn* button;
    RECT rect;
    const char16_t* name;
  };
  for (const Step& step : {Step{&brightnessUp_, kBrightnessUpRect, u"str_led_brightness_up"},
                           Step{&brightnessDown_, kBrightnessDownRect, u"str_led_brightness_down"},
                           Step{&speedUp_, kSpeedUpRect, u"str_led_speed_up"},
                           Step{&speedDown_, kSpeedDownRect, u"str_led_speed_down"}}) {
    CreateToggle(*step.button, step.rect, LangText(step.name));
    step.button->twoStateMode = false;
  }
  // The main window refreshes the page once the active profile is loaded; until then the
  // edits stay empty, so no change of theirs is read against a profile not yet there.
  created_ = true;
  return false;
}

void CLedSetDlg::RefreshFromProfile() {
  if (!created_) return;
  RefreshLighting();
  FillEdits();
}

// Leaves the text of the edits alone; callers that want the new numbers shown call FillEdits
// afterwards.
void CLedSetDlg::RefreshLighting() {
  if (!created_) return;
  LightingView view = LightingViewOf(Profile());
  // All swatches are released first, so at most one ends up pressed, and none when the view names
  // no swatch.
  for (CGDIBitmapBtn& swatch : swatches_) swatch.SetChecked(false);
  presetSource_.SetChecked(view.presetSourcePressed);
  customSource_.SetChecked(view.customSourcePressed);
  if (view.pressedSwatch) swatches_[*view.pressedSwatch].SetChecked(true);
  ShowCustomColour();
  editValues_ = view.editValues;
  // When the view names no mode button, the four keep the state they had.
  if (view.pressedModeButton) {
    for (size_t i = 0; i < modeButtons_.size(); ++i) modeButtons_[i].SetChecked(i == *view.pressedModeButton);
  }
}

// Also runs on its own while a colour value is being typed, so it updates the button, its
// accessible name and the sliders but no edit.
void CLedSetDlg::ShowCustomColour() {
  uint32_t colour = Profile().customColour;
  colourButton_.red = ColourByte(colour, ColourChannel::Red);
  colourButton_.green = ColourByte(colour, ColourChannel::Green);
  colourButton_.blue = ColourByte(colour, ColourChannel::Blue);
  colourButton_.Invalidate();
  controls::SetAccessibleName(
      colourButton_.Handle(),
      win::Wide(controls::NameWithDetail(LanguageText(u"str_led_diySet"), ColourText(colour))));
  for (size_t i = 0; i < sliders_.size(); ++i) sliders_[i].SetSliderValue(ColourByte(colour, kSliderChannels[i]));
}

void CLedSetDlg::FillEdits() {
  bool rewritten = false;
  for (size_t i = 0; i < kLightingEditCount; ++i) {
    std::wstring text = std::to_wstring(editValues_[i]);
    // Each rewrite comes back as a change of its own, read as none; an edit that already
    // shows its value is left alone.
    if (edits_[i].Text() == text) continue;
    SetWindowTextW(edits_[i].Handle(), text.c_str());
    rewritten = true;
  }
  // The edits now show the profile's values, so none of them counts as typed in any more.
  typed_ = {};
  // The marker queues behind the change messages of the rewrites, and OnEditChanged ignores
  // changes until it is handled. The count rises only when the post succeeds, since otherwise
  // nothing would lower it again and typing would stay ignored. It is a count and not a flag
  // because fills can overlap: after two in a row it goes 2, 1, 0, and the first marker does not
  // let the second fill's changes through.
  if (rewritten && PostMessageW(hwnd_, WM_EDITS_FILLED, 0, 0)) ++fillsUnderway_;
}

// Finds the clicked control by comparing window handles, changes the record accordingly and then
// shows the result.
void CLedSetDlg::OnCommandFrom(HWND control) {
  ProfileRecord& record = Profile();
  bool step = false;
  for (size_t k = 0; k < kSwatchCount; ++k) {
    if (control == swatches_[k].Handle()) ChooseSwatch(record, k);
  }
  for (size_t i = 0; i < modeButtons_.size(); ++i) {
    if (control == modeButtons_[i].Handle()) record.lightingMode = kModeButtonModes[i];
  }
  if (control == colourButton_.Handle() || control == customSource_.Handle()) {
    UseCustomColour(record, true);
  } else if (control == presetSource_.Handle()) {
    UseCustomColour(record, false);
  } else if (control == brightnessUp_.Handle() || control == brightnessDown_.Handle()) {
    StepBrightness(record, control == brightnessUp_.Handle());
    step = true;
  } else if (control == speedUp_.Handle() || control == speedDown_.Handle()) {
    StepLightingSpeed(record, control == speedUp_.Handle());
    step = true;
  }
  // Runs after every click, so the buttons follow the profile and not whatever state the click
  // left them in.
  RefreshLighting();
  // Only the step buttons refill the edits; after other clicks, text and typed marks stay as they
  // are.
  if (step) FillEdits();
}

// An id outside the three sliders is ignored. The second slider's id gives index 1, the green
// channel.
void CLedSetDlg::OnSliderMoved(int sliderId, uint32_t position) {
  int index = sliderId - kFirstSliderId;
  if (index < 0 || index >= static_cast<int>(sliders_.size())) return;
  MoveColourSlider(Profile(), kSliderChannels[index], position);
  RefreshLighting();
  FillEdits();
}

// Takes a change only when the user made it: changes that arrive during a fill or while the
// refusal message is open are dropped before the edit is marked as typed.
void CLedSetDlg::OnEditChanged(int editId) {
  int index = editId - kFirstEditId;
  if (refusing_ || fillsUnderway_ > 0 || index < 0 || index >= static_cast<int>(kLightingEditCount)) {
    return;
  }
  typed_[static_cast<size_t>(index)] = true;
  LightingEditTexts texts;
  for (size_t i = 0; i < kLightingEditCount; ++i) texts[i] = win::Utf16(edits_[i].Text());
  auto sender = static_cast<LightingEdit>(index);
  std::optional<EditRefusal> refusal =
      TakeEditChange(Profile(), texts, typed_, editValues_, sender);
  // The first three edits hold the colour channels; brightness and speed do not alter the colour
  // button or the sliders.
  if (index < 3) ShowCustomColour();
  if (!refusal) return;
  // The framework's own message for a value it cannot take; then the edit it could not read
  // has the focus with its text selected, ready to be typed over.
  refusing_ = true;
  // The box runs its own message loop, so edit changes can arrive here again while it is open;
  // refusing_ stops them from raising a second box. Its owner is the top-level window, which keeps
  // the whole window disabled meanwhile, not just this page.
  MessageBoxW(GetAncestor(hwnd_, GA_ROOT), win::Wide(RefusalMessage(*refusal)).c_str(), L"T7Mouse",
              MB_OK | MB_ICONEXCLAMATION);
  refusing_ = false;
  HWND refused = edits_[static_cast<size_t>(refusal->edit)].Handle();
  SetFocus(refused);
  SendMessageW(refused, EM_SETSEL, 0, -1);
}

bool CLedSetDlg::OverColourStrip(POINT at) const {
  // The constant is in layout units while the point is in client pixels, so the strip is scaled
  // before the test.
  const RECT strip = LayoutScale().Rect(kColourStrip);
  return PtInRect(&strip, at) != FALSE;
}

bool CLedSetDlg::OnLeftButtonDown(POINT at) {
  if (!OverColourStrip(at)) return false;
  COLORREF pixel = CLR_INVALID;
  {
    win::ClientDC dc(hwnd_);
    // The colour is read from the screen, so the pick is whatever is displayed under the pointer.
    pixel = GetPixel(dc, at.x, at.y);
  }
  // GetPixel gives CLR_INVALID for a point outside the clipping region; the click is then used up
  // without changing the profile.
  if (pixel == CLR_INVALID) return true;
  PickStripColour(Profile(), pixel);
  RefreshLighting();
  FillEdits();
  return true;
}

// Returns true for a message dealt with here, with its answer in result; the rest goes on to
// SettingsPage.
bool CLedSetDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_COMMAND:
      // Notifications other than clicks go to the base class.
      if (!IsClick(wParam, lParam)) break;
      OnCommandFrom(reinterpret_cast<HWND>(lParam));
      return true;
    case kSliderValueMessage:
      OnSliderMoved(static_cast<int>(lParam), static_cast<uint32_t>(wParam));
      return true;
    case kEditChangedMessage:
      OnEditChanged(static_cast<int>(lParam));
      return true;
    case WM_EDITS_FILLED:
      // Ends one fill; once the count is back at 0, edit changes are taken as typing again.
      if (fillsUnderway_ > 0) --fillsUnderway_;
      return true;
    case WM_LBUTTONDOWN:
      if (OnLeftButtonDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) return true;
      break;
    case WM_SETCURSOR: {
      POINT at{};
      GetCursorPos(&at);
      ScreenToClient(hwnd_, &at);
      // The message carries a hit-test code but no position, so the pointer's place is fetched
      // above. Outside the strip the base class chooses the cursor.
      if (LOWORD(lParam) != HTCLIENT || !OverColourStrip(at)) break;
      SetCursor(LoadCursorW(nullptr, IDC_CROSS));
      // TRUE tells Windows that the cursor is set, so no further processing replaces the cross.
      result = TRUE;
      return true;
    }
    default:
      break;
  }
  return SettingsPage::OnMessage(message, wParam, lParam, result);
}

}  // namespace t7
