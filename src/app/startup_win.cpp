/*
 * Finds the program's folder, settles whether another copy runs, and loads and switches the
 * keyboard hook. The folder keeps its trailing backslash because LoadHookLibrary appends the DLL
 * name to it directly. Capture and StopCapture share listening_, which ListeningFor compares with
 * the receiver.
 */
#include "app/startup_win.h"

namespace t7 {

bool ReadModuleDirectory(std::wstring& directory) {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A result equal to MAX_PATH means the path was cut, so it counts as a failure just like 0.
  if (n == 0 || n >= MAX_PATH) return false;
  std::wstring full(path, n);
  size_t slash = full.find_last_of(L'\\');
  directory = slash == std::wstring::npos ? std::wstring() : full.substr(0, slash + 1);
  return true;
}

InstanceVerdict JudgeInstanceMutex(bool created, DWORD error) {
  // CreateMutexW returns a valid handle for an existing mutex too, so the error is tested whatever
  // `created` says. Any other failure counts as the only copy, and the program still starts.
  if (error == ERROR_ALREADY_EXISTS) return InstanceVerdict::OtherCopyRuns;
  if (!created && error == ERROR_ACCESS_DENIED) return InstanceVerdict::OtherCopyRuns;
  return InstanceVerdict::OnlyCopy;
}

bool ClaimSingleInstance() {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, kSingleInstanceMutex);
  if (JudgeInstanceMutex(mutex != nullptr, GetLastError()) == InstanceVerdict::OnlyCopy) return true;
  if (HWND running = FindWindowW(nullptr, kMainWindowTitle)) {
    PostMessageW(running, WM_TRAY_CALLBACK, 0, kTrayDoubleClick);
  }
  return false;
}

void AllowMessagesFromOtherPrograms(HWND window, UINT taskbarCreated) {
  using FilterFn = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
  static const auto filter = reinterpret_cast<FilterFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "ChangeWindowMessageFilterEx")));
  if (!filter) return;
  constexpr DWORD kAllow = 1;  // MSGFLT_ALLOW
  filter(window, WM_TRAY_CALLBACK, kAllow, nullptr);
  if (taskbarCreated) filter(window, taskbarCreated, kAllow, nullptr);
}

void HookLibrary::Capture(HWND receiver) const {
  if (SetReciveWindow) SetReciveWindow(receiver);
  if (SetHookStatus) SetHookStatus(1, 0);
  // Both exports are needed for keys to arrive; with either one missing, ListeningFor stays false
  // for every receiver.
  listening_ = SetReciveWindow && SetHookStatus ? receiver : nullptr;
}

void HookLibrary::StopCapture() const {
  // Cleared before the hook is told to stop, so that keys already posted find ListeningFor false.
  listening_ = nullptr;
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
