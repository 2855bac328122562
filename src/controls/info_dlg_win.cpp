/*
 * Builds and runs a small message box that is painted from one background picture, with bitmap
 * buttons over it. The pictures are either those handed in beforehand or the program's own, and
 * the first element of the skin array tells the two cases apart everywhere else. Initialisation
 * picks the pictures, takes the scale, sizes and centres the window and then creates the buttons,
 * each step using the one before. A click on a button ends the dialog with its result.
 */
#include "controls/info_dlg_win.h"

#include "controls/accessible_name_win.h"
#include "controls/language_text_win.h"
#include "text/language.h"
#include "win/text_win.h"

namespace t7 {

namespace {

constexpr SIZE kPictureSize{330, 160};
// These rectangles are both the place of a button in the dialog and the area its looks are taken
// from, so they must match the pictures. With two buttons OK moves left to 178..244 and Cancel
// follows at 245..311.
constexpr RECT kCloseBoxRect{300, 0, 329, 29};
constexpr RECT kOkRect{240, 127, 306, 159};
constexpr RECT kTwoButtonOkRect{178, 127, 244, 159};
constexpr RECT kCancelRect{245, 127, 311, 159};
constexpr RECT kMessageRect{90, 73, 305, 91};
constexpr RECT kHeadingRect{10, 9, 100, 23};

}  // namespace

CInfoDlg::CInfoDlg() : Dialog(kTemplate, kPictureSize) {}

// Takes effect only when called before the dialog is initialised, where a given background keeps
// the program's pictures from being used.
void CInfoDlg::UsePictures(win::Bitmap background, win::Bitmap hover, win::Bitmap pressed) {
  background_ = std::move(background);
  hover_ = std::move(hover);
  pressed_ = std::move(pressed);
}

bool CInfoDlg::OnInitDialog() {
  SetWindowTextW(hwnd_, L"ZelvoT7InfoDlg");
  // Without an owner (before the main window exists) the dialog takes the primary monitor's.
  if (Owner() == nullptr) SetLayoutScale(win::DpiScale::ForSystem());
  if (!background_) {
    const int* numbers = twoButtons ? kTwoButtonPictures : kOneButtonPictures;
    for (int i = 0; i < 3; ++i) skin_[i].emplace(numbers[i]);
  }
  // Must come before PictureSize, which asks the program's picture for its size at the current
  // scale.
  TakeScale();
  const SIZE size = PictureSize();
  // Centres on the primary monitor: with 1920 pixels available, a 330 pixel wide dialog starts at
  // 795.
  int x = (GetSystemMetrics(SM_CXFULLSCREEN) - size.cx) / 2;
  int y = (GetSystemMetrics(SM_CYFULLSCREEN) - size.cy) / 2;
  SetWindowPos(hwnd_, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);

  CreateButton(closeBox, kCloseBoxId, kCloseBoxRect, L"");
  controls::SetAccessibleName(closeBox.Handle(), LangText(u"str_window_close"));
  if (twoButtons) {
    CreateButton(okButton, IDOK, kTwoButtonOkRect, win::Wide(LanguageText(u"str_ok")));
    CreateButton(cancelButton, IDCANCEL, kCancelRect, win::Wide(LanguageText(u"str_cancel")));
  } else {
    CreateButton(okButton, IDOK, kOkRect, win::Wide(LanguageText(u"str_ok")));
  }
  SetFocus(hwnd_);
  // False tells the dialog manager to keep the focus just set instead of moving it to a control.
  return false;
}

void CInfoDlg::CreateButton(CGDIBitmapBtn& button, int id, const RECT& rect,
                            const std::wstring& caption) {
  button.CreateButton(hwnd_, id, rect);
  // The three program pictures are filled together, so testing the first is enough. The disabled
  // look is the plain background in both cases.
  if (skin_[0]) {
    button.ReferPictures(&*skin_[0], &*skin_[1], &*skin_[2], &*skin_[0], rect);
  } else {
    button.CutPictures(background_.Get(), hover_.Get(), pressed_.Get(), background_.Get(), rect);
  }
  if (&button != &closeBox) {
    button.hoverTextColour = RGB(255, 255, 255);
    button.normalTextColour = RGB(83, 97, 103);
    button.pressedTextColour = RGB(255, 255, 255);
    button.SetText(caption);
  }
}

void CInfoDlg::TakeScale() {
  const win::DpiScale scale = LayoutScale();
  for (std::optional<win::SkinPicture>& picture : skin_) {
    if (picture) picture->SetScale(scale);
  }
  font_ = scale.MakeFont(14, FW_LIGHT, L"MS Shell Dlg");
}

// A loaded program picture gives its own size. If it is missing, the design size is scaled, so 330
// x 160 becomes 495 x 240 at 150 %. Pictures handed in are measured and not scaled.
SIZE CInfoDlg::PictureSize() const {
  if (skin_[0] && skin_[0]->Exists()) return skin_[0]->Size();
  if (skin_[0]) return LayoutScale().Size(kPictureSize);
  return win::BitmapSize(background_.Get(), kPictureSize);
}

void CInfoDlg::OnLayoutScaleChanged() {
  // The pictures take the new scale first, because the size read next comes from them. The top
  // left corner stays where it is.
  TakeScale();
  const SIZE size = PictureSize();
  SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CInfoDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_ERASEBKGND:
      result = TRUE;
      return true;
    case WM_PAINT: {
      win::PaintDC dc(hwnd_);
      Paint(dc);
      result = 0;
      return true;
    }
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lParam);
      // The null test matters: a command that comes from no control has lParam 0, and the
      // one-button form never creates cancelButton, so the two could otherwise compare equal.
      if (from != nullptr && (from == closeBox.Handle() || from == cancelButton.Handle())) {
        EndDialog(IDCANCEL);
      } else if (from != nullptr && from == okButton.Handle()) {
        EndDialog(IDOK);
      }
      return Dialog::OnMessage(message, wParam, lParam, result);
    }
    default:
      return Dialog::OnMessage(message, wParam, lParam, result);
  }
}

void CInfoDlg::Paint(HDC dc) const {
  const SIZE size = PictureSize();
  HBITMAP shown = skin_[0] ? skin_[0]->Get() : background_.Get();
  if (shown) {
    win::MemoryDC picture(dc);
    win::Selection selection(picture, shown);
    BitBlt(dc, 0, 0, size.cx, size.cy, picture, 0, 0, SRCCOPY);
  } else {
    RECT all{0, 0, size.cx, size.cy};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(83, 97, 103));
  const win::DpiScale scale = LayoutScale();
  win::Selection fontSelection(dc, font_.Get());
  RECT messageRect = scale.Rect(kMessageRect);
  // DT_VCENTER counts only together with DT_SINGLELINE, so the message starts at the top of its
  // rectangle and wraps, while the heading below is centred on one line.
  DrawTextW(dc, messageText.c_str(), static_cast<int>(messageText.size()), &messageRect,
            DT_VCENTER | DT_WORDBREAK | DT_NOCLIP | DT_END_ELLIPSIS);
  std::wstring heading = win::Wide(LanguageText(u"str_tips"));
  RECT headingRect = scale.Rect(kHeadingRect);
  DrawTextW(dc, heading.c_str(), static_cast<int>(heading.size()), &headingRect,
            DT_VCENTER | DT_WORDBREAK | DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS);
}

}  // namespace t7
