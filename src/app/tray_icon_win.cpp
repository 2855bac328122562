/*
 * Puts an icon into the notification area and keeps what is needed to add it again or resize it.
 * Both forms of Add fill data_, which stays valid after a refusal or a Remove, so AddAgain can
 * repeat the request from it. Icons loaded from a resource belong to ownIcon_ and are destroyed
 * only once the shell has been given a replacement or told to delete the entry.
 */
#include "app/tray_icon_win.h"

#include <shellapi.h>

#include <commctrl.h>

#include <cwchar>

#include "win/system_library_win.h"

namespace t7 {

namespace {

using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using LoadIconWithScaleDownFn = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);

template <size_t N>
void CopyCut(wchar_t (&field)[N], const std::wstring& text) {
  // wcsncpy writes no terminator when the text fills the count, hence the explicit one: a field of
  // 128 keeps at most 127 characters.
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

TrayIcon::~TrayIcon() {
  Remove();
  SetOwnIcon(nullptr);
}

// Takes ownership of `icon`; null just frees the current one. It must not be passed the handle
// already held, which would be destroyed and then kept.
void TrayIcon::SetOwnIcon(HICON icon) {
  if (ownIcon_ != nullptr) DestroyIcon(ownIcon_);
  ownIcon_ = icon;
}

bool TrayIcon::Add(HWND owner, UINT callbackMessage, int iconResource, win::DpiScale scale,
                   const std::wstring& tip, const std::wstring& balloonText) {
  HICON icon = LoadSmallIcon(iconResource, scale);
  const bool shown = Add(owner, callbackMessage, icon, tip, balloonText);
  SetOwnIcon(icon);  // after Add, which let go of the old one's place in the tray
  iconResource_ = iconResource;
  return shown;
}

bool TrayIcon::ChangeScale(win::DpiScale scale) {
  if (iconResource_ == 0 || !data_.hWnd) return false;
  HICON icon = LoadSmallIcon(iconResource_, scale);
  if (icon == nullptr) return false;
  // Stored even while no icon is shown, so that a later AddAgain uses the new size and not the
  // handle SetOwnIcon destroys below.
  data_.hIcon = icon;
  bool changed = false;
  if (added_) {
    // The flags are narrowed in a copy, because AddAgain needs the full set in data_ for the
    // callback, the tooltip and the balloon.
    NOTIFYICONDATAW change = data_;
    change.uFlags = NIF_ICON;
    changed = Shell_NotifyIconW(NIM_MODIFY, &change) != 0;
  }
  SetOwnIcon(icon);
  return changed;
}

int TrayIcon::SmallIconSize(win::DpiScale scale) {
  static const auto forDpi =
      win::SystemLibrary::Kept<GetSystemMetricsForDpiFn>(L"user32.dll", "GetSystemMetricsForDpi");
  if (forDpi != nullptr) {
    // A result of 0 means the call failed; the system-wide metric below then serves, as it does
    // where the export is absent.
    if (const int side = forDpi(SM_CXSMICON, static_cast<UINT>(scale.Dpi())); side > 0) return side;
  }
  return GetSystemMetrics(SM_CXSMICON);
}

HICON TrayIcon::LoadSmallIcon(int resource, win::DpiScale scale, HINSTANCE module) {
  const int side = SmallIconSize(scale);
  HINSTANCE program = module ? module : GetModuleHandleW(nullptr);
  // Version 6 of the common controls has it; the program has them loaded already.
  HMODULE controls = GetModuleHandleW(L"comctl32.dll");
  const auto scaleDown = controls ? reinterpret_cast<LoadIconWithScaleDownFn>(reinterpret_cast<void*>(
                                        GetProcAddress(controls, "LoadIconWithScaleDown")))
                                  : nullptr;
  HICON icon = nullptr;
  // LoadImageW steps in both when the export is missing and when the call fails; if it fails too,
  // the result is null.
  if (scaleDown == nullptr ||
      FAILED(scaleDown(program, MAKEINTRESOURCEW(resource), side, side, &icon))) {
    icon = static_cast<HICON>(
        LoadImageW(program, MAKEINTRESOURCEW(resource), IMAGE_ICON, side, side, 0));
  }
  return icon;
}

bool TrayIcon::AddAgain(bool withBalloon) {
  if (!data_.hWnd) return false;
  // After a refused add or a shell restart there is no icon: the delete is harmless.
  Shell_NotifyIconW(NIM_DELETE, &data_);
  NOTIFYICONDATAW again = data_;
  // Only the copy loses NIF_INFO, so a later call with the balloon can still show it.
  if (!withBalloon) again.uFlags &= ~static_cast<UINT>(NIF_INFO);
  added_ = Shell_NotifyIconW(NIM_ADD, &again) != 0;
  return added_;
}

UINT TrayIcon::TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

void TrayIcon::Remove() {
  // data_ is left as it is: only added_ tells whether the shell holds the icon, which makes a
  // second call do nothing.
  if (added_) Shell_NotifyIconW(NIM_DELETE, &data_);
  added_ = false;
}

}  // namespace t7
