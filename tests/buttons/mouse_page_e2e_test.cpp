// The mouse page of the configurator on the virtual T7 mouse, under Wine: functions chosen for
// the controls through the assignment menu, the key-combination dialog with keys from the
// hook, the macro manager and the file picker; Apply; and presses that do what was chosen.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "config/default_profile.h"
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
void PointerTo(POINT screen) { MovePointerOnScreen(screen); }

std::wstring Narrow16(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

// A block of memory in the process of a window, for the messages of the common controls,
// whose structures another process must hand over in the control's own address space.
class RemoteBlock {
 public:
  RemoteBlock(HWND window, size_t size) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (process_) base_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~RemoteBlock() {
    if (base_) VirtualFreeEx(process_, base_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;
  bool ok() const { return base_ != nullptr; }
  void* At(size_t offset) const { return static_cast<char*>(base_) + offset; }
  LPARAM Param() const { return reinterpret_cast<LPARAM>(base_); }
  void Write(size_t offset, const void* data, size_t size) const {
    WriteProcessMemory(process_, At(offset), data, size, nullptr);
  }
  std::wstring ReadText(size_t offset, size_t units) const {
    std::vector<wchar_t> text(units + 1, L'\0');
    ReadProcessMemory(process_, At(offset), text.data(), units * sizeof(wchar_t), nullptr);
    return text.data();
  }

 private:
  HANDLE process_ = nullptr;
  void* base_ = nullptr;
};

constexpr size_t kRemoteTextAt = 256;
constexpr size_t kRemoteTextUnits = 260;

// The text of an item of another process's tree view.
std::wstring TreeItemText(HWND tree, HTREEITEM item) {
  RemoteBlock block(tree, kRemoteTextAt + sizeof(wchar_t) * (kRemoteTextUnits + 1));
  if (!block.ok()) return L"";
  TVITEMW query{};
  query.mask = TVIF_TEXT | TVIF_HANDLE;
  query.hItem = item;
  query.pszText = static_cast<wchar_t*>(block.At(kRemoteTextAt));
  query.cchTextMax = kRemoteTextUnits;
  block.Write(0, &query, sizeof(query));
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(tree, TVM_GETITEMW, 0, block.Param(), SMTO_BLOCK, 5000, &ignored);
  return block.ReadText(kRemoteTextAt, kRemoteTextUnits);
}

LRESULT SendBounded(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, message, wParam, lParam, SMTO_BLOCK, 5000, &result);
  return static_cast<LRESULT>(result);
}

// The child of `parent` (the root when null) whose text is `text`, expanded first.
HTREEITEM TreeChild(HWND tree, HTREEITEM parent, const std::wstring& text) {
  HTREEITEM found = nullptr;
  WaitUntil([&] {
    if (parent) SendBounded(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
    HTREEITEM item = reinterpret_cast<HTREEITEM>(
        parent ? SendBounded(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent))
               : SendBounded(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    for (; item; item = reinterpret_cast<HTREEITEM>(
                     SendBounded(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
      std::wstring t = TreeItemText(tree, item);
      if (t == text) {
        found = item;
        return true;
      }
    }
    return false;
  }, kWait);
  return found;
}

struct TipSearch {
  DWORD process;
  HWND button;
  std::wstring text;
};

BOOL CALLBACK ReadButtonTip(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TipSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (owner != search->process || std::wstring(name) != TOOLTIPS_CLASSW) return TRUE;
  RemoteBlock block(window, kRemoteTextAt + sizeof(wchar_t) * (kRemoteTextUnits + 1));
  if (!block.ok()) return TRUE;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = search->button;
  tool.uId = 1;
  tool.lpszText = static_cast<wchar_t*>(block.At(kRemoteTextAt));
  block.Write(0, &tool, sizeof(tool));
  SendBounded(window, TTM_GETTEXTW, kRemoteTextUnits, block.Param());
  search->text = block.ReadText(kRemoteTextAt, kRemoteTextUnits);
  return search->text.empty();
}

// The tooltip text of a button of another process (each button has its own tooltip).
std::wstring ToolTipText(HWND button) {
  TipSearch search{0, button, L""};
  GetWindowThreadProcessId(button, &search.process);
  EnumWindows(ReadButtonTip, reinterpret_cast<LPARAM>(&search));
  return search.text;
}

struct TreeSearch {
  DWORD process;
  HWND dialog;
};

BOOL CALLBACK FindTreeDialog(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TreeSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process || !IsWindowVisible(window)) return TRUE;
  if (!FindWindowExW(window, nullptr, WC_TREEVIEWW, nullptr)) return TRUE;
  search->dialog = window;
  return FALSE;
}

// The shell's folder browser of the process, once shown: a window holding a tree view.
HWND WaitForFolderBrowser(DWORD process) {
  TreeSearch search{process, nullptr};
  WaitUntil([&] {
    EnumWindows(FindTreeDialog, reinterpret_cast<LPARAM>(&search));
    return search.dialog != nullptr;
  }, kWait);
  return search.dialog;
}

// Posts a marker to an edit behind everything posted to its thread so far and waits until
// the thread handled it: the edit's modified flag turns over.
bool WaitForPostedMessages(HWND edit) {
  const bool modified = SendBounded(edit, EM_GETMODIFY, 0, 0) != 0;
  Post(edit, EM_SETMODIFY, modified ? FALSE : TRUE);
  return WaitUntil([&] { return (SendBounded(edit, EM_GETMODIFY, 0, 0) != 0) != modified; }, kWait);
}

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
  HWND WaitPopup(const wchar_t* title) { return WaitForMenuPopup(title, app_.Id()); }


  HWND WaitShown(const wchar_t* title) { return WaitForWindow(title, kWait, true, app_.Id()); }

  static ProfileRecord SavedProfile() { return ReadProfileFile(DistVirtualDir(), 0); }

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
  SendKeys({VK_LCONTROL, 'C'}, true);
  WaitUntil([] { return false; }, 500);  // the hook's keys are handled
  // Two clicks on Ctrl untick and tick it again and leave it the focus. Enter, Esc and Space
  // typed then reach that button: none closes the dialog, and Space does not press it.
  const POINT ctrlAt{67, 61};
  HWND ctrl = ChildAt(combo, ctrlAt);
  ASSERT_NE(ctrl, combo);
  Click(combo, ctrlAt);
  Click(combo, ctrlAt);
  GUITHREADINFO thread{};
  thread.cbSize = sizeof(thread);
  ASSERT_TRUE(WaitUntil([&] {
    return GetGUIThreadInfo(GetWindowThreadProcessId(combo, nullptr), &thread) && thread.hwndFocus == ctrl;
  }, kWait));
  for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE), WPARAM(VK_SPACE)}) {
    LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16;
    Post(ctrl, WM_KEYDOWN, key, scan | 1);
    Post(ctrl, WM_KEYUP, key, scan | 0xC0000001);
  }
  ASSERT_TRUE(WaitForPostedMessages(GetDlgItem(main, 1000)));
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

TEST_F(MousePage, AFolderChosenWhileSwitchesAreTriedLandsOnTheProfileShown) {
  ProfileRecord first = DefaultProfileRecord(u"First");
  ProfileRecord second = DefaultProfileRecord(u"Second");
  WriteProfileFile(DistVirtualDir(), 0, first);
  WriteProfileFile(DistVirtualDir(), 1, second);
  // Profile 2 follows the test program to the front.
  ProfileTable table;
  table.entries[0].active = 1;
  table.entries[1].autoSwitch = 1;
  table.entries[1].programName = u"t7testapp.exe";
  WriteTable(table);
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  HWND nameBox = GetDlgItem(main, 1000);
  ASSERT_EQ(L"First", ControlText(nameBox));

  Choose(main, 3, 131, 19);  // advanced: open a folder
  HWND browser = WaitForFolderBrowser(app_.Id());
  ASSERT_NE(browser, nullptr);
  EXPECT_FALSE(IsWindowEnabled(main)) << "the browser leaves the window usable";
  Screenshot(nullptr, L"mouse_page_folder_browser");

  // Profile button 2, pressed while the browser is up, switches nothing.
  Click(main, {260, 452});
  ASSERT_TRUE(WaitForPostedMessages(nameBox));
  EXPECT_EQ(L"First", ControlText(nameBox));
  // Nor does the tied program in front for three ticks of the switch timer.
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  Process game;
  ASSERT_TRUE(game.Start(JoinPath(BinDir(), L"t7testapp.exe")));
  HWND gameWindow = WaitForWindow(L"t7testapp.exe", kWait, true, game.Id());
  ASSERT_NE(gameWindow, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == gameWindow; }, kWait));
  bool stayedInFront = true;
  WaitUntil([&] {
    stayedInFront = stayedInFront && GetForegroundWindow() == gameWindow;
    return false;
  }, 3 * 1300);
  EXPECT_TRUE(stayedInFront);
  EXPECT_TRUE(MouseLog().empty());
  EXPECT_EQ(L"First", ControlText(nameBox));
  game.Terminate();
  ASSERT_TRUE(WaitForWindowGone(L"t7testapp.exe", kWait));

  // C:\windows, chosen in the tree.
  HWND tree = FindWindowExW(browser, nullptr, WC_TREEVIEWW, nullptr);
  ASSERT_NE(tree, nullptr);
  HTREEITEM desktop = TreeChild(tree, nullptr, L"Desktop");
  ASSERT_NE(desktop, nullptr);
  HTREEITEM computer = TreeChild(tree, desktop, L"My Computer");
  ASSERT_NE(computer, nullptr);
  HTREEITEM drive = TreeChild(tree, computer, L" (C:)");  // a drive without a label
  ASSERT_NE(drive, nullptr);
  HTREEITEM windows = TreeChild(tree, drive, L"windows");
  ASSERT_NE(windows, nullptr);
  SendBounded(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(windows));
  Post(browser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(browser, IDOK)));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser); }, kWait));

  EXPECT_EQ(L"First", ControlText(nameBox));
  // The function button's tooltip shows the new label, as its caption does.
  HWND button = ChildAt(main, ButtonPoint(3));
  ASSERT_NE(button, main);
  EXPECT_TRUE(WaitUntil([&] { return ToolTipText(button) == L"C:\\windows"; }, kWait))
      << std::string(ToolTipText(button).begin(), ToolTipText(button).end());
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  Click(main, kApplyButton);
  ASSERT_TRUE(WaitUntil(RateCommand0101InLogText, kWait));
  ASSERT_TRUE(WaitForWindowGone(kProgressTitle, kWait));
  ProfileRecord saved = SavedProfile();
  EXPECT_EQ(u"First", saved.profileName);
  EXPECT_EQ(19u, saved.buttons[3].functionCode);
  EXPECT_EQ(u"C:\\windows", saved.buttons[3].function.path);
  EXPECT_EQ(u"C:\\windows", saved.buttons[3].label);
  const std::string map = json::parse(Vmouse(L"state").out, nullptr, false)["buttonMap"].get<std::string>();
  EXPECT_EQ("0600f300", map.substr(4 * 8, 8));  // slot 3 is the map's fifth word
  EXPECT_EQ(1u, ReadTable().entries[0].active);
  EXPECT_EQ(0u, ReadTable().entries[1].active);

  // Closed to the tray, which lets the pictures go, and opened again: the browser opens as
  // the first time.
  Post(main, 1798);  // WM_HIDE_CONFIG
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(main); }, kWait));
  ASSERT_TRUE(RestoreFromTray(main));
  Choose(main, 3, 131, 19);
  browser = WaitForFolderBrowser(app_.Id());
  ASSERT_NE(browser, nullptr) << "no folder browser after the tray";
  Post(browser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
       reinterpret_cast<LPARAM>(GetDlgItem(browser, IDCANCEL)));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser); }, kWait));
}

TEST_F(MousePage, TheManagerPreselectsTheSlotsRowOnlyWhenItsListHasOne) {
  StoreMacros(25);
  struct Case {
    int slot;
    uint32_t position;
    LRESULT selected;  // the list's row, LB_ERR for none
  };
  const Case cases[] = {{2, 3, 2}, {3, 21, 20}, {4, 26, LB_ERR}, {6, 0, LB_ERR}};
  ProfileRecord profile = DefaultProfileRecord(u"Profile 1");
  for (const Case& c : cases) {
    if (c.position == 0) continue;
    profile.buttons[c.slot].functionCode = 6;
    profile.buttons[c.slot].macroPosition = c.position;
    profile.buttons[c.slot].label = u"A macro";
  }
  WriteProfileFile(DistVirtualDir(), 0, profile);
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  for (const Case& c : cases) {
    Choose(main, c.slot, 132, 6);
    HWND manager = WaitShown(kManagerTitle);
    ASSERT_NE(manager, nullptr) << c.position;
    HWND list = GetDlgItem(manager, 10001);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(25, SendMessageW(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(c.selected, SendMessageW(list, LB_GETCURSEL, 0, 0)) << "position " << c.position;
    if (c.position == 21) Screenshot(manager, L"macro_manager_row_21");
    Post(manager, WM_CLOSE);
    ASSERT_TRUE(WaitForWindowGone(kManagerTitle, kWait));
  }
}

TEST_F(MousePage, AMarkerLightsWhileThePointerIsOnItsButtonAndTheWindowInFront) {
  const Pixels normal = ProgramPicture(135);
  const Pixels pressed = ProgramPicture(134);
  ASSERT_EQ(822, normal.width);
  constexpr RECT kMarker2 = {433, 122, 463, 152};
  auto markerShows = [&](HWND main, const Pixels& look) {
    return WaitUntil([&] { return ShowsPictureAt(main, look, kMarker2, {0, kPageTop}); }, 5000);
  };
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  SetForegroundWindow(main);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main; }, kWait));
  const POINT away{60, kPageTop + 300};
  MovePointer(main, away);
  EXPECT_TRUE(markerShows(main, normal));
  MovePointer(main, ButtonPoint(2));
  EXPECT_TRUE(markerShows(main, pressed)) << "the pointer on function button 2";
  MovePointer(main, away);
  EXPECT_TRUE(markerShows(main, normal)) << "the pointer gone";

  // Another program in front: the pointer on the button lights nothing for five ticks of the
  // 200 ms timer, until the window is in front again.
  Process other;
  ASSERT_TRUE(other.Start(JoinPath(BinDir(), L"t7testapp.exe")));
  HWND otherWindow = WaitForWindow(L"t7testapp.exe", kWait, true, other.Id());
  ASSERT_NE(otherWindow, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == otherWindow; }, kWait));
  MovePointer(main, ButtonPoint(2));
  bool stayedDark = true;
  WaitUntil([&] {
    stayedDark = stayedDark && ShowsPictureAt(main, normal, kMarker2, {0, kPageTop});
    return false;
  }, 5 * 200);
  EXPECT_TRUE(stayedDark);
  EXPECT_EQ(otherWindow, GetForegroundWindow());
  SetForegroundWindow(main);
  EXPECT_TRUE(markerShows(main, pressed)) << "the window in front again";
}

TEST_F(MousePage, WithoutTheMenuLibraryOrItsExportsThePageClosesItself) {
  struct Case {
    const char* what;
    const wchar_t* corvelFrom;  // the file put in Corvel.dll's place, nullptr for none
  };
  const Case cases[] = {{"no Corvel.dll", nullptr}, {"a Corvel.dll without its exports", L"Tessor.dll"}};
  const std::wstring copy = JoinPath(BinDir(), L"mouse-page-copy");
  for (const Case& c : cases) {
    RunCaptured(L"C:\\windows\\system32\\cmd.exe", L"/c rmdir /s /q \"" + copy + L"\"");
    CapturedRun copied = RunCaptured(L"C:\\windows\\system32\\xcopy.exe",
                                     L"\"" + DistVirtualDir() + L"\" \"" + copy + L"\\\" /E /I /Q /Y");
    ASSERT_TRUE(FileExists(JoinPath(copy, L"T7Mouse.exe"))) << copied.out;
    const std::wstring corvel = JoinPath(copy, L"Corvel.dll");
    ASSERT_TRUE(DeleteFileW(corvel.c_str()));
    if (c.corvelFrom) {
      ASSERT_TRUE(CopyFileW(JoinPath(copy, c.corvelFrom).c_str(), corvel.c_str(), FALSE));
    }

    ASSERT_TRUE(app_.Start(JoinPath(copy, L"T7Mouse.exe"))) << c.what;
    HWND main = WaitForTrayStart(app_);
    ASSERT_NE(main, nullptr) << c.what;
    ASSERT_TRUE(RestoreFromTray(main)) << c.what;
    // The window shows the mouse page's place empty; its other pages are there.
    EXPECT_TRUE(WaitUntil([&] { return ChildAt(main, ButtonPoint(0)) == main; }, kWait)) << c.what;
    EXPECT_TRUE(HasPages(main)) << c.what;
    Screenshot(main, L"mouse_page_without_menu_library");
    app_.Terminate();
    KillProcesses(L"T7Mouse.exe");
  }
  RunCaptured(L"C:\\windows\\system32\\cmd.exe", L"/c rmdir /s /q \"" + copy + L"\"");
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
