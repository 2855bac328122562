// The configurator as a user gets it, built against the virtual T7 mouse, under Wine: start-up
// with and without the mouse, the single copy, the tray, Apply and Reset on the wire, presses
// that need the computer, unplugging, and the automatic profile switch.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "base/hex.h"
#include "base/pacer.h"
#include "buttons/button_map.h"
#include "buttons/function_catalogue.h"
#include "config/default_profile.h"
#include "config/profile_record.h"
#include "config/registry_settings_store.h"
#include "device/device_commands.h"
#include "tests/harness/harness.h"

namespace t7 {
namespace {

using namespace t7::harness;
using nlohmann::json;

constexpr wchar_t kMainTitle[] = L"Zelvo T7 Mouse Driver Program";
constexpr wchar_t kInfoTitle[] = L"ZelvoT7InfoDlg";
constexpr wchar_t kProgramKey[] = L"Software\\ZELVO\\T7Mouse";
constexpr DWORD kWait = 20000;
constexpr UINT WM_TRAY_CALLBACK = 1132;

std::wstring Dist(const wchar_t* name) { return JoinPath(DistVirtualDir(), name); }

CapturedRun Vmouse(const std::wstring& arguments) { return RunCaptured(Dist(L"vmouse.exe"), arguments); }

std::vector<json> MouseLog() {
  std::vector<json> lines;
  std::string out = Vmouse(L"log").out;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(json::parse(line, nullptr, false));
    at = end + 1;
  }
  return lines;
}

// The requests of kind 8 (commands) and 256 (data) in the log, as "c:<hex>" and "d:<hex>".
std::vector<std::string> Wire(const std::vector<json>& log) {
  std::vector<std::string> wire;
  for (const json& line : log) {
    if (!line.contains("kind")) continue;
    int kind = line["kind"].get<int>();
    if (kind == 8) wire.push_back("c:" + line["data"].get<std::string>());
    if (kind == 256) wire.push_back("d:" + line["data"].get<std::string>());
  }
  return wire;
}

bool RateCommandSeen() {
  for (const std::string& w : Wire(MouseLog())) {
    if (w.rfind("c:01", 0) == 0) return true;
  }
  return false;
}

bool ProcessRunning(const wchar_t* exeName) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  bool found = false;
  for (BOOL ok = Process32FirstW(snapshot, &entry); ok && !found; ok = Process32NextW(snapshot, &entry)) {
    found = _wcsicmp(entry.szExeFile, exeName) == 0;
  }
  CloseHandle(snapshot);
  return found;
}

void KillProcesses(const wchar_t* exeName) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL ok = Process32FirstW(snapshot, &entry); ok; ok = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, exeName) != 0) continue;
    if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
      TerminateProcess(p, 1);
      WaitForSingleObject(p, 5000);
      CloseHandle(p);
    }
  }
  CloseHandle(snapshot);
}

// GetWindowText does not read a control of another process; WM_GETTEXT does.
std::wstring ControlText(HWND control) {
  wchar_t text[128] = {};
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(control, WM_GETTEXT, 128, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                      &ignored);
  return text;
}

POINT Centre() {
  return {(GetSystemMetrics(SM_CXFULLSCREEN) - 822) / 2, (GetSystemMetrics(SM_CYFULLSCREEN) - 544) / 2};
}

class Configurator : public ::testing::Test {
 protected:
  void SetUp() override {
    KillProcesses(L"T7Mouse.exe");
    if (!ProcessRunning(L"VirtualT7.exe")) {
      ASSERT_TRUE(host_.Start(Dist(L"VirtualT7.exe")));
    }
    ASSERT_TRUE(WaitUntil([] { return Vmouse(L"state").exitCode == 0; }, kWait));
    ASSERT_EQ(0u, Vmouse(L"reset").exitCode);
    ASSERT_TRUE(DeleteRegistryTree(HKEY_LOCAL_MACHINE, kProgramKey));
    DeleteProfileFolder();
  }

  void TearDown() override {
    app_.Terminate();
    KillProcesses(L"T7Mouse.exe");
    KillProcesses(L"Capturo.exe");
    KillProcesses(L"t7testapp.exe");
    KillProcesses(L"untied.exe");
  }

  static void DeleteProfileFolder() {
    std::wstring folder = Dist(L"Profile");
    for (int i = 1; i <= 5; ++i) {
      DeleteFileW(JoinPath(folder, L"Profile" + std::to_wstring(i) + L".cfg").c_str());
    }
    RemoveDirectoryW(folder.c_str());
  }

  // Starts the configurator and waits until its initialisation ended with the window hidden
  // in the tray.
  HWND StartConfigurator() {
    EXPECT_TRUE(app_.Start(Dist(L"T7Mouse.exe")));
    HWND main = nullptr;
    WaitUntil(
        [&] {
          main = FindTopLevel(kMainTitle, false, app_.Id());
          if (!main) return false;
          Placement p = ReadPlacement(main);
          return !p.visible && p.toolWindow();
        },
        kWait);
    return main;
  }

  HWND StartAndRestore() {
    HWND main = StartConfigurator();
    if (!main) return nullptr;
    Post(main, WM_TRAY_CALLBACK, 0, 515);
    WaitUntil([&] { return ReadPlacement(main).visible; }, kWait);
    return main;
  }

  // A profile file for entry `index` written with the core's own codec.
  static void WriteProfile(int index, const ProfileRecord& record) {
    std::wstring folder = Dist(L"Profile");
    CreateDirectoryW(folder.c_str(), nullptr);
    std::vector<uint8_t> bytes = EncodeProfileRecord(record);
    bytes.push_back(0);
    std::wstring path = JoinPath(folder, L"Profile" + std::to_wstring(index + 1) + L".cfg");
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
  }

  static void WriteTable(const ProfileTable& table) {
    RegistrySettingsStore store;
    store.CreateKey(u"Software\\ZELVO\\T7Mouse", kKeyAllAccess);
    std::vector<uint8_t> bytes = EncodeProfileTable(table);
    store.WriteValue(u"Software\\ZELVO\\T7Mouse", u"ConfigInfo", kValueBinary, bytes);
  }

  static ProfileTable ReadTable() {
    RegistrySettingsStore store;
    auto value = store.ReadValue(u"Software\\ZELVO\\T7Mouse", u"ConfigInfo");
    return value ? DecodeProfileTable(value->data) : ProfileTable{};
  }

  void ClickApply(HWND main) { Click(main, {760, 524}); }

  Process host_;
  Process app_;
};

TEST_F(Configurator, WithoutTheMouseShowsTheMessageAndEnds) {
  ASSERT_EQ(0u, Vmouse(L"unplug").exitCode);
  ASSERT_TRUE(app_.Start(Dist(L"T7Mouse.exe")));
  HWND info = WaitForWindow(kInfoTitle, kWait, true, app_.Id());
  ASSERT_NE(info, nullptr);
  Screenshot(info, L"configurator_mouse_missing");
  EXPECT_EQ(nullptr, FindTopLevel(kMainTitle, false, app_.Id()));
  Post(info, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(app_.WaitForExit(kWait).has_value());
}

TEST_F(Configurator, StartsHiddenInTheTrayWithoutTaskbarButton) {
  HWND main = StartConfigurator();
  ASSERT_NE(main, nullptr);
  Placement p = ReadPlacement(main);
  EXPECT_FALSE(p.visible);
  EXPECT_TRUE(p.toolWindow());
  EXPECT_FALSE(p.appWindow());
  // The channel was opened and registered, and the mode request sent.
  std::vector<json> log = MouseLog();
  int registers = 0, modes = 0;
  for (const json& line : log) {
    if (line.value("kind", 0) == 1) ++registers;
    if (line.value("kind", 0) == 32) ++modes;
  }
  EXPECT_EQ(1, registers) << Vmouse(L"log").out;
  EXPECT_EQ(1, modes);
  EXPECT_TRUE(json::parse(Vmouse(L"state").out)["registered"].get<bool>());
  // A first start stores five empty entries and the default first profile.
  auto stored = ReadRegistryValue(HKEY_LOCAL_MACHINE, kProgramKey, L"ConfigInfo");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(std::vector<uint8_t>(8000, 0), stored->data);
  EXPECT_TRUE(FileExists(Dist(L"Profile\\Profile1.cfg")));
}

TEST_F(Configurator, SecondStartWakesTheFirstCopyAndEnds) {
  HWND main = StartConfigurator();
  ASSERT_NE(main, nullptr);
  Process second;
  ASSERT_TRUE(second.Start(Dist(L"T7Mouse.exe")));
  auto code = second.WaitForExit(kWait);
  ASSERT_TRUE(code.has_value());
  EXPECT_TRUE(WaitUntil([&] { return ReadPlacement(main).visible; }, kWait));
  EXPECT_TRUE(app_.Running());
}

TEST_F(Configurator, RestoresCentredWithTaskbarButtonAfterMoveAndClose) {
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  Placement p = ReadPlacement(main);
  ASSERT_TRUE(p.visible);
  EXPECT_TRUE(p.appWindow());
  EXPECT_FALSE(p.toolWindow());
  POINT centre = Centre();
  EXPECT_EQ(centre.x, p.rect.left);
  EXPECT_EQ(centre.y, p.rect.top);
  EXPECT_EQ(822, p.rect.right - p.rect.left);

  const wchar_t* pages[4] = {L"configurator_mouse_page", L"configurator_performance_page",
                             L"configurator_lighting_page", L"configurator_macro_page"};
  const POINT tabs[4] = {{62, 71}, {111, 71}, {161, 71}, {209, 71}};
  HWND nameBox = GetDlgItem(main, 1000);
  for (int i = 3; i >= 0; --i) {
    Click(main, tabs[i]);
    // The macro page disables the profile controls; the other pages enable them.
    EXPECT_TRUE(WaitUntil([&] { return (IsWindowEnabled(nameBox) != 0) == (i != 3); }, kWait)) << i;
    WaitUntil([] { return false; }, 200);  // lets the page switch paint before the picture
    Screenshot(main, pages[i]);
  }

  SetWindowPos(main, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Click(main, {806, 16});  // the close button hides the window; the tray stays
  ASSERT_TRUE(WaitUntil([&] { return !ReadPlacement(main).visible; }, kWait));
  EXPECT_TRUE(app_.Running());
  Post(main, WM_TRAY_CALLBACK, 0, 515);
  ASSERT_TRUE(WaitUntil([&] { return ReadPlacement(main).visible; }, kWait));
  p = ReadPlacement(main);
  EXPECT_EQ(centre.x, p.rect.left);
  EXPECT_EQ(centre.y, p.rect.top);
}

TEST_F(Configurator, EnterEscapeAndSpaceDoNotCloseTheWindow) {
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  HWND nameBox = GetDlgItem(main, 1000);
  ASSERT_NE(nameBox, nullptr);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_BLOCK, 5000, &ignored);
  // Keys posted to the name box pass the program's own message loop as typed keys do.
  for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE), WPARAM(VK_SPACE), WPARAM('X')}) {
    LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16;
    Post(nameBox, WM_KEYDOWN, key, scan | 1);
    Post(nameBox, WM_KEYUP, key, scan | 0xC0000001);
  }
  ASSERT_TRUE(WaitUntil([&] {
    std::wstring typed = ControlText(nameBox);
    return typed.find(L'x') != std::wstring::npos || typed.find(L'X') != std::wstring::npos;
  }, kWait));
  EXPECT_EQ(L"x", ControlText(nameBox));
  EXPECT_TRUE(ReadPlacement(main).visible);
  EXPECT_TRUE(app_.Running());
}

TEST_F(Configurator, ApplyWritesTheDefaultProfileWithItsWaits) {
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  ClickApply(main);
  HWND progress = WaitForWindow(L"ZelvoT7ProcessDlg", kWait, true, app_.Id());
  if (progress) Screenshot(progress, L"configurator_progress_window");
  ASSERT_TRUE(WaitUntil(RateCommandSeen, kWait));

  RecordingPacer pacer;
  NoMacroSlotWriter noMacros;
  ProfileRecord defaults = DefaultProfileRecord(u"");
  ButtonMap map = BuildButtonMap(defaults, ProfileEntry{}, noMacros, pacer);
  DpiBlock dpi = MakeDpiBlock(defaults.dpiLevels);
  std::vector<std::string> expected = {
      "c:" + HexBytes(MakeButtonMapCommand()),
      "d:" + HexBytes(Bytes(map).subspan(0, 32)),
      "d:" + HexBytes(Bytes(map).subspan(32, 32)),
      "c:0c0100ff00000000",
      "c:" + HexBytes(MakeEffectCommand(LightingEffectFor(4, 5, 3))),
      "c:" + HexBytes(MakeDpiTableCommand()),
      "d:" + HexBytes(dpi),
      "c:0101000000000000",
  };
  std::vector<json> log = MouseLog();
  EXPECT_EQ(expected, Wire(log));

  // The fixed waits: 10 ms after command 18 and 20 ms before each chunk, 10 ms after 17.
  std::vector<double> times;
  for (const json& line : log) {
    if (line.contains("kind") && (line["kind"] == 8 || line["kind"] == 256)) times.push_back(line["t"].get<double>());
  }
  ASSERT_EQ(8u, times.size());
  EXPECT_GE(times[1] - times[0], 30.0);
  EXPECT_GE(times[2] - times[1], 20.0);
  EXPECT_GE(times[6] - times[5], 10.0);
  json state = json::parse(Vmouse(L"state").out);
  EXPECT_EQ(HexBytes(map), state["buttonMap"].get<std::string>());
  EXPECT_EQ(1, state["rate"].get<int>());
}

TEST_F(Configurator, ApplyThatCannotReachTheMouseTellsTheUser) {
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(0u, Vmouse(L"driver off").exitCode);
  ClickApply(main);
  HWND info = WaitForWindow(kInfoTitle, kWait, true, app_.Id());
  ASSERT_NE(info, nullptr);
  Screenshot(info, L"configurator_apply_failed");
  Post(info, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(WaitForWindowGone(kInfoTitle, kWait));
  EXPECT_TRUE(app_.Running());
}

TEST_F(Configurator, TrayMenuOffersBothEntriesAndItsExitEndsTheProgram) {
  HWND main = StartConfigurator();
  ASSERT_NE(main, nullptr);
  SetCursorPos(600, 400);  // the menu opens at the pointer
  Post(main, WM_TRAY_CALLBACK, 0, 517);
  HWND menu = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    menu = FindWindowW(L"#32768", nullptr);
    return menu && IsWindowVisible(menu);
  }, kWait));
  RECT box{};
  GetWindowRect(menu, &box);
  EXPECT_GT(box.bottom - box.top, 40);  // two entries
  WaitUntil([] { return false; }, 300);  // the owner-drawn entries paint after the frame
  Screenshot(menu, L"configurator_tray_menu");
  Post(main, WM_CANCELMODE);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(menu); }, kWait));
  Post(main, WM_COMMAND, 0x6001, 0);  // the menu's exit entry
  auto code = app_.WaitForExit(kWait);
  EXPECT_TRUE(code.has_value());
}

TEST_F(Configurator, ResetAfterConfirmationResetsAndApplies) {
  ProfileRecord renamed = DefaultProfileRecord(u"Sniper");
  renamed.reportRate = 8;
  WriteProfile(0, renamed);
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  Click(main, {683, 524});
  HWND confirm = WaitForWindow(kInfoTitle, kWait, true, app_.Id());
  ASSERT_NE(confirm, nullptr);
  Screenshot(confirm, L"configurator_reset_confirmation");
  EXPECT_TRUE(MouseLog().empty());  // nothing before the answer
  Post(confirm, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(WaitUntil(RateCommandSeen, kWait));
  EXPECT_EQ("c:0101000000000000", Wire(MouseLog()).back());  // default rate, not 8
}

TEST_F(Configurator, PressesThatNeedTheComputerRunTheProgramAndStartCapturo) {
  std::wstring program = JoinPath(BinDir(), L"t7testapp.exe");
  DeleteFileW((program + L".ran").c_str());
  ProfileRecord record = DefaultProfileRecord(u"");
  record.buttons[2].functionCode = kFunctionAction;
  record.buttons[2].function.actionWord = MakeActionWord(0xD0, 2);
  record.buttons[2].function.path.assign(program.begin(), program.end());
  record.buttons[3].functionCode = 116;  // whole-screen capture
  WriteProfile(0, record);

  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  ClickApply(main);
  ASSERT_TRUE(WaitUntil(RateCommandSeen, kWait));

  CapturedRun press = Vmouse(L"press 2");
  json did = json::parse(press.out, nullptr, false);
  ASSERT_EQ("event", did.value("did", "")) << press.out;
  EXPECT_TRUE(WaitForFile(program + L".ran", kWait));

  press = Vmouse(L"press 3");
  ASSERT_EQ("event", json::parse(press.out, nullptr, false).value("did", "")) << press.out;
  EXPECT_TRUE(WaitUntil([] { return ProcessRunning(L"Capturo.exe"); }, kWait));
}

TEST_F(Configurator, UnplugHidesTheWindowAndClosesTheSecondaryWindows) {
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  Click(main, {683, 524});  // the reset confirmation stays open
  ASSERT_NE(WaitForWindow(kInfoTitle, kWait, true, app_.Id()), nullptr);
  ASSERT_EQ(0u, Vmouse(L"unplug").exitCode);
  EXPECT_TRUE(WaitForWindowGone(kInfoTitle, kWait));
  EXPECT_TRUE(WaitUntil([&] { return !ReadPlacement(main).visible; }, kWait));
  EXPECT_TRUE(app_.Running());
  // A restore while the mouse is away does nothing.
  Post(main, WM_TRAY_CALLBACK, 0, 515);
  ASSERT_EQ(0u, Vmouse(L"plug").exitCode);
  EXPECT_FALSE(ReadPlacement(main).visible);
}

TEST_F(Configurator, TiedProgramInFrontSwitchesToItsProfileAndAppliesIt) {
  std::wstring tied = JoinPath(BinDir(), L"t7testapp.exe");
  std::wstring untied = JoinPath(BinDir(), L"untied.exe");
  ASSERT_TRUE(CopyFileW(tied.c_str(), untied.c_str(), FALSE));
  ProfileTable table;
  table.entries[0].active = 1;
  table.entries[2].autoSwitch = 1;
  table.entries[2].programName = u"t7testapp.exe";
  WriteTable(table);
  ProfileRecord third = DefaultProfileRecord(u"Third");
  third.reportRate = 2;
  WriteProfile(2, third);

  HWND main = StartConfigurator();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  Process other;
  ASSERT_TRUE(other.Start(untied));
  ASSERT_NE(WaitForWindow(L"untied.exe", kWait, true, other.Id()), nullptr);
  // The untied program is in front for a few ticks; then the tied one comes.
  WaitUntil([] { return false; }, 3000);
  EXPECT_TRUE(MouseLog().empty());
  Process game;
  ASSERT_TRUE(game.Start(tied));
  ASSERT_TRUE(WaitUntil(RateCommandSeen, kWait));
  std::vector<std::string> wire = Wire(MouseLog());
  EXPECT_EQ("c:0102000000000000", wire.back());
  EXPECT_TRUE(WaitUntil([&] { return ReadTable().entries[2].active == 1; }, kWait));
  EXPECT_EQ(0u, ReadTable().entries[0].active);
}

}  // namespace
}  // namespace t7
