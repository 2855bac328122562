// The mouse page of the configurator on the virtual T7 mouse, under Wine: functions chosen for
// the controls through the assignment menu, the key-combination dialog with keys from the
// hook, the macro manager and the file picker; Apply; and presses that do what was chosen.
#include <windows.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "config/profile_record.h"
#include "config/registry_settings_store.h"
#include "macros/macro_record.h"
#include "macros/macro_store.h"
#include "tests/harness/configurator_session.h"

namespace t7 {
namespace {

using namespace t7::harness;
using namespace t7::e2e;
using nlohmann::json;

constexpr wchar_t kComboTitle[] = L"ZelvoT7ComboDlg";
constexpr wchar_t kManagerTitle[] = L"Zelvo T7 Macro";
constexpr wchar_t kOpenTitle[] = L"Open";
constexpr wchar_t kProgressTitle[] = L"ZelvoT7ProcessDlg";
constexpr UINT WM_MENU_CHOICE = 0x501;
constexpr int kFileNameEdit = 1152;  // Wine's file dialog
constexpr int kFileTypeCombo = 1136;
constexpr int kPageTop = 96;         // the mouse page's place in the main window
constexpr uint32_t kFirstMacroId = 0x00A00001;

// Function button rectangles of the page (top, bottom); all span x 132..263.
constexpr int kButtonRows[7][2] = {{57, 82},   {87, 112},  {115, 141}, {156, 182},
                                   {185, 211}, {230, 256}, {260, 286}};

json Press(int control) { return json::parse(Vmouse(L"press " + std::to_wstring(control)).out, nullptr, false); }

// Macro k (1-based) is named "Macro k" and types the k-th letter once.
MacroRecord TestMacro(int k) {
  MacroRecord record;
  record.id = kFirstMacroId + static_cast<uint32_t>(k) - 1;
  record.name = u"Macro " + std::u16string(1, static_cast<char16_t>(u'A' + k - 1));
  const uint32_t key = static_cast<uint32_t>('A' + k - 1);
  record.events = {MakeMacroEvent(MacroEventKind::KeyDown, key),
                   MakeMacroEvent(MacroEventKind::KeyUp, key)};
  record.size = kMacroHeaderSize + 4 * static_cast<uint32_t>(record.events.size());
  record.heldLength = record.size;
  return record;
}

class NoUsage final : public MacroUsage {
 public:
  bool IsMacroInUse(uint32_t) const override { return false; }
};
class NoPrompts final : public Prompts {
 public:
  void ShowMessage(OwnerWindow, std::u16string_view, std::u16string_view) override {}
  bool ShowInformation(OwnerWindow, std::u16string_view, bool) override { return false; }
};

void StoreMacros(int count) {
  RegistrySettingsStore settings;
  NoUsage usage;
  NoPrompts prompts;
  CMacroStore store(settings, usage, prompts);
  for (int k = 1; k <= count; ++k) ASSERT_TRUE(store.SaveMacro(TestMacro(k))) << k;
}

// Moves the pointer as a moving mouse does, so that the window under it hears of it.
void PointerTo(POINT screen) {
  SetCursorPos(screen.x, screen.y);
  INPUT move{};
  move.type = INPUT_MOUSE;
  move.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  move.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &move, sizeof(move));
}

std::wstring Narrow16(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

class MousePage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ResetMouseAndRegistry(host_));
    DeleteProfileFiles(DistVirtualDir());
  }
  void TearDown() override {
    app_.Terminate();
    KillProcesses(L"T7Mouse.exe");
    KillProcesses(L"t7testapp.exe");
    Vmouse(L"plug");
  }

  // Starts the configurator and shows its window (the mouse page is the first page).
  HWND StartAndRestore() {
    EXPECT_TRUE(app_.Start(Dist(L"T7Mouse.exe")));
    HWND main = WaitForTrayStart(app_);
    if (!main) return nullptr;
    RestoreFromTray(main);
    return main;
  }

  static POINT ButtonPoint(int slot) {
    return {197, kPageTop + (kButtonRows[slot][0] + kButtonRows[slot][1]) / 2};
  }
  // Rows of the skinned menu's popups: a one-pixel frame around rows 26 pixels high.
  static RECT ScreenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
  }
  static int RowsOf(HWND popup) {
    RECT r = ScreenRect(popup);
    return (r.bottom - r.top - 2) / 26;
  }
  static POINT RowPoint(HWND popup, int row) {
    RECT r = ScreenRect(popup);
    return {r.left + 60, r.top + 1 + row * 26 + 13};
  }
  static HWND Page(HWND main) { return ChildAt(main, {60, kPageTop + 300}); }

  // A click on the slot's function button opens its menu; the choice comes as the menu
  // library reports it.
  void Choose(HWND main, int slot, uint32_t item, uint32_t group) {
    Click(main, ButtonPoint(slot));
    HWND page = Page(main);
    ASSERT_NE(page, main);
    // The click is handled before the posted choice: both pass the same queue in order.
    Post(page, WM_MENU_CHOICE, item, group);
  }

  // The same by pointer clicks in the real skinned menu: the top-level row, and the row of
  // its submenu when it has one (-1 for a top-level item without).
  void PickInMenu(HWND main, int slot, int topRow, int subRow) {
    ClickWithPointer(main, ButtonPoint(slot));
    HWND menu = WaitPopup(L"Corvel menu");
    ASSERT_NE(menu, nullptr);
    if (subRow < 0) {
      ClickWithPointer(menu, {60, 1 + topRow * 26 + 13});
    } else {
      ClickWithPointer(menu, {60, 1 + topRow * 26 + 13});
      HWND submenu = WaitPopup(L"Corvel submenu");
      ASSERT_NE(submenu, nullptr);
      ASSERT_GT(RowsOf(submenu), subRow);
      ClickWithPointer(submenu, {60, 1 + subRow * 26 + 13});
    }
    ASSERT_TRUE(WaitForWindowGone(L"Corvel menu", kWait));
  }

  // A popup of the menu as shown on the screen: its frame in the accent colour painted. A
  // click only reaches a popup once it is on the screen.
  HWND WaitPopup(const wchar_t* title) {
    HWND popup = WaitShown(title);
    if (!popup) return nullptr;
    const bool painted = WaitUntil([&] {
      RECT r = ScreenRect(popup);
      HDC screen = GetDC(nullptr);
      COLORREF frame = GetPixel(screen, r.left, (r.top + r.bottom) / 2);
      ReleaseDC(nullptr, screen);
      return frame == RGB(21, 140, 185);
    }, kWait);
    return painted ? popup : nullptr;
  }

  HWND WaitShown(const wchar_t* title) { return WaitForWindow(title, kWait, true, app_.Id()); }

  static ProfileRecord SavedProfile() {
    HANDLE f = CreateFileW(Dist(L"Profile\\Profile1.cfg").c_str(), GENERIC_READ, FILE_SHARE_READ,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    std::vector<uint8_t> bytes(kProfileFileSize);
    DWORD read = 0;
    ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(f);
    bytes.resize(read);
    return DecodeProfileRecord(bytes);
  }

  Process host_;
  Process app_;
};

TEST_F(MousePage, ChosenFunctionsReachTheMouseAndDoWhatWasChosen) {
  StoreMacros(25);
  const std::wstring program = JoinPath(BinDir(), L"t7testapp.exe");
  DeleteFileW((program + L".ran").c_str());
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  // The pointer on the left button's function button lights its marker (200 ms timer).
  MovePointer(main, ButtonPoint(0));
  WaitUntil([] { return false; }, 600);  // lets the page and the marker paint before the picture
  Screenshot(main, L"mouse_page_labels");

  // Slot 3: play/pause under the media group, by pointer clicks in the real menu.
  ClickWithPointer(main, ButtonPoint(3));
  HWND menu = WaitPopup(L"Corvel menu");
  ASSERT_NE(menu, nullptr);
  // Key combination, macros, advanced, basic, mouse, capture, media, Windows keys.
  EXPECT_EQ(8, RowsOf(menu));
  ClickWithPointer(menu, {60, 1 + 6 * 26 + 13});  // a click on a group opens it too
  HWND submenu = WaitPopup(L"Corvel submenu");
  ASSERT_NE(submenu, nullptr);
  EXPECT_EQ(7, RowsOf(submenu));  // the seven media functions
  PointerTo(RowPoint(submenu, 0));  // lights the row
  WaitUntil([] { return false; }, 400);  // lets both popups paint before the picture
  Screenshot(nullptr, L"mouse_page_menu_submenu");
  ClickWithPointer(submenu, {60, 1 + 13});
  ASSERT_TRUE(WaitForWindowGone(L"Corvel menu", kWait));

  // Slot 4: Ctrl + C through the key-combination dialog, the keys through the hook.
  PickInMenu(main, 4, 0, -1);
  HWND combo = WaitShown(kComboTitle);
  ASSERT_NE(combo, nullptr);
  // Enter, Esc and Space typed into the dialog do not close it.
  for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE), WPARAM(VK_SPACE)}) {
    LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16;
    Post(combo, WM_KEYDOWN, key, scan | 1);
    Post(combo, WM_KEYUP, key, scan | 0xC0000001);
  }
  SendKeys({VK_LCONTROL, 'C'}, true);
  WaitUntil([] { return false; }, 500);  // the hook's keys and the posted ones are handled
  ASSERT_TRUE(IsWindowVisible(combo));
  Screenshot(combo, L"combo_dialog_ctrl_c");
  Click(combo, {293, 168});  // OK
  ASSERT_TRUE(WaitForWindowGone(kComboTitle, kWait));

  // Slot 6: the second macro straight from the menu (its rows: scroll down, key
  // combination, macros).
  PickInMenu(main, 6, 2, 1);

  // Slot 5: the 23rd macro through "more" and the manager, which lists all 25.
  PickInMenu(main, 5, 2, 20);  // twenty macros, then "more"
  HWND manager = WaitShown(kManagerTitle);
  ASSERT_NE(manager, nullptr);
  HWND list = GetDlgItem(manager, 10001);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(25, SendMessageW(list, LB_GETCOUNT, 0, 0));
  EXPECT_EQ(LB_ERR, SendMessageW(list, LB_GETCURSEL, 0, 0));  // nothing preselected
  Click(manager, {196, 240});  // OK without a row keeps the dialog
  WaitUntil([] { return false; }, 300);
  ASSERT_TRUE(IsWindowVisible(manager));
  SendMessageW(list, LB_SETCURSEL, 22, 0);
  WaitUntil([] { return false; }, 200);
  Screenshot(manager, L"macro_manager_25_macros");
  Click(manager, {196, 240});
  ASSERT_TRUE(WaitForWindowGone(kManagerTitle, kWait));

  // Slot 2: a program through the file picker.
  PickInMenu(main, 2, 2, 1);  // advanced: sound, program, file, folder
  HWND open = WaitShown(kOpenTitle);
  ASSERT_NE(open, nullptr);
  HWND name = GetDlgItem(open, kFileNameEdit);
  ASSERT_NE(name, nullptr);
  // The program picker's initial name and its one filter.
  EXPECT_EQ(L"*.*", ControlText(name, 260));
  HWND types = GetDlgItem(open, kFileTypeCombo);
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(1, SendMessageW(types, CB_GETCOUNT, 0, 0));
  EXPECT_EQ(L"(*.*)", ControlText(types, 260));
  WaitUntil([] { return false; }, 300);
  Screenshot(open, L"mouse_page_program_picker");
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(program.c_str()));
  PostMessageW(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(open, IDOK)));
  ASSERT_TRUE(WaitForWindowGone(kOpenTitle, kWait));

  WaitUntil([] { return false; }, 300);
  Screenshot(main, L"mouse_page_assigned");
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  Click(main, {760, 524});  // Apply
  ASSERT_TRUE(WaitUntil(RateCommand0101InLogText, kWait));
  // The rate is the last command; the profile is saved after it, before the progress closes.
  ASSERT_TRUE(WaitForWindowGone(kProgressTitle, kWait));

  // What the page wrote into the profile, as saved.
  ProfileRecord saved = SavedProfile();
  EXPECT_EQ(32u, saved.buttons[3].functionCode);
  EXPECT_EQ(u"Play/Pause", saved.buttons[3].label);
  EXPECT_EQ(5u, saved.buttons[4].functionCode);
  EXPECT_EQ(u"Ctrl + C", saved.buttons[4].label);
  EXPECT_EQ(0x01, saved.buttons[4].function.modifiers);
  EXPECT_EQ(0x43, saved.buttons[4].function.key);
  EXPECT_EQ(6u, saved.buttons[6].functionCode);
  EXPECT_EQ(2u, saved.buttons[6].macroPosition);
  EXPECT_EQ(u"Macro B", saved.buttons[6].label);
  EXPECT_EQ(6u, saved.buttons[5].functionCode);
  EXPECT_EQ(23u, saved.buttons[5].macroPosition);
  EXPECT_EQ(u"Macro W", saved.buttons[5].label);
  EXPECT_EQ(19u, saved.buttons[2].functionCode);
  EXPECT_EQ(program, Narrow16(saved.buttons[2].function.path));
  EXPECT_EQ(program, Narrow16(saved.buttons[2].label));

  // The mouse holds the map the profile file gives; the tool leaves the macro entries
  // (slots 5 and 6, entries 14 and 15) empty, since it does not read the macro store.
  json state = json::parse(Vmouse(L"state").out, nullptr, false);
  const std::string mouseMap = state["buttonMap"].get<std::string>();
  CapturedRun tool = RunCaptured(JoinPath(BinDir(), L"t7tool.exe"),
                                 L"profile map \"" + Dist(L"Profile\\Profile1.cfg") + L"\"");
  ASSERT_EQ(0u, tool.exitCode) << tool.out;
  const std::string toolMap = json::parse(tool.out, nullptr, false)["map"].get<std::string>();
  ASSERT_EQ(128u, mouseMap.size());
  ASSERT_EQ(128u, toolMap.size());
  EXPECT_EQ(toolMap.substr(0, 14 * 8), mouseMap.substr(0, 14 * 8));
  EXPECT_EQ("0300cd00", mouseMap.substr(4 * 8, 8));
  EXPECT_EQ("00010600", mouseMap.substr(5 * 8, 8));
  EXPECT_EQ("0600d200", mouseMap.substr(2 * 8, 8));
  EXPECT_EQ("090001", mouseMap.substr(14 * 8, 6));
  EXPECT_EQ("090002", mouseMap.substr(15 * 8, 6));

  json pressed = Press(3);
  EXPECT_EQ("consumer", pressed.value("did", "")) << pressed.dump();
  EXPECT_EQ(0xCD, pressed.value("usage", -1));
  pressed = Press(4);
  EXPECT_EQ("key", pressed.value("did", "")) << pressed.dump();
  EXPECT_EQ(0x01, pressed.value("modifiers", -1));
  EXPECT_EQ(0x06, pressed.value("usage", -1));
  pressed = Press(6);
  EXPECT_EQ("macro", pressed.value("did", "")) << pressed.dump();
  EXPECT_EQ((std::vector<std::string>{"down:0x05", "up:0x05"}), pressed["steps"].get<std::vector<std::string>>());
  pressed = Press(5);
  EXPECT_EQ("macro", pressed.value("did", "")) << pressed.dump();
  EXPECT_EQ((std::vector<std::string>{"down:0x1a", "up:0x1a"}), pressed["steps"].get<std::vector<std::string>>());
  pressed = Press(2);
  EXPECT_EQ("event", pressed.value("did", "")) << pressed.dump();
  EXPECT_TRUE(WaitForFile(program + L".ran", kWait));
}

TEST_F(MousePage, UnpluggingClosesTheComboDialogAndTheManagerWithoutChange) {
  StoreMacros(3);
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  Choose(main, 4, 5, 5);
  HWND combo = WaitShown(kComboTitle);
  ASSERT_NE(combo, nullptr);
  SendKeys({'X'});
  ASSERT_EQ(0u, Vmouse(L"unplug").exitCode);
  EXPECT_TRUE(WaitForWindowGone(kComboTitle, kWait));
  ASSERT_EQ(0u, Vmouse(L"plug").exitCode);
  Post(main, WM_TRAY_CALLBACK, 0, 515);
  ASSERT_TRUE(WaitUntil([&] { return ReadPlacement(main).visible; }, kWait));

  Choose(main, 6, 132, 6);
  HWND manager = WaitShown(kManagerTitle);
  ASSERT_NE(manager, nullptr);
  SendMessageW(GetDlgItem(manager, 10001), LB_SETCURSEL, 1, 0);
  ASSERT_EQ(0u, Vmouse(L"unplug").exitCode);
  EXPECT_TRUE(WaitForWindowGone(kManagerTitle, kWait));
  ASSERT_EQ(0u, Vmouse(L"plug").exitCode);
  Post(main, WM_TRAY_CALLBACK, 0, 515);
  ASSERT_TRUE(WaitUntil([&] { return ReadPlacement(main).visible; }, kWait));

  // Nothing was assigned: Apply sends the default words of slots 4 and 6.
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  Click(main, {760, 524});
  ASSERT_TRUE(WaitUntil(RateCommand0101InLogText, kWait));
  ASSERT_TRUE(WaitForWindowGone(kProgressTitle, kWait));
  ProfileRecord saved = SavedProfile();
  EXPECT_EQ(16u, saved.buttons[4].functionCode);
  EXPECT_EQ(22u, saved.buttons[6].functionCode);
  const std::string map = json::parse(Vmouse(L"state").out, nullptr, false)["buttonMap"].get<std::string>();
  EXPECT_EQ("0100f300", map.substr(5 * 8, 8));
  EXPECT_EQ("0100f800", map.substr(15 * 8, 8));
}

}  // namespace
}  // namespace t7
