#include "controls/info_dlg_win.h"

#include "controls/accessible_name_win.h"
#include "controls/language_text_win.h"
#include "text/language.h"
#include "win/text_win.h"

namespace t7 {

namespace {

constexpr SIZE kPictureSize{330, 160};

win::Bitmap LoadBitmapResource(int number) {
  return win::Bitmap(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr),
                                                     MAKEINTRESOURCEW(number), IMAGE_BITMAP, 0, 0,
                                                     LR_CREATEDIBSECTION)));
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof(info), &info) == 0) return kPictureSize;
  return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace

CInfoDlg::CInfoDlg() : Dialog(kTemplate, kPictureSize) {}

void CInfoDlg::UsePictures(win::Bitmap background, win::Bitmap hover, win::Bitmap pressed) {
  background_ = std::move(background);
  hover_ = std::move(hover);
  pressed_ = std::move(pressed);
}

bool CInfoDlg::OnInitDialog() {
  SetWindowTextW(hwnd_, L"ZelvoT7InfoDlg");
  if (!background_) {
    const int* numbers = twoButtons ? kTwoButtonPictures : kOneButtonPictures;
    background_ = LoadBitmapResource(numbers[0]);
    hover_ = LoadBitmapResource(numbers[1]);
    pressed_ = LoadBitmapResource(numbers[2]);
  }
  SIZE size = BitmapSize(background_.Get());
  int x = (GetSystemMetrics(SM_CXFULLSCREEN) - size.cx) / 2;
  int y = (GetSystemMetrics(SM_CYFULLSCREEN) - size.cy) / 2;
  SetWindowPos(hwnd_, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);

  CreateButton(closeBox, kCloseBoxId, RECT{300, 0, 329, 29}, L"");
  controls::SetAccessibleName(closeBox.Handle(), LangText(u"str_window_close"));
  if (twoButtons) {
    CreateButton(okButton, IDOK, RECT{178, 127, 244, 159}, win::Wide(LanguageText(u"str_ok")));
    CreateButton(cancelButton, IDCANCEL, RECT{245, 127, 311, 159},
                 win::Wide(LanguageText(u"str_cancel")));
  } else {
    CreateButton(okButton, IDOK, RECT{240, 127, 306, 159}, win::Wide(LanguageText(u"str_ok")));
  }
  SetFocus(hwnd_);
  return false;
}

void CInfoDlg::CreateButton(CGDIBitmapBtn& button, int id, const RECT& rect,
                            const std::wstring& caption) {
  button.CreateButton(hwnd_, id, rect);
  button.CutPictures(background_.Get(), hover_.Get(), pressed_.Get(), background_.Get(), rect);
  if (&button != &closeBox) {
    button.hoverTextColour = RGB(255, 255, 255);
    button.normalTextColour = RGB(83, 97, 103);
    button.pressedTextColour = RGB(255, 255, 255);
    button.SetText(caption);
  }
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
  SIZE size = BitmapSize(background_.Get());
  if (background_) {
    win::MemoryDC picture(dc);
    win::Selection selection(picture, background_.Get());
    BitBlt(dc, 0, 0, size.cx, size.cy, picture, 0, 0, SRCCOPY);
  } else {
    RECT all{0, 0, size.cx, size.cy};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(83, 97, 103));
  win::Font font = win::MakeFont(14, FW_LIGHT, L"MS Shell Dlg");
  win::Selection fontSelection(dc, font.Get());
  RECT messageRect{90, 73, 305, 91};
  DrawTextW(dc, messageText.c_str(), static_cast<int>(messageText.size()), &messageRect,
            DT_VCENTER | DT_WORDBREAK | DT_NOCLIP | DT_END_ELLIPSIS);
  std::wstring heading = win::Wide(LanguageText(u"str_tips"));
  RECT headingRect{10, 9, 100, 23};
  DrawTextW(dc, heading.c_str(), static_cast<int>(heading.size()), &headingRect,
            DT_VCENTER | DT_WORDBREAK | DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS);
}

}  // namespace t7
