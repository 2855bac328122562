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

// True when this is the only copy. Otherwise wakes the running copy's window (as a double
// click on its tray icon would) and returns false. The mutex is held for the whole run.
bool ClaimSingleInstance();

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
};

// Loads Tessor.dll from the program folder by full path and installs its hook. A missing
// library or export shows "Load Tessor.dll failed" once; start-up goes on.
void LoadHookLibrary(const std::wstring& programFolder, HookLibrary& hook);

}  // namespace t7
