/*
 * Shows the stored macros in a dialog list and hands the caller the one picked. Set
 * initialPosition before the dialog runs, since OnInitDialog reads it once after filling the list.
 * Choose writes chosenId and chosenPosition and ends the dialog with IDOK; cancelling leaves them
 * as they were. The skin picture sets the window size, so TakeScale must run before WindowSize
 * whenever the scale changes.
 */
#include "macros/macro_manager_dlg_win.h"

#include "controls/accessible_name_win.h"
#include "controls/language_text_win.h"
#include "text/language.h"
#include "win/text_win.h"

namespace t7 {

namespace {

constexpr SIZE kMinimumSize{241, 256};
constexpr int kNormalPicture = 165;
constexpr int kHoverPicture = 163;
constexpr int kPressedPicture = 164;

constexpr RECT kHeadingRect{10, 6, 100, 26};
constexpr RECT kListRect{5, 30, 234, 219};
constexpr RECT kOkRect{163, 224, 229, 256};
constexpr RECT kCloseRect{211, 0, 241, 27};

}  // namespace

CDlgMacro::CDlgMacro(CMacroStore& macros)
    : win::Dialog(kTemplate, kMinimumSize),
      macros_(macros),
      normal_(kNormalPicture),
      hover_(kHoverPicture),
      pressed_(kPressedPicture) {}

bool CDlgMacro::OnInitDialog() {
  SetWindowTextW(hwnd_, kTitle);
  TakeScale();
  const SIZE size = WindowSize();
  const int x = (GetSystemMetrics(SM_CXFULLSCREEN) - size.cx) / 2;
  const int y = (GetSystemMetrics(SM_CYFULLSCREEN) - size.cy) / 2;
  SetWindowPos(hwnd_, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);

  // The list gets only the brush handle, so the member keeps the brush alive as long as the
  // dialog.
  listBrush_.Reset(CreateSolidBrush(RGB(1, 1, 1)));
  list_.renameAllowed = false;
  list_.CreateList(hwnd_, kListId, kListRect);
  list_.SetRowHeight(16);
  list_.textColour = RGB(46, 55, 65);
  list_.selectedTextColour = RGB(21, 139, 185);
  list_.selectionColour = RGB(17, 17, 17);
  list_.backgroundBrush = listBrush_.Get();
  controls::SetAccessibleName(list_.Handle(), LangText(u"str_macro_list"));

  okButton_.normalTextColour = RGB(83, 97, 103);
  okButton_.hoverTextColour = RGB(255, 255, 255);
  okButton_.pressedTextColour = RGB(255, 255, 255);
  CreateButton(okButton_, kOkRect);
  const std::wstring ok = win::Wide(LanguageText(u"str_ok"));
  okButton_.SetText(ok);
  okButton_.SetToolTip(ok);
  CreateButton(closeButton_, kCloseRect);
  controls::SetAccessibleName(closeButton_.Handle(), LangText(u"str_window_close"));

  SendMessageW(list_.Handle(), LB_RESETCONTENT, 0, 0);
  for (const MacroListEntry& macro : macros_.EnumMacros()) {
    list_.AddRow(macro.id, win::Wide(macro.name), 0, false);
  }
  // Adding selects each new row; the list starts at its top with no row selected unless the
  // position names one of its rows.
  SendMessageW(list_.Handle(), LB_SETTOPINDEX, 0, 0);
  SendMessageW(list_.Handle(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  // Position 3 selects row index 2; 0, or a position past the last row, leaves the list without a
  // selection.
  if (initialPosition >= 1 && initialPosition <= static_cast<uint32_t>(list_.RowCount())) {
    SendMessageW(list_.Handle(), LB_SETCURSEL, initialPosition - 1, 0);
  }
  return true;
}

void CDlgMacro::CreateButton(CGDIBitmapBtn& button, const RECT& rect) {
  // Both buttons get control id 0, which is why OnMessage tells them apart by window handle.
  button.CreateButton(hwnd_, 0, rect);
  button.ReferPictures(&normal_, &hover_, &pressed_, &normal_, rect);
}

void CDlgMacro::TakeScale() {
  const win::DpiScale scale = LayoutScale();
  for (win::SkinPicture* picture : {&normal_, &hover_, &pressed_}) picture->SetScale(scale);
  font_ = scale.MakeFont(14, 300, L"MS Shell Dlg");
}

SIZE CDlgMacro::WindowSize() const {
  // Without the picture the window falls back to the minimum size at the layout scale.
  return normal_.Exists() ? normal_.Size() : LayoutScale().Size(kMinimumSize);
}

void CDlgMacro::OnLayoutScaleChanged() {
  TakeScale();
  const SIZE size = WindowSize();
  // SWP_NOMOVE makes the zero position ignored, so the window stays where it was dragged.
  SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgMacro::Choose() {
  const LRESULT row = SendMessageW(list_.Handle(), LB_GETCURSEL, 0, 0);
  if (row == LB_ERR) return;
  // The results are stored before EndDialog so that the caller finds them when the dialog returns;
  // row 0 gives position 1.
  chosenId = list_.RowData(static_cast<int>(row));
  chosenPosition = static_cast<uint32_t>(row) + 1;
  EndDialog(IDOK);
}

void CDlgMacro::Paint() {
  win::PaintDC dc(hwnd_);
  const SIZE size = WindowSize();
  if (HBITMAP picture = normal_.Get()) {
    win::MemoryDC source(dc);
    win::Selection keep(source, picture);
    BitBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
  }
  win::Selection font(dc, font_.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(88, 99, 105));
  RECT heading = LayoutScale().Rect(kHeadingRect);
  const std::wstring text = win::Wide(LanguageText(u"str_macro_list"));
  DrawTextW(dc, text.c_str(), -1, &heading,
            DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP);
}

bool CDlgMacro::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_PAINT:
      Paint();
      return true;
    case WM_ERASEBKGND:
      // Paint covers the window with the picture, so erasing first would only flicker.
      result = TRUE;
      return true;
    case WM_LBUTTONDOWN:
      // Reporting a press on the caption makes Windows run its own move loop, so the window can be
      // dragged by its bare background. The mouse capture must be free for that loop.
      ReleaseCapture();
      SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
      return true;
    case WM_DPICHANGED:  // dragged to a display of another scale
      FollowDpiChange(wParam, lParam);
      return true;
    case WM_CLOSE:
      EndDialog(IDCANCEL);
      return true;
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lParam);
      // The null check keeps a command without a control from matching a button that has no
      // window.
      if (from && from == okButton_.Handle()) {
        Choose();
        return true;
      }
      if (from && from == closeButton_.Handle()) {
        EndDialog(IDCANCEL);
        return true;
      }
      return win::Dialog::OnMessage(message, wParam, lParam, result);
    }
    default:
      return win::Dialog::OnMessage(message, wParam, lParam, result);
  }
}

}  // namespace t7
