// What the end-to-end tests of the configurator share: the virtual mouse and its log, the
// program started from the shipped folder (or a copy of it), the registry and profile folder
// reset before each test.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "config/profile_record.h"
#include "tests/harness/harness.h"

namespace t7::e2e {

inline constexpr wchar_t kMainTitle[] = L"Zelvo T7 Mouse Driver Program";
inline constexpr wchar_t kInfoTitle[] = L"ZelvoT7InfoDlg";
inline constexpr wchar_t kProgramKey[] = L"Software\\ZELVO\\T7Mouse";
inline constexpr DWORD kWait = 20000;
inline constexpr UINT WM_TRAY_CALLBACK = 1132;
inline constexpr POINT kApplyButton = {760, 524};
inline constexpr POINT kResetButton = {683, 524};
inline constexpr POINT kAutoSwitchToggle = {381, 489};

std::wstring Dist(const wchar_t* name);
harness::CapturedRun Vmouse(const std::wstring& arguments);
std::vector<nlohmann::json> MouseLog();
// Requests of the given kind in the log (1 register, 2 unregister, 8 command, 32 mode, 256 data).
int CountKind(const std::vector<nlohmann::json>& log, int kind);
// Command requests (kind 8) as their hex data.
std::vector<std::string> Commands(const std::vector<nlohmann::json>& log);
bool RateCommandSeen();
void KillProcesses(const wchar_t* exeName);
std::wstring ControlText(HWND control);
// A top-level window of the process with that title and the dialog class.
HWND FindDialog(const std::wstring& title, DWORD processId);
// True while the notification area holds the configurator's icon (id 0 of `main`): only an
// existing icon can be modified.
bool TrayIconPresent(HWND main);
// A child page of the main window (the pages are child dialogs).
bool HasPages(HWND main);

void WriteProfileFile(const std::wstring& folder, int index, const ProfileRecord& record);
void WriteTable(const ProfileTable& table);
ProfileTable ReadTable();

class ConfiguratorSession : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts T7Mouse.exe from `folder` (the shipped virtual-mouse folder by default) and waits
  // until it sits hidden in the tray.
  HWND StartConfigurator(const std::wstring& folder = L"");
  // StartConfigurator, then the tray double-click, until the window shows.
  HWND StartAndRestore();
  // Posts a message behind everything posted before it and waits until it was handled: the
  // window hides. Everything posted earlier has been handled by then.
  bool HideAndWait(HWND main);

  harness::Process host_;
  harness::Process app_;
};

}  // namespace t7::e2e
