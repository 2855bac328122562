#include "app/startup_win.h"

namespace t7 {

bool ReadModuleDirectory(std::wstring& directory) {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return false;
  std::wstring full(path, n);
  size_t slash = full.find_last_of(L'\\');
  directory = slash == std::wstring::npos ? std::wstring() : full.substr(0, slash + 1);
  return true;
}

bool ClaimSingleInstance() {
  CreateMutexW(nullptr, FALSE, kSingleInstanceMutex);
  if (GetLastError() != ERROR_ALREADY_EXISTS) return true;
  if (HWND running = FindWindowW(nullptr, kMainWindowTitle)) {
    PostMessageW(running, WM_TRAY_CALLBACK, 0, kTrayDoubleClick);
  }
  return false;
}

void HookLibrary::Capture(HWND receiver) const {
  if (SetReciveWindow) SetReciveWindow(receiver);
  if (SetHookStatus) SetHookStatus(1, 0);
}

void HookLibrary::StopCapture() const {
  if (SetHookStatus) SetHookStatus(0, 0);
}

void LoadHookLibrary(const std::wstring& programFolder, HookLibrary& hook) {
  hook.module = LoadLibraryW((programFolder + L"Tessor.dll").c_str());
  hook.installhook = ResolveExport<InstallHookFn>(hook.module, "installhook");
  hook.removehook = ResolveExport<RemoveHookFn>(hook.module, "removehook");
  hook.SetReciveWindow = ResolveExport<SetReciveWindowFn>(hook.module, "SetReciveWindow");
  hook.SetHookStatus = ResolveExport<SetHookStatusFn>(hook.module, "SetHookStatus");
  if (!hook.module || !hook.installhook || !hook.removehook || !hook.SetReciveWindow ||
      !hook.SetHookStatus) {
    MessageBoxW(nullptr, L"Load Tessor.dll failed", L"Warning", MB_OK);
  }
  if (hook.installhook) hook.installhook();
}

}  // namespace t7
