/*
 * Runs the modal dialog in which the user enters a key combination. Keys arrive as messages from
 * the hook library, modifiers also through four tick buttons, and both feed keys_, from which the
 * ticks and the combination text are drawn. The hook is captured at the end of initialisation and
 * released in Finish, through which the dialog's own ways of closing all pass. The caller reads
 * the result from record after an IDOK.
 */
#include "buttons/combo_dlg_win.h"

#include "app/swallowed_keys.h"
#include "buttons/key_tables.h"
#include "controls/accessible_name_win.h"
#include "controls/language_text_win.h"
#include "text/language.h"
#include "win/text_win.h"

namespace t7 {

namespace {

constexpr SIZE kSize{349, 185};
constexpr int kNormalPicture = 161;
constexpr int kHoverPicture = 159;
constexpr int kPressedPicture = 160;
constexpr COLORREF kTextColour = RGB(88, 99, 105);

// The rectangles below are in unscaled layout units, like kSize; LayoutScale converts them where
// they are used for drawing.
constexpr RECT kCloseRect{318, 0, 348, 29};
constexpr RECT kOkRect{260, 152, 326, 184};
constexpr RECT kModifierRects[4] = {
    {42, 54, 92, 68}, {42, 79, 92, 93}, {42, 104, 99, 118}, {42, 129, 92, 143}};
// Bit, rectangle and tip of a modifier share one index, so the three arrays must keep the same
// order.
constexpr uint8_t kModifierBits[4] = {kModCtrl, kModAlt, kModShift, kModWin};
constexpr const wchar_t* kModifierTips[4] = {L"Ctrl", L"Alt", L"Shift", L"Win"};

constexpr RECT kTitleRect{11, 5, 140, 21};
constexpr RECT kTipsRect{151, 57, 320, 71};
constexpr RECT kKeyRect{152, 87, 310, 110};
constexpr UINT kTextFormat = 0x8134;     // single line, vertically centred, ellipsis, no clip
constexpr UINT kKeyTextFormat = 0x8135;  // the same, centred

}  // namespace

CComboDlg::CComboDlg(const HookLibrary& hook)
    : win::Dialog(kTemplate, kSize),
      hook_(hook),
      normal_(kNormalPicture),
      hover_(kHoverPicture),
      pressed_(kPressedPicture) {}

bool CComboDlg::OnInitDialog() {
  // Clears what an earlier run left, so that a cancelled dialog holds no old combination.
  record = FunctionRecord{};
  SetWindowTextW(hwnd_, kTitle);
  // Must come before the buttons are created, as they refer to the pictures scaled here.
  TakeScale();
  const SIZE size = LayoutScale().Size(kSize);
  // Centres on the primary display: at normal scale and 1920 pixels of width, x is (1920 - 349) /
  // 2 = 785.
  const int x = (GetSystemMetrics(SM_CXFULLSCREEN) - size.cx) / 2;
  const int y = (GetSystemMetrics(SM_CYFULLSCREEN) - size.cy) / 2;
  SetWindowPos(hwnd_, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);

  CreateButton(closeButton_, kCloseRect, nullptr);
  // This button has no tip, from which CreateButton would otherwise take the accessible name.
  controls::SetAccessibleName(closeButton_.Handle(), LangText(u"str_window_close"));
  okButton_.normalTextColour = RGB(83, 97, 103);
  okButton_.hoverTextColour = RGB(255, 255, 255);
  okButton_.pressedTextColour = RGB(255, 255, 255);
  const std::wstring ok = win::Wide(LanguageText(u"str_ok"));
  CreateButton(okButton_, kOkRect, ok.c_str());
  okButton_.SetText(ok);
  for (int i = 0; i < 4; ++i) {
    modifierButtons_[i].twoStateMode = true;
    // The ticks are set by ShowTicks from keys_, so a press must not flip the button by itself as
    // well.
    modifierButtons_[i].flipOnPress = false;
    CreateButton(modifierButtons_[i], kModifierRects[i], kModifierTips[i]);
  }

  // Last, so that no key is forwarded before the buttons that show it exist.
  hook_.Capture(hwnd_);
  return true;
}

// All the buttons share the dialog's own pictures and pass their rectangle along with them; the
// normal picture also fills the fourth place.
void CComboDlg::CreateButton(CGDIBitmapBtn& button, const RECT& rect, const wchar_t* tip) {
  button.CreateButton(hwnd_, 0, rect);
  button.ReferPictures(&normal_, &hover_, &pressed_, &normal_, rect);
  if (tip) button.SetToolTip(tip);
  if (tip) controls::SetAccessibleName(button.Handle(), tip);  // its name too
}

// Run at the start and on each change of scale, so pictures and font always match the window size
// set right after it.
void CComboDlg::TakeScale() {
  const win::DpiScale scale = LayoutScale();
  for (win::SkinPicture* picture : {&normal_, &hover_, &pressed_}) picture->SetScale(scale);
  font_ = scale.MakeFont(14, 300, L"MS Shell Dlg");
}

void CComboDlg::OnLayoutScaleChanged() {
  TakeScale();
  const SIZE size = LayoutScale().Size(kSize);
  // Changes the size alone; the window stays where the user has dragged it.
  SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CComboDlg::ShowTicks() {
  for (int i = 0; i < 4; ++i) modifierButtons_[i].SetChecked(keys_.Ticked(kModifierBits[i]));
}

// Forwarding stops before the dialog ends, so the hook is not left sending keys to a window about
// to go.
void CComboDlg::Finish(bool confirmed) {
  hook_.StopCapture();
  EndDialog(confirmed ? IDOK : IDCANCEL);
}

bool CComboDlg::PreTranslateMessage(MSG& message) {
  // Returning true ends the handling here, which keeps such a key from working the dialog's
  // controls while it is being entered.
  if (IsSwallowedKey(message)) return true;
  return win::Dialog::PreTranslateMessage(message);
}

// Draws the background picture first and the three lines of text over it, reading the combination
// from keys_ each time. The selections are declared after their device contexts, so they are
// undone before those contexts are released.
void CComboDlg::Paint() {
  win::PaintDC dc(hwnd_);
  const win::DpiScale scale = LayoutScale();
  if (HBITMAP picture = normal_.Get()) {
    const SIZE size = scale.Size(kSize);
    win::MemoryDC source(dc);
    win::Selection keep(source, picture);
    BitBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
  }
  win::Selection font(dc, font_.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kTextColour);
  struct Line {
    std::wstring text;
    RECT rect;
    UINT format;
  };
  // Kept across paints, so the layout object is built only once.
  static const WindowsKeyboardLayout layout;
  Line lines[] = {
      {win::Wide(LanguageText(u"str_combo_title")), scale.Rect(kTitleRect), kTextFormat},
      {win::Wide(LanguageText(u"str_combo_tips")), scale.Rect(kTipsRect), kTextFormat},
      {win::Wide(KeyComboText(keys_.Record(), false, layout)), scale.Rect(kKeyRect),
       kKeyTextFormat},
  };
  for (Line& line : lines) DrawTextW(dc, line.text.c_str(), -1, &line.rect, line.format);
}

bool CComboDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_PAINT:
      Paint();
      return true;
    case WM_ERASEBKGND:
      // Claims the erase as done, because Paint covers the window with the picture; erasing first
      // would flicker.
      result = TRUE;
      return true;
    case WM_HOOK_KEY: {
      if (!hook_.ListeningFor(hwnd_)) return true;  // posted just before forwarding went off
      keys_.OnHookKey(static_cast<uint8_t>(wParam));
      // A hooked key may be a modifier, so the ticks are refreshed along with the text.
      ShowTicks();
      const RECT keyRect = LayoutScale().Rect(kKeyRect);
      InvalidateRect(hwnd_, &keyRect, FALSE);
      return true;
    }
    case WM_LBUTTONDOWN:
      // Lets the user drag the captionless picture by any free spot: the press is passed on as one
      // on a title bar, which needs the mouse capture released first.
      ReleaseCapture();
      SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
      return true;
    case WM_DPICHANGED:  // dragged to a display of another scale
      FollowDpiChange(wParam, lParam);
      return true;
    case WM_CLOSE:
      Finish(false);
      return true;
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lParam);
      // Only controls send their window handle; commands from menus or accelerators carry none and
      // end here.
      if (!from) return true;
      for (int i = 0; i < 4; ++i) {
        if (from != modifierButtons_[i].Handle()) continue;
        // Changes the state in keys_ first, then shows it on all four buttons.
        keys_.Toggle(kModifierBits[i]);
        ShowTicks();
        return true;
      }
      if (from == closeButton_.Handle()) {
        Finish(false);
      } else if (from == okButton_.Handle()) {
        // When Confirm yields nothing, the dialog closes as cancelled and record stays empty.
        std::optional<FunctionRecord> chosen = keys_.Confirm();
        if (chosen) record = *chosen;
        Finish(chosen.has_value());
      }
      return true;
    }
    default:
      return win::Dialog::OnMessage(message, wParam, lParam, result);
  }
}

}  // namespace t7
