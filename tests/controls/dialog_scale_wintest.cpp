// The configurator's small windows over an owner that lays out at 144 DPI (in the 96-DPI
// prefix): the information dialog, the key-combination dialog, the macro manager and the
// progress window take the owner's scale, so each is its 96-DPI size scaled, its controls sit
// at their scaled rectangles, a click at a control's scaled place does what it does at 96 DPI,
// and a change of scale while shown lays the window out again. The tray menu's items measure
// and draw at the scale of the window it opens for.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/startup_win.h"
#include "app/tray_icon_win.h"
#include "buttons/combo_dlg_win.h"
#include "controls/info_dlg_win.h"
#include "controls/progress_dlg_win.h"
#include "controls/xp_menu_win.h"
#include "fixtures_win.h"
#include "macros/macro_record.h"
#include "macros/macro_manager_dlg_win.h"
#include "tests/harness/harness.h"
#include "tests/macros/macro_test_fakes.h"
#include "text/language.h"

namespace t7 {
namespace {

namespace fx = fixtures;

std::string Show(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

SIZE WindowSize(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// The rectangles of a window's children in its client coordinates.
std::vector<RECT> ChildRects(HWND window) {
  std::vector<RECT> rects;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    rects.push_back(r);
  }
  return rects;
}

void ExpectChildAt(HWND window, const RECT& expected, const char* what) {
  bool found = false;
  std::string seen;
  for (const RECT& r : ChildRects(window)) {
    found = found || Same(r, expected);
    seen += " [" + Show(r) + "]";
  }
  EXPECT_TRUE(found) << what << " not at " << Show(expected) << "; children:" << seen;
}

// The owner the dialogs open for: a framework window laid out at 144 DPI.
class Owner144 : public ::testing::Test {
 protected:
  void SetUp() override {
    fx::App();
    ASSERT_TRUE(owner_.Open(L"ScaledOwner", 0, 0, 200, 100));
    owner_.SetLayoutScale(win::DpiScale(144));
  }
  fx::Host owner_;
};

// Runs a modal dialog over the owner; once it is shown, `act` looks at it (and may click it)
// on each tick of a 20 ms timer until it answers true. A dialog that never shows, or that is not
// ended, is ended with -2 after five seconds.
struct ModalRun {
  win::Dialog* dialog = nullptr;
  std::function<bool(HWND)> act;
  bool acted = false;
  int ticks = 0;
};
ModalRun* modal = nullptr;

void CALLBACK DriveModal(HWND, UINT, UINT_PTR, DWORD) {
  ModalRun& run = *modal;
  if (++run.ticks > 250) run.dialog->EndDialog(-2);
  HWND window = run.dialog->Handle();
  if (run.acted || window == nullptr || !IsWindowVisible(window)) return;
  run.acted = run.act(window);
}

INT_PTR RunModal(win::Dialog& dialog, HWND owner, std::function<bool(HWND)> act) {
  ModalRun run{&dialog, std::move(act)};
  modal = &run;
  UINT_PTR timer = SetTimer(nullptr, 0, 20, &DriveModal);
  INT_PTR result = dialog.DoModal(owner);
  KillTimer(nullptr, timer);
  modal = nullptr;
  EXPECT_TRUE(run.acted) << "the dialog was never shown, or not driven to its end";
  return result;
}

// A click of the real pointer at a client point of the window.
void ClickAt(HWND window, POINT client) {
  fx::PointerTo(window, client);
  fx::PointerButton(true);
  fx::PointerButton(false);
}

TEST_F(Owner144, InformationDialogIsItsPictureScaledAndItsButtonsAnswerAtTheirScaledPlaces) {
  SetLanguageText(u"str_ok", u"OK");
  SetLanguageText(u"str_cancel", u"Cancel");
  struct Case {
    bool twoButtons;
    POINT click;  // the middle of OK or Cancel at 144 DPI
    INT_PTR result;
  };
  const Case cases[] = {
      {false, {409, 215}, IDOK},
      {true, {316, 215}, IDOK},
      {true, {417, 215}, IDCANCEL},
  };
  for (const Case& c : cases) {
    CInfoDlg dialog;
    dialog.twoButtons = c.twoButtons;
    dialog.messageText = L"The profile could not be written.";
    SIZE size{};
    INT_PTR result = RunModal(dialog, owner_, [&](HWND window) {
      size = WindowSize(window);
      ExpectChildAt(window, RECT{450, 0, 494, 44}, "close box");
      if (c.twoButtons) {
        ExpectChildAt(window, RECT{267, 191, 366, 239}, "OK");
        ExpectChildAt(window, RECT{368, 191, 467, 239}, "Cancel");
      } else {
        ExpectChildAt(window, RECT{360, 191, 459, 239}, "OK");
      }
      ClickAt(window, c.click);
      return true;
    });
    EXPECT_EQ(result, c.result) << "two buttons " << c.twoButtons;
    EXPECT_EQ(size.cx, 495);
    EXPECT_EQ(size.cy, 240);
  }
  fx::ParkPointer();
  ClearLanguageTexts();
}

TEST_F(Owner144, KeyCombinationDialogLaysOutAtTheScaleAndItsCloseBoxAnswersThere) {
  HookLibrary hook;  // no library: nothing is captured
  CComboDlg dialog(hook);
  SIZE size{};
  INT_PTR result = RunModal(dialog, owner_, [&](HWND window) {
    size = WindowSize(window);
    ExpectChildAt(window, RECT{477, 0, 522, 44}, "close box");
    ExpectChildAt(window, RECT{390, 228, 489, 276}, "OK");
    ExpectChildAt(window, RECT{63, 81, 138, 102}, "Ctrl");
    ExpectChildAt(window, RECT{63, 156, 149, 177}, "Shift");
    ClickAt(window, POINT{499, 22});
    return true;
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(size.cx, 524);
  EXPECT_EQ(size.cy, 278);
  fx::ParkPointer();
}

TEST_F(Owner144, MacroManagerLaysOutAtTheScaleAndOkAtItsScaledPlaceChoosesTheRow) {
  MemorySettingsStore settings;
  test::FixedUsage usage;
  test::RecordedMessages messages;
  for (uint32_t id : {0x21u, 0x22u}) {
    MacroRecord record;
    record.size = 72;
    record.heldLength = 72;
    record.id = id;
    record.name = id == 0x21 ? u"First" : u"Second";
    record.events = {0xC0000041, 0xE0000041};
    test::PutMacroValue(settings, id == 0x21 ? u"00000001" : u"00000002", EncodeMacroRecord(record));
  }
  CMacroStore store(settings, usage, messages);
  ASSERT_EQ(store.EnumMacros().size(), 2u);
  CDlgMacro dialog(store);
  dialog.initialPosition = 2;
  SIZE size{};
  INT_PTR result = RunModal(dialog, owner_, [&](HWND window) {
    size = WindowSize(window);
    ExpectChildAt(window, RECT{8, 45, 351, 329}, "list");
    ExpectChildAt(window, RECT{245, 336, 344, 384}, "OK");
    ExpectChildAt(window, RECT{317, 0, 362, 41}, "close box");
    ClickAt(window, POINT{294, 360});
    return true;
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.chosenPosition, 2u);
  EXPECT_EQ(dialog.chosenId, 0x22u);
  EXPECT_EQ(size.cx, 362);
  EXPECT_EQ(size.cy, 384);
  fx::ParkPointer();
}

TEST_F(Owner144, ProgressWindowIsItsPictureScaledWithTheBarAtItsScaledPlace) {
  CProgressDlg dialog(owner_);
  ASSERT_TRUE(dialog.Create());
  const SIZE size = WindowSize(dialog.Handle());
  EXPECT_EQ(size.cx, 495);
  EXPECT_EQ(size.cy, 105);
  ExpectChildAt(dialog.Handle(), RECT{53, 71, 443, 84}, "bar");
  dialog.DestroyWindow();
}

TEST_F(Owner144, DraggedToADisplayOfAnotherScaleTheDialogIsLaidOutAgainKeepingItsKeys) {
  HookLibrary hook;
  CComboDlg dialog(hook);
  SIZE before{}, after{};
  RECT placed{};
  // Ctrl ticked at its place at 144 DPI; the window moves to a 96-DPI display; OK at its place
  // there returns the combination with Ctrl.
  bool clicked = false;
  INT_PTR result = RunModal(dialog, owner_, [&](HWND window) {
    if (!clicked) {
      before = WindowSize(window);
      ClickAt(window, POINT{100, 91});
      clicked = true;
      return false;  // the click is handled before the next tick
    }
    RECT suggested{40, 30, 40 + 524, 30 + 278};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    after = WindowSize(window);
    GetWindowRect(window, &placed);
    ExpectChildAt(window, RECT{260, 152, 326, 184}, "OK at 96 DPI");
    ExpectChildAt(window, RECT{42, 54, 92, 68}, "Ctrl at 96 DPI");
    ClickAt(window, POINT{293, 168});
    return true;
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.record.modifiers, kModCtrl);
  EXPECT_EQ(before.cx, 524);
  EXPECT_EQ(before.cy, 278);
  EXPECT_EQ(after.cx, 349);
  EXPECT_EQ(after.cy, 185);
  EXPECT_EQ(placed.left, 40);
  EXPECT_EQ(placed.top, 30);
  fx::ParkPointer();
}

TEST(TrayMenuItems, MeasureAtTheScaleTheyAreAskedFor) {
  struct Case {
    int dpi;
    UINT width, height;
  } cases[] = {{96, 75, 22}, {120, 94, 28}, {144, 113, 33}, {192, 150, 44}};
  for (const Case& c : cases) {
    MEASUREITEMSTRUCT item{};
    item.CtlType = ODT_MENU;
    CXPMenu::MeasureItem(item, win::DpiScale(c.dpi));
    EXPECT_EQ(item.itemWidth, c.width) << c.dpi;
    EXPECT_EQ(item.itemHeight, c.height) << c.dpi;
  }
}

// The tray menu tracked for the owner at 144 DPI: its items are 33 pixels high, and a click
// 36 pixels under the first item's top (below the whole menu at 96 DPI) chooses the second.
struct TrayClick {
  bool clicked = false;
  int ticks = 0;
  int itemsHeight = 0;
};
TrayClick* trayClick = nullptr;

void CALLBACK ClickSecondTrayItem(HWND, UINT, UINT_PTR, DWORD) {
  TrayClick& run = *trayClick;
  HWND popup = FindWindowW(L"#32768", nullptr);
  if (++run.ticks > 250) {
    if (popup) PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);  // a test gone wrong never hangs
    return;
  }
  if (run.clicked || popup == nullptr || !IsWindowVisible(popup)) return;
  RECT window{}, first{};
  GetWindowRect(popup, &window);
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
  if (!GetMenuItemRect(nullptr, menu, 0, &first)) return;
  RECT second{};
  GetMenuItemRect(nullptr, menu, 1, &second);
  run.itemsHeight = second.bottom - first.top;
  run.clicked = true;
  SetCursorPos(first.left + 40, first.top + 36);
  fx::PointerButton(true);
  fx::PointerButton(false);
}

TEST_F(Owner144, TrayMenuItemsAreScaledAndAClickAtTheSecondItemsScaledPlaceChoosesIt) {
  XPMenuItem open{0, 0, L"Open"};
  XPMenuItem quit{0, 0, L"Quit"};
  CXPMenu menu;
  ASSERT_TRUE(menu.AppendItem(101, &open));
  ASSERT_TRUE(menu.AppendItem(102, &quit));
  TrayClick run;
  trayClick = &run;
  UINT_PTR timer = SetTimer(nullptr, 0, 20, &ClickSecondTrayItem);
  const UINT chosen = menu.Track(owner_, POINT{300, 200});
  KillTimer(nullptr, timer);
  trayClick = nullptr;
  EXPECT_TRUE(run.clicked);
  EXPECT_EQ(run.itemsHeight, 66);
  EXPECT_EQ(chosen, 102u);
  fx::ParkPointer();
}

TEST(TrayIconSize, IsTheSmallIconSideTheShellShowsAtTheScale) {
  struct Case {
    int dpi, side;
  } cases[] = {{96, 16}, {120, 20}, {144, 24}, {192, 32}};
  for (const Case& c : cases) EXPECT_EQ(TrayIcon::SmallIconSize(win::DpiScale(c.dpi)), c.side) << c.dpi;
}

TEST(TrayIconSize, TheConfiguratorsIconComesInTheSideOfEachScale) {
  HMODULE program = LoadLibraryExW(harness::JoinPath(harness::DistDir(), L"T7Mouse.exe").c_str(),
                                   nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  constexpr int kApplicationIcon = 128;
  struct Case {
    int dpi, side;
  } cases[] = {{96, 16}, {120, 20}, {144, 24}, {168, 28}, {192, 32}};
  for (const Case& c : cases) {
    HICON icon = TrayIcon::LoadSmallIcon(kApplicationIcon, win::DpiScale(c.dpi), program);
    ASSERT_NE(icon, nullptr) << c.dpi;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info)) << c.dpi;
    BITMAP mask{};
    GetObjectW(info.hbmMask, sizeof(mask), &mask);
    EXPECT_EQ(mask.bmWidth, c.side) << c.dpi;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
  FreeLibrary(program);
}

}  // namespace
}  // namespace t7
