// Start-up steps of the configurator that need no window of its own.
#pragma once

#include <windows.h>

#include <string>

#include "libs/library_api.h"

namespace t7 {

inline constexpr wchar_t kMainWindowTitle[] = L"Zelvo T7 Mouse Driver Program";
inline constexpr wchar_t kSingleInstanceMutex[] = L"T7Config";
// A registered message the main window answers with the number of GDI objects its owners
// hold, so that a long test can see a leak.
inline constexpr wchar_t kLiveGdiOwnersMessage[] = L"T7LiveGdiOwners";
inline constexpr UINT WM_TRAY_CALLBACK = 1132;
inline constexpr LPARAM kTrayDoubleClick = 515;  // WM_LBUTTONDBLCLK
inline constexpr LPARAM kTrayRightUp = 517;      // WM_RBUTTONUP

// The folder of the program file, ending with a backslash; empty when the path has none.
// False when the program path cannot be read.
bool ReadModuleDirectory(std::wstring& directory);

// What the creation of the single-instance mutex says about other copies.
enum class InstanceVerdict { OnlyCopy, OtherCopyRuns };
// `created`: a handle came back; `error`: the platform's last error. A mutex that exists
// (ERROR_ALREADY_EXISTS) or that this user may not open (ERROR_ACCESS_DENIED: the other copy
// runs elevated or as another user) means another copy runs.
InstanceVerdict JudgeInstanceMutex(bool created, DWORD error);

// True when this is the only copy. Otherwise wakes the running copy's window (as a double
// click on its tray icon would) and returns false. The mutex is held for the whole run.
bool ClaimSingleInstance();

// Lets the messages that other programs send this window through the message filter of a
// raised window: the wake-up of a second copy and the shell's TaskbarCreated.
void AllowMessagesFromOtherPrograms(HWND window, UINT taskbarCreated);

// Entry points of the keyboard-hook library; a missing one stays null and its call sites
// skip the call.
struct HookLibrary {
  HMODULE module = nullptr;
  InstallHookFn installhook = nullptr;
  RemoveHookFn removehook = nullptr;
  SetReciveWindowFn SetReciveWindow = nullptr;
  SetHookStatusFn SetHookStatus = nullptr;

  void Capture(HWND receiver) const;  // SetReciveWindow, then status on
  void StopCapture() const;           // status off
  // True while keys are forwarded to `receiver`. Keys the hook posted just before the status
  // went off still arrive afterwards: a receiver drops every WM_HOOK_KEY while this is false.
  bool ListeningFor(HWND receiver) const { return receiver && listening_ == receiver; }

 private:
  mutable HWND listening_ = nullptr;
};

// Loads Tessor.dll from the program folder by full path and installs its hook. A missing
// library or export shows "Load Tessor.dll failed" once; start-up goes on.
void LoadHookLibrary(const std::wstring& programFolder, HookLibrary& hook);

}  // namespace t7
