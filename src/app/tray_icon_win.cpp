#include "app/tray_icon_win.h"

#include <shellapi.h>

#include <cwchar>

namespace t7 {

namespace {
template <size_t N>
void CopyCut(wchar_t (&field)[N], const std::wstring& text) {
  wcsncpy(field, text.c_str(), N - 1);
  field[N - 1] = 0;
}
}  // namespace

bool TrayIcon::Add(HWND owner, UINT callbackMessage, HICON icon, const std::wstring& tip,
                   const std::wstring& balloonText) {
  Remove();
  data_ = {};
  data_.cbSize = sizeof(data_);
  data_.hWnd = owner;
  data_.uID = 0;
  data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;
  data_.uCallbackMessage = callbackMessage;
  data_.hIcon = icon;
  CopyCut(data_.szTip, tip);
  CopyCut(data_.szInfoTitle, L"Running");
  CopyCut(data_.szInfo, balloonText);
  data_.dwInfoFlags = NIIF_INFO;
  data_.uTimeout = 5000;
  added_ = Shell_NotifyIconW(NIM_ADD, &data_) != 0;
  return added_;
}

bool TrayIcon::AddAgain(bool withBalloon) {
  if (!data_.hWnd) return false;
  // After a refused add or a shell restart there is no icon: the delete is harmless.
  Shell_NotifyIconW(NIM_DELETE, &data_);
  NOTIFYICONDATAW again = data_;
  if (!withBalloon) again.uFlags &= ~static_cast<UINT>(NIF_INFO);
  added_ = Shell_NotifyIconW(NIM_ADD, &again) != 0;
  return added_;
}

UINT TrayIcon::TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

void TrayIcon::Remove() {
  if (added_) Shell_NotifyIconW(NIM_DELETE, &data_);
  added_ = false;
}

}  // namespace t7
