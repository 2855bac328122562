// What the end-to-end tests of the configurator share: the virtual mouse and its log, the
// processes of the prefix, texts of another process's controls, the program started from the
// shipped folder (or a copy of it), and the registry and profile folder reset before each test.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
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

// A file of the shipped virtual-mouse folder.
std::wstring Dist(const wchar_t* name);
harness::CapturedRun Vmouse(const std::wstring& arguments);
// Waits until the configurator's window thread handled everything posted to it so far: a
// marker posted behind it (the name box's modified flag turned over) has been handled.
bool WaitForPostedMessages(HWND main);
// The skinned menu popup `title` of process `pid` once it is on the screen (its frame in the
// accent colour painted); a click only reaches a popup then. Null when it never shows.
HWND WaitForMenuPopup(const wchar_t* title, DWORD pid);
// The mouse's state (its `state` command), a discarded value when it gives none.
nlohmann::json MouseState();
// The mouse's log, one JSON value per line (a discarded value for a line that does not parse).
std::vector<nlohmann::json> MouseLog();
// Requests of the given kind in the log (1 register, 2 unregister, 8 command, 32 mode, 256 data);
// lines that are not objects are passed over.
int CountKind(const std::vector<nlohmann::json>& log, int kind);
// The same count where every line must be an object: any other line throws.
int StrictCountKind(const std::vector<nlohmann::json>& log, int kind);
// Command requests (kind 8) as their hex data.
std::vector<std::string> Commands(const std::vector<nlohmann::json>& log);
// The requests of kind 8 (commands) and 256 (data) in the log, as "c:<hex>" and "d:<hex>"; a
// line of those kinds without its data throws.
std::vector<std::string> Wire(const std::vector<nlohmann::json>& log);
// Whether the mouse's log holds the report-rate command (a command whose data starts "01"),
// the last one Apply sends. The variants differ only in what an unexpected line does:
// RateCommandSeen passes over lines that are not objects; RateCommandSeenOnWire reads the log
// through Wire; StrictRateCommandSeen throws on a line that is not an object.
bool RateCommandSeen();
bool RateCommandSeenOnWire();
bool StrictRateCommandSeen();
// Whether the raw text of the log holds a data field starting "0101" (the rate command setting
// rate 1), whatever the line's kind.
bool RateCommand0101InLogText();

// Processes of the prefix by their file name (case ignored), in the system's order.
std::vector<DWORD> ProcessesNamed(const wchar_t* exeName);
std::set<DWORD> ProcessIds(const wchar_t* exeName);
bool ProcessRunning(const wchar_t* exeName);
// Ends every process of that name, waiting up to 5 s for each.
void KillProcesses(const wchar_t* exeName);
// The visible top-level windows of a process.
std::vector<HWND> VisibleWindowsOf(DWORD processId);

// GetWindowText does not read a control of another process; WM_GETTEXT does. At most
// `capacity` - 1 characters come back.
std::wstring ControlText(HWND control, int capacity = 300);
// A top-level window of the process with that title and the dialog class.
HWND FindDialog(const std::wstring& title, DWORD processId);
// True while the notification area holds the configurator's icon (id 0 of `main`): only an
// existing icon can be modified. Probes with a new tip text (NIF_TIP).
bool TrayIconPresent(HWND main);
// The same probe changing nothing (no flags).
bool TrayIconPresentUnchanged(HWND main);
// A child page of the main window (the pages are child dialogs).
bool HasPages(HWND main);

// The profile file for entry `index` (0-based) in `folder`'s Profile folder, written with the
// core's own codec (and a closing zero byte).
void WriteProfileFile(const std::wstring& folder, int index, const ProfileRecord& record);
// That profile file read back with the core's own codec (bytes it lacks read as zero).
ProfileRecord ReadProfileFile(const std::wstring& folder, int index);
// Deletes Profile1.cfg..Profile5.cfg of `folder`'s Profile folder; DeleteProfileFolder then
// removes the (then empty) folder too.
void DeleteProfileFiles(const std::wstring& folder);
void DeleteProfileFolder(const std::wstring& folder);
void WriteTable(const ProfileTable& table);
ProfileTable ReadTable();
// Writes a profile table whose first entry is active and whose entry `tied` switches to
// itself when `program` comes to the front.
void WriteTableWithTiedProgram(size_t tied, std::u16string_view program);

// What each configurator test starts from: no configurator running, the virtual mouse's host
// up (started into `host` when none runs) and reset, the program's registry key gone. Fatal
// failures; call it inside ASSERT_NO_FATAL_FAILURE.
void ResetMouseAndRegistry(harness::Process& host);
// Waits until the configurator of `app` ended its start-up hidden in the tray; the main window
// last found (nullptr when none), whether or not it got there in time (told in `inTray`).
HWND WaitForTrayStart(const harness::Process& app, bool* inTray = nullptr);
// The tray double-click: posts it to `main` and waits until the window shows.
bool RestoreFromTray(HWND main);

// A picture of the shipped configurator's resources, as 32-bit pixels (0x00RRGGBB).
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> data;
  uint32_t At(int x, int y) const { return data[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};
Pixels ProgramPicture(int id);
// The screen's pixels over a rectangle of a window's client area.
Pixels ScreenPixels(HWND window, RECT r);
// Whether the screen shows the picture's look inside the control's rectangle (one pixel in,
// where neighbours do not overlap), for a picture drawn at `origin` of the window's client
// area (a page's place in the main window).
bool ShowsPictureAt(HWND window, const Pixels& picture, RECT control, POINT origin);

class ConfiguratorSession : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts T7Mouse.exe from `folder` (the shipped virtual-mouse folder by default) and waits
  // until it sits hidden in the tray; nullptr (and a failure) when it did not get there.
  HWND StartConfigurator(const std::wstring& folder = L"");
  // StartConfigurator, then the tray double-click, until the window shows; nullptr (and a
  // failure) when either did not happen.
  HWND StartAndRestore();
  // Posts a message behind everything posted before it and waits until it was handled: the
  // window hides. Everything posted earlier has been handled by then.
  bool HideAndWait(HWND main);

  harness::Process host_;
  harness::Process app_;
};

}  // namespace t7::e2e
