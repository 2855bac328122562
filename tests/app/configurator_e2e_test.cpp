// The configurator as a user gets it, built against the virtual T7 mouse, under Wine: start-up
// with and without the mouse, the single copy, the tray, Apply and Reset on the wire, presses
// that need the computer, unplugging, and the automatic profile switch.
#include <windows.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "buttons/function_catalogue.h"
#include "config/default_profile.h"
#include "config/profile_record.h"
#include "tests/harness/configurator_session.h"
#include "win/gdi_win.h"

namespace t7 {
namespace {

using namespace t7::harness;
using namespace t7::e2e;
using nlohmann::json;

std::string FileBytes(const std::wstring& path) {
  std::ifstream in(std::string(path.begin(), path.end()).c_str(), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

uint32_t U32At(const std::string& bytes, size_t offset) {
  if (offset + 4 > bytes.size()) return 0xFFFFFFFF;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[offset + i]);
  return v;
}

std::wstring U16At(const std::string& bytes, size_t offset) {
  std::wstring text;
  for (size_t at = offset; at + 1 < bytes.size(); at += 2) {
    wchar_t c = static_cast<wchar_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
    if (c == 0) break;
    text += c;
  }
  return text;
}

// Watches from a thread of its own, as fast as it can, whether a window titled `title` of the
// process was ever shown: the progress window of a failed apply lasts only some milliseconds.
class ShownWatch {
 public:
  ShownWatch(std::wstring title, DWORD processId)
      : title_(std::move(title)), processId_(processId), thread_([this] { Run(); }) {}
  ~ShownWatch() { Stop(); }
  bool Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return seen_;
  }

 private:
  void Run() {
    while (!stop_ && !seen_) {
      HWND found = FindTopLevel(title_, true, processId_);
      if (found) seen_ = true;
    }
  }
  std::wstring title_;
  DWORD processId_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> seen_{false};
  std::thread thread_;
};

// The pixels of the information dialog's message area (90, 73)-(305, 123) that show the
// message colour exactly, for what the dialog shows and for `text` drawn as the dialog draws
// its message.
constexpr RECT kMessageArea = {90, 73, 305, 123};
constexpr COLORREF kMessageColour = RGB(83, 97, 103);

std::vector<bool> MessagePixels(HDC source, int left, int top) {
  const int w = 330, h = 160;
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info = t7::win::TopDown32BitInfo(w, h);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, source, left, top, SRCCOPY);
  GdiFlush();
  std::vector<bool> mask;
  const auto* pixels = static_cast<const uint32_t*>(bits);
  const uint32_t wanted = GetRValue(kMessageColour) << 16 | GetGValue(kMessageColour) << 8 | GetBValue(kMessageColour);
  for (int y = kMessageArea.top; y < kMessageArea.bottom; ++y)
    for (int x = kMessageArea.left; x < kMessageArea.right; ++x)
      mask.push_back((pixels[y * w + x] & 0xFFFFFF) == wanted);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return mask;
}

std::vector<bool> ShownMessage(HWND dialog) {
  RECT r{};
  GetWindowRect(dialog, &r);
  HDC screen = GetDC(nullptr);
  std::vector<bool> mask = MessagePixels(screen, r.left, r.top);
  ReleaseDC(nullptr, screen);
  return mask;
}

std::vector<bool> DrawnMessage(const std::wstring& text) {
  HDC screen = GetDC(nullptr);
  HDC canvas = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 330, 160);
  HGDIOBJ oldBitmap = SelectObject(canvas, bitmap);
  RECT all{0, 0, 330, 160};
  FillRect(canvas, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HFONT font = CreateFontW(14, 0, 0, 0, 300, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Shell Dlg");
  HGDIOBJ oldFont = SelectObject(canvas, font);
  SetBkMode(canvas, TRANSPARENT);
  SetTextColor(canvas, kMessageColour);
  RECT line{90, 73, 305, 91};
  DrawTextW(canvas, text.c_str(), static_cast<int>(text.size()), &line, 0x8114);
  std::vector<bool> mask = MessagePixels(canvas, 0, 0);
  SelectObject(canvas, oldFont);
  DeleteObject(font);
  SelectObject(canvas, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(canvas);
  ReleaseDC(nullptr, screen);
  return mask;
}

POINT Centre() {
  return {(GetSystemMetrics(SM_CXFULLSCREEN) - 822) / 2, (GetSystemMetrics(SM_CYFULLSCREEN) - 544) / 2};
}

class Configurator : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ResetMouseAndRegistry(host_));
    DeleteProfileFolder(DistVirtualDir());
  }

  void TearDown() override {
    app_.Terminate();
    KillProcesses(L"T7Mouse.exe");
    KillProcesses(L"Capturo.exe");
    KillProcesses(L"t7testapp.exe");
    KillProcesses(L"untied.exe");
  }

  // Starts the configurator and waits until its initialisation ended with the window hidden
  // in the tray; nullptr (and a failure) when it did not.
  HWND StartConfigurator() {
    if (!app_.Start(Dist(L"T7Mouse.exe"))) {
      ADD_FAILURE() << "the configurator does not start";
      return nullptr;
    }
    bool inTray = false;
    HWND main = WaitForTrayStart(app_, &inTray);
    if (!inTray) {
      ADD_FAILURE() << "the configurator did not end its start-up hidden in the tray";
      return nullptr;
    }
    return main;
  }

  // Starts the configurator and restores its window as a tray double-click does; nullptr (and
  // a failure) when the window did not show.
  HWND StartAndRestore() {
    HWND main = StartConfigurator();
    if (!main) return nullptr;
    if (!RestoreFromTray(main)) {
      ADD_FAILURE() << "the main window did not show after a tray double-click";
      return nullptr;
    }
    return main;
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
  // The one-button form: OK at (240, 127)-(306, 159), nothing where a second button would be.
  HWND ok = ChildAt(info, {273, 143});
  EXPECT_NE(ok, info);
  EXPECT_EQ(IDOK, GetDlgCtrlID(ok));
  EXPECT_EQ(info, ChildAt(info, {200, 143}));
  // Its message is str_msg6 of the shipped language file.
  const std::vector<bool> expected = DrawnMessage(L"No T7 mouse found. Plug it in and start again.");
  ASSERT_GT(std::count(expected.begin(), expected.end(), true), 100);
  EXPECT_TRUE(WaitUntil([&] { return ShownMessage(info) == expected; }, kWait));
  Screenshot(info, L"configurator_mouse_missing");
  EXPECT_EQ(nullptr, FindTopLevel(kMainTitle, false, app_.Id()));
  Click(info, {273, 143});
  auto code = app_.WaitForExit(kWait);
  EXPECT_TRUE(code.has_value());
  EXPECT_FALSE(ProcessRunning(L"T7Mouse.exe"));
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
    std::wstring typed = ControlText(nameBox, 128);
    return typed.find(L'x') != std::wstring::npos || typed.find(L'X') != std::wstring::npos;
  }, kWait));
  EXPECT_EQ(L"x", ControlText(nameBox, 128));
  EXPECT_TRUE(ReadPlacement(main).visible);
  EXPECT_TRUE(app_.Running());
}

TEST_F(Configurator, ApplyWritesTheDefaultProfileWithItsWaits) {
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  ClickApply(main);
  HWND progress = WaitForWindow(L"ZelvoT7ProcessDlg", kWait, true, app_.Id());
  ASSERT_NE(progress, nullptr);
  Screenshot(progress, L"configurator_progress_window");
  ASSERT_TRUE(WaitUntil(RateCommandSeenOnWire, kWait));

  const std::string map =
      "0100f0000100f1000100f20007000300"  // left, right, middle click, the fixed entry 3
      "0100f4000100f3000000000000000000"  // the two side buttons; entries 6 and 7 empty
      "00000000000000000000000000000000"  // entries 8 to 11
      "00000000000000000100f7000100f800";  // 12, 13 empty; wheel up and down
  const std::vector<std::string> expected = {
      "c:1201004000000000",                  // button map, 64 bytes
      "d:" + map.substr(0, 64),
      "d:" + map.substr(64, 64),
      "c:0c0100ff00000000",                  // colour 255: red
      "c:0d01020a02000000",                  // lighting mode 4
      "c:1101031000000000",                  // DPI table, 16 bytes
      "d:02040880808080800204088080808080",  // 500, 1000, 2000
      "c:0101000000000000",                  // report rate code 1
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
  EXPECT_EQ(map, state["buttonMap"].get<std::string>());
  EXPECT_EQ(1, state["rate"].get<int>());
}

TEST_F(Configurator, ApplyStoresTheNameBoxAsTheProfileNameAndKeepsTheDisplayName) {
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  HWND nameBox = GetDlgItem(main, 1000);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Renamed"), SMTO_BLOCK, 5000, &ignored);
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  ClickApply(main);
  ASSERT_TRUE(WaitUntil(RateCommandSeenOnWire, kWait));
  // The profile name sits at 22028 of the file; the file is saved after the table.
  std::wstring stored;
  EXPECT_TRUE(WaitUntil([&] {
    stored = U16At(FileBytes(Dist(L"Profile\\Profile1.cfg")), 22028);
    return stored == L"Renamed";
  }, kWait)) << "profile name in the file: " << std::string(stored.begin(), stored.end());
  // The display name in the table stays the language's name of the first profile.
  EXPECT_EQ(u"Profile 1", ReadTable().entries[0].displayName);
}

TEST_F(Configurator, ApplyThatCannotReachTheMouseTellsTheUser) {
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  auto tableBefore = ReadRegistryValue(HKEY_LOCAL_MACHINE, kProgramKey, L"ConfigInfo");
  ASSERT_TRUE(tableBefore.has_value());
  const std::string profileBefore = FileBytes(Dist(L"Profile\\Profile1.cfg"));
  ASSERT_EQ(22585u, profileBefore.size());
  // A new name that a save would write into the profile file.
  HWND nameBox = GetDlgItem(main, 1000);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Renamed"), SMTO_BLOCK, 5000, &ignored);
  ASSERT_EQ(0u, Vmouse(L"driver off").exitCode);
  ShownWatch progress(L"ZelvoT7ProcessDlg", app_.Id());
  ClickApply(main);
  HWND info = WaitForWindow(kInfoTitle, kWait, true, app_.Id());
  EXPECT_TRUE(progress.Stop());  // shown while the button map was built
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(nullptr, FindTopLevel(L"ZelvoT7ProcessDlg", false, app_.Id()));
  // Nothing was saved: the table and the profile file are as they were.
  auto tableAfter = ReadRegistryValue(HKEY_LOCAL_MACHINE, kProgramKey, L"ConfigInfo");
  ASSERT_TRUE(tableAfter.has_value());
  EXPECT_EQ(tableBefore->data, tableAfter->data);
  EXPECT_EQ(profileBefore, FileBytes(Dist(L"Profile\\Profile1.cfg")));
  Screenshot(info, L"configurator_apply_failed");
  Post(info, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(WaitForWindowGone(kInfoTitle, kWait));
  EXPECT_TRUE(app_.Running());
}

// The tray menu of the configurator's own thread, once it is shown.
HWND WaitForTrayMenu(DWORD processId) {
  HWND menu = nullptr;
  WaitUntil([&] {
    menu = FindWindowW(L"#32768", nullptr);
    DWORD pid = 0;
    if (menu) GetWindowThreadProcessId(menu, &pid);
    return menu && pid == processId && IsWindowVisible(menu);
  }, kWait);
  return menu;
}

// Chooses the n-th entry (1-based) of an open menu with the keys, through the menu's own loop.
void ChooseMenuEntry(HWND menu, int n) {
  for (int i = 0; i < n; ++i) {
    Post(menu, WM_KEYDOWN, VK_DOWN, 1);
    Post(menu, WM_KEYUP, VK_DOWN, 0xC0000001);
  }
  Post(menu, WM_KEYDOWN, VK_RETURN, 1);
  Post(menu, WM_KEYUP, VK_RETURN, 0xC0000001);
}

TEST_F(Configurator, TrayMenuOffersBothEntriesAndItsExitEndsTheProgram) {
  HWND main = StartConfigurator();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(json::parse(Vmouse(L"state").out)["registered"].get<bool>());
  EXPECT_TRUE(TrayIconPresentUnchanged(main));
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  SetCursorPos(600, 400);  // the menu opens at the pointer
  Post(main, WM_TRAY_CALLBACK, 0, 517);
  HWND menu = WaitForTrayMenu(app_.Id());
  ASSERT_NE(menu, nullptr);
  // Two owner-drawn entries of 75 x 22.
  RECT items{};
  GetClientRect(menu, &items);
  EXPECT_GE(items.right, 75);
  EXPECT_GE(items.bottom, 44);
  EXPECT_LT(items.bottom, 66);
  WaitUntil([] { return false; }, 300);  // the owner-drawn entries paint after the frame
  Screenshot(menu, L"configurator_tray_menu");
  // The first entry (0x6000) restores the window.
  ChooseMenuEntry(menu, 1);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(menu); }, kWait));
  EXPECT_TRUE(WaitUntil([&] { return ReadPlacement(main).visible; }, kWait));
  EXPECT_TRUE(app_.Running());
  // The second (0x6001) ends the program.
  Post(main, WM_TRAY_CALLBACK, 0, 517);
  menu = WaitForTrayMenu(app_.Id());
  ASSERT_NE(menu, nullptr);
  ChooseMenuEntry(menu, 2);
  auto code = app_.WaitForExit(kWait);
  ASSERT_TRUE(code.has_value());
  // The shutdown unregistered from the driver itself (a kind-2 request), not only by ending.
  int unregisters = 0;
  for (const json& line : MouseLog()) {
    if (line.value("kind", 0) == 2) ++unregisters;
  }
  EXPECT_EQ(1, unregisters) << Vmouse(L"log").out;
  EXPECT_FALSE(json::parse(Vmouse(L"state").out)["registered"].get<bool>());
}

TEST_F(Configurator, ResetAfterConfirmationResetsAndApplies) {
  ProfileRecord renamed = DefaultProfileRecord(u"Sniper");
  renamed.reportRate = 8;
  renamed.buttons[3].functionCode = 6;  // a macro on the first side button
  WriteProfileFile(DistVirtualDir(), 0, renamed);
  // The shown profile's entry has that macro's id and a tied program; the second entry has a
  // macro id of its own, which the reset of the first leaves alone.
  ProfileTable table;
  table.entries[0].active = 1;
  table.entries[0].autoSwitch = 1;
  table.entries[0].programName = u"arena.exe";
  table.entries[0].macroIds[3] = 0x00ABCDEF;
  table.entries[1].macroIds[2] = 0x00123456;
  WriteTable(table);
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  Click(main, {683, 524});
  HWND confirm = WaitForWindow(kInfoTitle, kWait, true, app_.Id());
  ASSERT_NE(confirm, nullptr);
  Screenshot(confirm, L"configurator_reset_confirmation");
  EXPECT_TRUE(MouseLog().empty());  // nothing before the answer
  Post(confirm, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(WaitUntil(RateCommandSeenOnWire, kWait));
  EXPECT_EQ("c:0101000000000000", Wire(MouseLog()).back());  // default rate, not 8
  // The file holds the defaults, named as the first profile ("Profile 1" in the shipped
  // texts), and the name box shows that name.
  std::string file;
  ASSERT_TRUE(WaitUntil([&] {
    file = FileBytes(Dist(L"Profile\\Profile1.cfg"));
    return U32At(file, 22024) == 1;
  }, kWait));
  ASSERT_EQ(22585u, file.size());
  EXPECT_EQ(0x8080BABAu, U32At(file, 0));
  const uint32_t codes[7] = {1, 2, 4, 8, 16, 11, 22};
  for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(codes[slot], U32At(file, 4 + slot * 3144)) << slot;
  EXPECT_EQ(500u, U32At(file, 22012));
  EXPECT_EQ(1000u, U32At(file, 22016));
  EXPECT_EQ(2000u, U32At(file, 22020));
  EXPECT_EQ(L"Profile 1", U16At(file, 22028));
  const uint32_t lighting[9] = {255, 255, 1, 0, 4, 0, 10, 5, 3};  // 22548 .. 22580
  for (int i = 0; i < 9; ++i) EXPECT_EQ(lighting[i], U32At(file, 22548 + 4 * i)) << 22548 + 4 * i;
  EXPECT_EQ(L"Profile 1", ControlText(GetDlgItem(main, 1000), 128));
  // The table, stored before the file: the shown entry lost its macro ids and its program.
  const ProfileTable stored = ReadTable();
  EXPECT_EQ((std::array<uint32_t, 7>{}), stored.entries[0].macroIds);
  EXPECT_EQ(u"", stored.entries[0].programName);
  EXPECT_EQ(0x00123456u, stored.entries[1].macroIds[2]);
}

TEST_F(Configurator, PressesThatNeedTheComputerRunTheProgramAndStartCapturo) {
  std::wstring program = JoinPath(BinDir(), L"t7testapp.exe");
  DeleteFileW((program + L".ran").c_str());
  ProfileRecord record = DefaultProfileRecord(u"");
  record.buttons[2].functionCode = kFunctionAction;
  record.buttons[2].function.actionWord = MakeActionWord(0xD0, 2);
  record.buttons[2].function.path.assign(program.begin(), program.end());
  record.buttons[3].functionCode = 116;  // whole-screen capture
  WriteProfileFile(DistVirtualDir(), 0, record);

  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  ClickApply(main);
  ASSERT_TRUE(WaitUntil(RateCommandSeenOnWire, kWait));

  CapturedRun press = Vmouse(L"press 2");
  json did = json::parse(press.out, nullptr, false);
  ASSERT_EQ("event", did.value("did", "")) << press.out;
  EXPECT_TRUE(WaitForFile(program + L".ran", kWait));

  KillProcesses(L"Capturo.exe");
  ASSERT_TRUE(ProcessIds(L"Capturo.exe").empty());
  press = Vmouse(L"press 3");
  ASSERT_EQ("event", json::parse(press.out, nullptr, false).value("did", "")) << press.out;
  // A new capture tool of the desktop kind: it shows its save bar at once, with no region to
  // choose first.
  HWND bar = nullptr;
  EXPECT_TRUE(WaitUntil([&] {
    for (DWORD pid : ProcessIds(L"Capturo.exe")) {
      if ((bar = FindTopLevel(L"CapturoSaveBar", true, pid)) != nullptr) return true;
    }
    return false;
  }, kWait));
  ASSERT_EQ(1u, ProcessIds(L"Capturo.exe").size());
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
  // A restore while the mouse is away does nothing: handled before the mouse comes back.
  DWORD_PTR ignored = 0;
  ASSERT_NE(0, SendMessageTimeoutW(main, WM_TRAY_CALLBACK, 0, 515, SMTO_BLOCK, kWait, &ignored));
  EXPECT_FALSE(ReadPlacement(main).visible);
  ASSERT_EQ(0u, Vmouse(L"plug").exitCode);
  EXPECT_FALSE(ReadPlacement(main).visible);  // the arrival does not show the window
  // With the mouse back, a restore shows it.
  Post(main, WM_TRAY_CALLBACK, 0, 515);
  EXPECT_TRUE(WaitUntil([&] { return ReadPlacement(main).visible; }, kWait));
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
  WriteProfileFile(DistVirtualDir(), 2, third);

  HWND main = StartConfigurator();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  Process other;
  ASSERT_TRUE(other.Start(untied));
  HWND untiedWindow = WaitForWindow(L"untied.exe", kWait, true, other.Id());
  ASSERT_NE(untiedWindow, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == untiedWindow; }, kWait));
  // The untied program holds the foreground for three ticks of the 1300 ms switch timer; then
  // the tied one comes.
  constexpr DWORD kSwitchPeriodMs = 1300;
  bool stayedInFront = true;
  WaitUntil([&] {
    stayedInFront = stayedInFront && GetForegroundWindow() == untiedWindow;
    return false;
  }, 3 * kSwitchPeriodMs);
  EXPECT_TRUE(stayedInFront);
  EXPECT_TRUE(MouseLog().empty());
  Process game;
  ASSERT_TRUE(game.Start(tied));
  ASSERT_TRUE(WaitUntil(RateCommandSeenOnWire, kWait));
  std::vector<std::string> wire = Wire(MouseLog());
  EXPECT_EQ("c:0102000000000000", wire.back());
  EXPECT_TRUE(WaitUntil([&] { return ReadTable().entries[2].active == 1; }, kWait));
  EXPECT_EQ(0u, ReadTable().entries[0].active);
}

}  // namespace
}  // namespace t7
