// The skinned popup menu, loaded from the shipped folder and driven through the real pointer
// and keyboard: it shows the item array as a tree, reports a choice to its owner window,
// closes when it should, and copes with missing pictures and with its inputs going away.
//
// The item pictures of most cases are solid colours written by the test, so the colour at
// the left end of a row tells which of the eight pictures the menu drew there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fixtures_win.h"
#include "libs/library_api.h"
#include "tests/harness/harness.h"

namespace {

namespace fx = t7::fixtures;
using t7::harness::DistDir;
using t7::harness::JoinPath;
using t7::harness::WaitUntil;

// A COLORREF keeps blue in its high byte, so 0x676153 means red 0x53, green 0x61, blue 0x67, not
// the reverse.
constexpr COLORREF kText = 0x676153;
constexpr COLORREF kHoverText = 0xFFFFFF;
constexpr COLORREF kAccent = 0xB98C15;
// Row height in pixels at normal scale. A popup of n rows is n * 26 + 2 tall, the 2 being a
// one-pixel frame above and below.
constexpr int kRow = 26;

// The eight looks in the order they are passed, each its own colour.
enum Picture { kNormal, kHover, kPressed, kDisabled, kSubNormal, kSubHover, kSubPressed, kSubDisabled };
// Indexed by Picture. The colours are compared for exact equality, so no two may be the same, or a
// row could no longer tell which picture it shows.
constexpr COLORREF kPictureColour[8] = {RGB(200, 0, 0),   RGB(0, 200, 0),   RGB(0, 0, 200),
                                        RGB(200, 200, 0), RGB(200, 0, 200), RGB(0, 200, 200),
                                        RGB(120, 120, 120), RGB(60, 60, 60)};
using Paths = std::array<std::wstring, 8>;

// The two parameters of WM_MENU_CHOICE: the id of the chosen item and the id of the top-level item
// it hangs under. A chosen top-level item gives its own id twice, as in {5, 5}.
struct Choice {
  WPARAM item;
  LPARAM top;
};
// Grows only when a posted choice is dispatched to PageProc, so a test has to let messages run
// before it reads this. SetUp empties it.
std::vector<Choice> choices;
// Key presses that got past the menu to the page. The keyboard cases expect this to stay empty.
std::vector<WPARAM> keysAtPage;
HBITMAP backdrop = nullptr;

// BeginPaint also marks the window as painted; without it Windows would keep sending WM_PAINT.
void PaintBackdrop(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  if (backdrop) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, backdrop);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // A bitmap can be selected into only one device context at a time, so it is taken out again
    // before the context goes; the next paint needs it.
    SelectObject(memory, old);
    DeleteDC(memory);
  } else {
    // Stands in when no page picture could be loaded. The near-black differs from the item
    // pictures, so the page cannot be mistaken for a row.
    HBRUSH brush = CreateSolidBrush(RGB(6, 6, 6));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
  }
  EndPaint(window, &ps);
}

// The owner: a child window (as the mouse page is) that records choices and the keys it gets.
LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MENU_CHOICE:
      choices.push_back({wParam, lParam});
      return 0;
    case WM_KEYDOWN:
      keysAtPage.push_back(wParam);
      return 0;
    case WM_PAINT:
      PaintBackdrop(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Registers the class on each call. A second call with the same name fails to register and the
// failure is ignored, because the class from the first call still serves; the page class is used
// this way for more than one window. The rectangle gives edges, not a size: {100, 100, 922, 442}
// makes a window of 822 by 342.
HWND MakeWindow(const wchar_t* className, WNDPROC proc, const wchar_t* title, DWORD style,
                RECT r, HWND parent) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = className;
  RegisterClassW(&wc);
  return CreateWindowExW(0, className, title, style, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, parent, nullptr, wc.hInstance, nullptr);
}

// A parent of 255 makes a top-level item; other values are the index of the parent in the array.
// At most 39 characters of the text are copied, and wcsncpy adds no terminator to a longer one, so
// the item is zeroed first.
CorvelMenuItem Item(uint32_t parent, uint32_t id, const wchar_t* text) {
  CorvelMenuItem item{};
  item.parent = parent;
  item.id = id;
  wcsncpy(item.text, text, 39);
  return item;
}

// Four top-level items, two with children; the children of both are interleaved in the array
// and hang under their parents in array order. Two items name a parent that is not a
// top-level item and cannot be shown.
std::vector<CorvelMenuItem> TreeItems() {
  // Media is entry 1 and gets 32, 33, 34; Mouse is entry 2 and gets 1, 4, 2, 8, 16. Parent 5 is
  // Play/Pause, itself a child, and parent 40 lies past the 14 entries. Row numbers and ids in the
  // tests follow from this order.
  return {Item(255, 5, L"Key combination..."), Item(255, 21, L"Media"), Item(255, 18, L"Mouse"),
          Item(255, 11, L"Scroll up"),         Item(2, 1, L"Left click"), Item(1, 32, L"Play/Pause"),
          Item(2, 4, L"Middle click"),         Item(1, 33, L"Stop"),      Item(2, 2, L"Right click"),
          Item(1, 34, L"Previous track"),      Item(5, 77, L"Under a child"),
          Item(2, 8, L"Forward"),              Item(2, 16, L"Back"),      Item(40, 78, L"Nowhere")};
}

// Holds the library, the windows and the pictures in static members, shared by the tests of a
// suite. Tests place the pointer, call Open, fetch the popups by title and then act on them. The
// parameterised fixtures below derive from it and use the same helpers.
class CorvelMenu : public ::testing::Test {
 protected:
  // Googletest runs this once for each suite, and each derived fixture is a suite of its own, so
  // the windows are made anew and the static members overwritten each time.
  static void SetUpTestSuite() {
    fx::App();
    library = LoadLibraryW(JoinPath(DistDir(), L"Corvel.dll").c_str());
    ASSERT_NE(library, nullptr);
    create = ResolveExport<CreateCorvelFn>(library, "CreateCorvel");
    destroy = ResolveExport<DestroyCorvelFn>(library, "DestroyCorvel");
    ASSERT_TRUE(create && destroy);

    // The mouse page's own picture behind the menu, when the configurator is there to give it.
    HMODULE program = LoadLibraryExW(JoinPath(DistDir(), L"T7Mouse.exe").c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE);
    if (program) {
      // With both sizes zero and no default-size flag, the bitmap keeps the size it has in the
      // resource.
      backdrop = static_cast<HBITMAP>(LoadImageW(program, MAKEINTRESOURCEW(135), IMAGE_BITMAP,
                                                 0, 0, LR_CREATEDIBSECTION));
    }
    // Has no border, so the page of 822 by 342 fills it exactly. It is created hidden and shown
    // further down without being activated.
    root = MakeWindow(L"CorvelTestRoot", DefWindowProcW, L"Corvel test root",
                      WS_POPUP | WS_CLIPCHILDREN, RECT{100, 100, 922, 442}, nullptr);
    page = MakeWindow(L"CorvelTestPage", PageProc, L"", WS_CHILD | WS_VISIBLE,
                      RECT{0, 0, 822, 342}, root);
    // Stays hidden until a test needs a second window to take the activation away from root.
    other = MakeWindow(L"CorvelTestOther", DefWindowProcW, L"Corvel test other", WS_POPUP,
                       RECT{960, 700, 1160, 800}, nullptr);
    ASSERT_TRUE(root && page && other);
    ShowWindow(root, SW_SHOWNOACTIVATE);

    std::wstring folder = fx::TemporaryFolder(L"corvel_pictures");
    for (int i = 0; i < 8; ++i) {
      // The number in the file name is the Picture value, so pictures[kHover] is look1.png.
      pictures[i] = folder + L"look" + std::to_wstring(i) + L".png";
      ASSERT_TRUE(t7::win::SavePng(fx::SolidPicture(180, kRow, kPictureColour[i]).get(), pictures[i]));
    }
  }

  static void TearDownTestSuite() {
    // The menu goes before the window that owns it. The pointer is still null if the setup stopped
    // before it found the export. Destroying root also destroys page, its child.
    if (destroy) destroy();
    DestroyWindow(other);
    DestroyWindow(root);
  }

  void SetUp() override {
    // Starts each test from no menu at all. Pending messages are run before the records are
    // cleared, so a late choice from the test before cannot be counted in this one. The pointer is
    // parked so that it lights no row by chance.
    destroy();
    ASSERT_TRUE(t7::harness::WaitForWindowGone(L"Corvel menu", 3000));
    fx::ParkPointer();
    fx::PumpPending();
    choices.clear();
    keysAtPage.clear();
  }

  // Runs after a failed assertion too, so an open menu does not outlive its test.
  void TearDown() override { destroy(); }

  // The menu opens at the pointer, so the pointer has to be placed before this call. The paths go
  // in the order of Picture.
  static void Open(const std::vector<CorvelMenuItem>& items, const Paths& paths = pictures) {
    create(page, kRow, 0, kText, kHoverText, kAccent, paths[0].c_str(), paths[1].c_str(),
           paths[2].c_str(), paths[3].c_str(), paths[4].c_str(), paths[5].c_str(),
           paths[6].c_str(), paths[7].c_str(), items.data(), static_cast<int>(items.size()));
  }

  // Waits for the menu to appear and gives null when the time runs out. The search is limited to
  // this process, so a menu of another running program is not picked up.
  static HWND Menu(DWORD timeoutMs = 3000) {
    return t7::harness::WaitForWindow(L"Corvel menu", timeoutMs, true, GetCurrentProcessId());
  }
  // Looks once and does not wait. Call it after Hover has seen the branch light up, or poll it
  // inside WaitUntil.
  static HWND Submenu() {
    return t7::harness::FindTopLevel(L"Corvel submenu", true, GetCurrentProcessId());
  }
  static RECT RectOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
  }
  // Takes off the two frame pixels first: a height of 106 gives 104 / 26 = 4 rows. It holds at
  // normal scale only.
  static int Rows(HWND popup) { return (RectOf(popup).bottom - RectOf(popup).top - 2) / kRow; }
  // The colour at the left end of a row, where no text is drawn.
  static COLORREF RowColour(HWND popup, int row) {
    // Takes a new rendering on each call, so polling sees the present state. Row 1 is read at y =
    // 1 + 26 + 13 = 40, its middle.
    return fx::Rendering(popup).At(4, 1 + row * kRow + kRow / 2);
  }
  static POINT RowPoint(HWND popup, int row) {
    // Screen coordinates, as SetCursorPos needs. For a popup with its top at 200, row 2 gives y =
    // 200 + 1 + 52 + 13 = 266.
    RECT r = RectOf(popup);
    return POINT{r.left + 60, r.top + 1 + row * kRow + kRow / 2};
  }
  // Puts the pointer on a row and waits until the menu shows the row lit by it.
  static bool Hover(HWND popup, int row, COLORREF lit) {
    // A plain item lights with kHover, an item with children with kSubPressed, so the caller has
    // to name the right one. With the wrong colour this gives false after three seconds.
    POINT p = RowPoint(popup, row);
    SetCursorPos(p.x, p.y);
    return WaitUntil([&] { return RowColour(popup, row) == lit; }, 3000);
  }
  // Clicks wherever the pointer is, so a row has to be hovered first.
  static void Press() {
    fx::PointerButton(true);
    fx::PointerButton(false);
  }
  static bool WaitForChoice() {
    return WaitUntil([] { return !choices.empty(); }, 3000);
  }
  // Once the menu is gone, a choice it made is already in the queue.
  static bool WaitForClosed() {
    // The result is kept while the queue is emptied into PageProc. After this call an empty
    // choices list really means that nothing was chosen.
    bool gone = t7::harness::WaitForWindowGone(L"Corvel menu", 3000);
    fx::PumpPending();
    return gone;
  }
  static bool MakeForeground(HWND window) {
    t7::harness::BringToFront(window);
    // The foreground change may not be complete when the request returns, and keys sent too early
    // would go to another window.
    return WaitUntil([&] { return GetForegroundWindow() == window; }, 3000);
  }

  static inline HMODULE library = nullptr;
  static inline CreateCorvelFn create = nullptr;
  static inline DestroyCorvelFn destroy = nullptr;
  static inline HWND root = nullptr, page = nullptr, other = nullptr;
  static inline Paths pictures;
};

TEST_F(CorvelMenu, ShowsTheTopLevelItemsAtThePointerAsATopmostPopupOutsideTheTaskbar) {
  // This point becomes the corner pixel of the popup. It lies in the frame, one pixel outside the
  // first row, so row 0 is expected unlit below.
  SetCursorPos(300, 200);
  Open(TreeItems());
  HWND menu = Menu();
  ASSERT_NE(menu, nullptr);
  RECT r = RectOf(menu);
  EXPECT_EQ(300, r.left);
  EXPECT_EQ(200, r.top);
  // 4 * 26 + 2 = 106: only the four top-level items take up rows.
  EXPECT_EQ(4 * kRow + 2, r.bottom - r.top);
  EXPECT_GE(r.right - r.left, 180);
  LONG ex = GetWindowLongW(menu, GWL_EXSTYLE);
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(ex & WS_EX_APPWINDOW);
  // The menu was given page, but a child window cannot own a popup, so the owner is the top-level
  // window above it.
  EXPECT_EQ(root, GetWindow(menu, GW_OWNER));
  // Plain items and items with a submenu, in array order.
  EXPECT_EQ(kPictureColour[kNormal], RowColour(menu, 0));
  EXPECT_EQ(kPictureColour[kSubNormal], RowColour(menu, 1));
  EXPECT_EQ(kPictureColour[kSubNormal], RowColour(menu, 2));
  EXPECT_EQ(kPictureColour[kNormal], RowColour(menu, 3));
  EXPECT_EQ(nullptr, Submenu());
}

TEST_F(CorvelMenu, SubmenuOpensBesideItsItemOnHoverAndClosesOnAnotherTopLevelItem) {
  SetCursorPos(300, 200);
  Open(TreeItems());
  HWND menu = Menu();
  ASSERT_NE(menu, nullptr);
  RECT m = RectOf(menu);

  ASSERT_TRUE(Hover(menu, 1, kPictureColour[kSubPressed]));  // the open branch looks engaged
  HWND sub = Submenu();
  ASSERT_NE(sub, nullptr);
  RECT s = RectOf(sub);
  EXPECT_EQ(m.right, s.left);
  // Both popups have a one-pixel frame, so a top 26 pixels below the menu's puts the first submenu
  // row exactly beside menu row 1.
  EXPECT_EQ(m.top + 1 * kRow, s.top);  // its first row level with the item
  EXPECT_EQ(3, Rows(sub));
  for (int row = 0; row < 3; ++row) EXPECT_EQ(kPictureColour[kNormal], RowColour(sub, row));
  ASSERT_TRUE(Hover(sub, 2, kPictureColour[kHover]));
  // The parent item stays engaged while the pointer is inside its submenu.
  EXPECT_EQ(kPictureColour[kSubPressed], RowColour(menu, 1));

  // Another top-level item: the submenu goes, or shows that item's children.
  ASSERT_TRUE(Hover(menu, 0, kPictureColour[kHover]));
  // Polled, because the submenu may go a little later than the new row lights up.
  EXPECT_TRUE(WaitUntil([] { return Submenu() == nullptr; }, 3000));
  EXPECT_EQ(kPictureColour[kSubNormal], RowColour(menu, 1));
  ASSERT_TRUE(Hover(menu, 2, kPictureColour[kSubPressed]));
  // Fetched again, since the handle from before belongs to a submenu that has closed.
  sub = Submenu();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(5, Rows(sub));  // the two items under a non-top-level parent are left out
  EXPECT_EQ(m.top + 2 * kRow, RectOf(sub).top);
  EXPECT_EQ(kPictureColour[kSubNormal], RowColour(menu, 1));
  ASSERT_TRUE(Hover(menu, 1, kPictureColour[kSubPressed]));
  // Waits for the row count to change from Mouse's five to Media's three. The first test in the
  // condition keeps a null handle out of Rows.
  EXPECT_TRUE(WaitUntil([] { return Submenu() && Rows(Submenu()) == 3; }, 3000));
}

// One click to try, with rows counted from 0. The name becomes part of the test name, so it may
// hold only letters, digits and underscores.
struct PointerCase {
  const char* name;
  int topRow;
  int subRow;  // -1: the top-level item itself
  WPARAM item;
  LPARAM top;
};

class CorvelPointerChoice : public CorvelMenu, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(CorvelPointerChoice, ClickPostsTheItemAndItsTopLevelIdToTheOwnerAndCloses) {
  const PointerCase& c = GetParam();
  SetCursorPos(300, 200);
  Open(TreeItems());
  HWND menu = Menu();
  ASSERT_NE(menu, nullptr);
  // The two kinds of row light up differently, and a child row can be pointed at only once its
  // parent has opened the submenu.
  if (c.subRow < 0) {
    ASSERT_TRUE(Hover(menu, c.topRow, kPictureColour[kHover]));
  } else {
    ASSERT_TRUE(Hover(menu, c.topRow, kPictureColour[kSubPressed]));
    HWND sub = Submenu();
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(Hover(sub, c.subRow, kPictureColour[kHover]));
  }
  Press();
  ASSERT_TRUE(WaitForChoice());
  EXPECT_TRUE(WaitForClosed());
  // Exactly one: neither the press and the release nor the closing may post a second choice.
  ASSERT_EQ(1u, choices.size());
  EXPECT_EQ(c.item, choices[0].item);
  EXPECT_EQ(c.top, choices[0].top);
  EXPECT_EQ(nullptr, Submenu());
}

// The rows follow TreeItems: LastChildOfMouse is menu row 2 and submenu row 4, the fifth of 1, 4,
// 2, 8, 16, hence item 16 under top-level id 18.
INSTANTIATE_TEST_SUITE_P(
    Items, CorvelPointerChoice,
    ::testing::Values(PointerCase{"FirstChildOfMedia", 1, 0, 32, 21},
                      PointerCase{"LastChildOfMouse", 2, 4, 16, 18},
                      PointerCase{"PlainTopLevelItem", 3, -1, 11, 11},
                      PointerCase{"FirstTopLevelItem", 0, -1, 5, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CorvelMenu, ClickOnAnItemWithASubmenuChoosesNothing) {
  SetCursorPos(300, 200);
  Open(TreeItems());
  HWND menu = Menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(Hover(menu, 2, kPictureColour[kSubPressed]));
  Press();
  // A later choice shows that the click before it posted nothing.
  HWND sub = Submenu();
  // Looked up after the click, so this also shows that the click left the submenu open.
  ASSERT_NE(sub, nullptr);
  ASSERT_TRUE(Hover(sub, 1, kPictureColour[kHover]));
  Press();
  ASSERT_TRUE(WaitForChoice());
  ASSERT_TRUE(WaitForClosed());
  // A choice posted by the first click would make this two. Submenu row 1 of Mouse is Middle
  // click, id 4.
  ASSERT_EQ(1u, choices.size());
  EXPECT_EQ(4u, choices[0].item);
  EXPECT_EQ(18, choices[0].top);
}

struct KeyCase {
  const char* name;
  std::vector<WORD> keys;
  std::optional<Choice> chosen;  // none: the menu closes without a choice
};

class CorvelKeys : public CorvelMenu, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CorvelKeys, KeysMoveOpenChooseAndCloseWithoutReachingTheOwner) {
  const KeyCase& c = GetParam();
  // The page has to hold the real keyboard focus. Otherwise keys that slip past the menu would go
  // elsewhere and the empty record at the end would prove nothing.
  ASSERT_TRUE(MakeForeground(root));
  SetFocus(page);
  Open(TreeItems());  // the pointer rests in the screen's corner, off every row
  ASSERT_NE(Menu(), nullptr);
  t7::harness::SendKeys(c.keys);
  // Each sequence ends with a key that closes the menu, so the wait also marks the end of the key
  // handling.
  ASSERT_TRUE(WaitForClosed());
  if (c.chosen) {
    ASSERT_EQ(1u, choices.size());
    EXPECT_EQ(c.chosen->item, choices[0].item);
    EXPECT_EQ(c.chosen->top, choices[0].top);
  } else {
    EXPECT_TRUE(choices.empty());
  }
  EXPECT_TRUE(keysAtPage.empty()) << keysAtPage.size() << " menu keys reached the owner";
}

// With no row lit, Down goes to row 0 and Up to row 3. In LeftGoesBackToTheTopLevel two Downs
// reach Media, Right enters it, Left returns to it, Down moves to Mouse, Right lights its first
// child and Enter picks 1 under 18. In EscapeClosesTheSubmenuFirst, Escape returns to Media, and
// two Downs reach Scroll up, id 11.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CorvelKeys,
    ::testing::Values(
        KeyCase{"DownEnterChoosesTheFirstItem", {VK_DOWN, VK_RETURN}, Choice{5, 5}},
        KeyCase{"UpWrapsToTheLastItem", {VK_UP, VK_RETURN}, Choice{11, 11}},
        KeyCase{"RightOpensTheSubmenuOnItsFirstItem",
                {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, Choice{33, 21}},
        KeyCase{"EnterOpensTheSubmenuAndUpWrapsInIt",
                {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_UP, VK_RETURN}, Choice{16, 18}},
        KeyCase{"LeftGoesBackToTheTopLevel",
                {VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_DOWN, VK_RIGHT, VK_RETURN}, Choice{1, 18}},
        KeyCase{"EscapeClosesTheMenu", {VK_DOWN, VK_ESCAPE}, std::nullopt},
        KeyCase{"EscapeClosesTheSubmenuFirst",
                {VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_DOWN, VK_DOWN, VK_RETURN}, Choice{11, 11}}),
    [](const auto& info) { return std::string(info.param.name); });

// One way to make the menu close, and the step that puts the windows back for the next test.
struct CloseCase {
  const char* name;
  void (*act)(CorvelMenu* fixture);
  void (*undo)();
};

// The actions are public because the case table, outside the class, takes their addresses. They
// are static so that they fit plain function pointers.
class CorvelCloses : public CorvelMenu, public ::testing::WithParamInterface<CloseCase> {
 public:
  static void CallDestroy(CorvelMenu*) { destroy(); }
  static void ClickOutside(CorvelMenu*) {
    // Root covers 100 to 922 by 100 to 442, so the point is on it. The menu and the Media submenu
    // both end at y = 306, well above 400.
    SetCursorPos(800, 400);  // on the owner's window, away from the menu
    Press();
  }
  static void HideRoot(CorvelMenu*) { ShowWindow(root, SW_HIDE); }
  static void ShowRoot() { ShowWindow(root, SW_SHOWNOACTIVATE); }
  // Windows lets a process hand over the foreground while it holds it, which the test has made
  // sure of by bringing root to the front first.
  static void ActivateOther(CorvelMenu*) {
    ShowWindow(other, SW_SHOW);
    SetForegroundWindow(other);
  }
  static void HideOther() { ShowWindow(other, SW_HIDE); }
  static void Nothing() {}
};

TEST_P(CorvelCloses, MenuAndSubmenuCloseWithoutAChoice) {
  const CloseCase& c = GetParam();
  ASSERT_TRUE(MakeForeground(root));
  SetCursorPos(300, 200);
  Open(TreeItems());
  HWND menu = Menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(Hover(menu, 1, kPictureColour[kSubPressed]));
  ASSERT_NE(Submenu(), nullptr);
  c.act(this);
  // These checks do not stop the test when they fail, so the undo step below still runs and later
  // tests find the windows as they expect them.
  EXPECT_TRUE(WaitForClosed());
  EXPECT_EQ(nullptr, Submenu());
  EXPECT_TRUE(choices.empty());
  c.undo();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CorvelCloses,
    ::testing::Values(CloseCase{"DestroyCorvel", CorvelCloses::CallDestroy, CorvelCloses::Nothing},
                      CloseCase{"ClickOutside", CorvelCloses::ClickOutside, CorvelCloses::Nothing},
                      CloseCase{"OwnerWindowHides", CorvelCloses::HideRoot, CorvelCloses::ShowRoot},
                      CloseCase{"OwnerWindowLosesActivation", CorvelCloses::ActivateOther,
                                CorvelCloses::HideOther}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CorvelMenu, KeepsItselfAndItsSubmenuOnTheScreen) {
  // The size of the primary screen, whose top left corner is at 0, 0.
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  // Near the right edge the menu opens to the pointer's left and its submenu on its left.
  SetCursorPos(width - 20, 150);
  Open(TreeItems());
  HWND menu = Menu();
  ASSERT_NE(menu, nullptr);
  RECT m = RectOf(menu);
  // Only 20 pixels are left to the right of the pointer and the menu is at least 180 wide, so it
  // has to flip over.
  EXPECT_EQ(width - 20, m.right);
  EXPECT_EQ(150, m.top);
  ASSERT_TRUE(Hover(menu, 2, kPictureColour[kSubPressed]));
  ASSERT_NE(Submenu(), nullptr);
  RECT s = RectOf(Submenu());
  EXPECT_EQ(m.left, s.right);
  EXPECT_GE(s.left, 0);
  // The first menu has to be gone before the second opens, or Menu could return the old window.
  destroy();
  ASSERT_TRUE(WaitForClosed());

  // Near the bottom it opens above the pointer, and a submenu that would pass the bottom
  // edge is lifted onto the screen.
  SetCursorPos(300, height - 20);
  Open(TreeItems());
  menu = Menu();
  ASSERT_NE(menu, nullptr);
  m = RectOf(menu);
  EXPECT_EQ(height - 20, m.bottom);
  EXPECT_EQ(300, m.left);
  ASSERT_TRUE(Hover(menu, 2, kPictureColour[kSubPressed]));
  ASSERT_NE(Submenu(), nullptr);
  s = RectOf(Submenu());
  EXPECT_EQ(m.right, s.left);
  // The menu is 106 tall and ends at height - 20, so it starts at height - 126 and row 2 lies 52
  // lower, at height - 74. Five rows need 132 pixels and would end 58 below the screen, so the
  // submenu is moved up until its bottom meets the edge.
  EXPECT_EQ(height, s.bottom);
}

TEST_F(CorvelMenu, MissingPicturesDrawPlainItemsThatStillWork) {
  Paths missing;
  for (int i = 0; i < 8; ++i) missing[i] = L"C:\\no such folder\\look" + std::to_wstring(i) + L".png";
  SetCursorPos(300, 200);
  Open(TreeItems(), missing);
  HWND menu = Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(4, Rows(menu));
  EXPECT_GE(RectOf(menu).right - RectOf(menu).left, 180);
  // The test does not know which colour the menu picks by itself, so it reads one row and compares
  // the others with that.
  COLORREF plain = RowColour(menu, 0);
  EXPECT_EQ(plain, RowColour(menu, 3));
  // The pointer lights a row although there is no picture for it, and a choice works.
  POINT p = RowPoint(menu, 3);
  SetCursorPos(p.x, p.y);
  // Any change of colour counts as lit here. The check after it makes sure that only the row under
  // the pointer changed.
  ASSERT_TRUE(WaitUntil([&] { return RowColour(menu, 3) != plain; }, 3000));
  EXPECT_EQ(plain, RowColour(menu, 0));
  Press();
  ASSERT_TRUE(WaitForChoice());
  EXPECT_EQ(11u, choices[0].item);
  EXPECT_EQ(11, choices[0].top);
}

TEST_F(CorvelMenu, OneMissingLookDrawsPlainWhileTheOthersUseTheirPictures) {
  Paths paths = pictures;
  paths[kHover] = L"C:\\no such folder\\hover.png";
  SetCursorPos(300, 200);
  Open(TreeItems(), paths);
  HWND menu = Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(kPictureColour[kNormal], RowColour(menu, 3));
  POINT p = RowPoint(menu, 3);
  SetCursorPos(p.x, p.y);
  // Waits for the row to leave its normal picture, since the look that replaces a missing one has
  // no colour known to the test.
  ASSERT_TRUE(WaitUntil([&] { return RowColour(menu, 3) != kPictureColour[kNormal]; }, 3000));
  EXPECT_NE(kPictureColour[kHover], RowColour(menu, 3));
  EXPECT_EQ(kPictureColour[kNormal], RowColour(menu, 0));
  EXPECT_EQ(kPictureColour[kSubNormal], RowColour(menu, 1));
}

TEST_F(CorvelMenu, ItemsAndPathsFreedRightAfterTheCallDoNotMatter) {
  std::vector<CorvelMenuItem> tree = TreeItems();
  // Heap copies made only for this call, so that the test decides when the memory dies. That is
  // why create is called directly and not through Open.
  auto items = std::make_unique<CorvelMenuItem[]>(tree.size());
  std::memcpy(items.get(), tree.data(), tree.size() * sizeof(CorvelMenuItem));
  auto paths = std::make_unique<Paths>(pictures);
  SetCursorPos(300, 200);
  create(page, kRow, 0, kText, kHoverText, kAccent, (*paths)[0].c_str(), (*paths)[1].c_str(),
         (*paths)[2].c_str(), (*paths)[3].c_str(), (*paths)[4].c_str(), (*paths)[5].c_str(),
         (*paths)[6].c_str(), (*paths)[7].c_str(), items.get(), static_cast<int>(tree.size()));
  // Freed memory often keeps its old contents for a while. Overwriting it first makes a menu that
  // kept the pointer show garbage instead of passing by luck.
  std::memset(static_cast<void*>(items.get()), 0xAB, tree.size() * sizeof(CorvelMenuItem));
  items.reset();
  // Writing the same number of characters reuses the buffer, so the very memory that was passed to
  // the menu is overwritten.
  for (std::wstring& path : *paths) path.assign(path.size(), L'#');
  paths.reset();

  HWND menu = Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(4, Rows(menu));
  ASSERT_TRUE(Hover(menu, 2, kPictureColour[kSubPressed]));
  HWND sub = Submenu();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(5, Rows(sub));
  ASSERT_TRUE(Hover(sub, 1, kPictureColour[kHover]));
  Press();
  ASSERT_TRUE(WaitForChoice());
  EXPECT_EQ(4u, choices[0].item);
  EXPECT_EQ(18, choices[0].top);
}

TEST_F(CorvelMenu, ItemTextsAreDrawnInTheTextAndHoverTextColours) {
  SetCursorPos(300, 200);
  Open(TreeItems());
  HWND menu = Menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(Hover(menu, 0, kPictureColour[kHover]));
  // The darkest and brightest ink in each row's text area, against the solid picture.
  auto closest = [&](int row, COLORREF ink) {
    // One rendering serves the whole scan, so all pixels come from the same moment.
    fx::Rendering r(menu);
    int best = 1 << 30;
    // Leaves out four pixels at the top and bottom of the row: row 0 is scanned from y = 5 to 22.
    for (int y = 1 + row * kRow + 4; y < 1 + (row + 1) * kRow - 4; ++y) {
      for (int x = 14; x < 120; ++x) {
        COLORREF c = r.At(x, y);
        int d = std::abs(GetRValue(c) - GetRValue(ink)) + std::abs(GetGValue(c) - GetGValue(ink)) +
                std::abs(GetBValue(c) - GetBValue(ink));
        best = std::min(best, d);
      }
    }
    return best;
  };
  // The green picture is 255 + 55 + 255 = 565 away from white, so only the text can come within
  // 60.
  EXPECT_LT(closest(0, kHoverText), 60);  // lit row: hover text colour
  // On an unlit row the red picture is 565 from white and the text colour 482, so nothing there
  // comes near the hover text colour.
  EXPECT_GT(closest(3, kHoverText), 150);
  EXPECT_LT(closest(3, kText), 60);       // plain row: text colour
}

// The menu as the mouse page shows it, with the skin's own pictures, kept as a screenshot.
TEST_F(CorvelMenu, ScreenshotWithTheSkinAndAnOpenSubmenu) {
  std::wstring skins = JoinPath(DistDir(), L"skins\\Menu\\");
  // The disabled looks reuse the normal pictures, so entries 3 and 7 name the same files as 0 and
  // 4.
  Paths paths = {skins + L"MenuNor.BMP",        skins + L"MenuOver.BMP",
                 skins + L"MenuDown.BMP",       skins + L"MenuNor.BMP",
                 skins + L"MenuNorHaveSub.BMP", skins + L"MenuOverHaveSub.BMP",
                 skins + L"MenuDownHaveSub.BMP", skins + L"MenuNorHaveSub.BMP"};
  // Media is entry 6, so the seven items with parent 6 form its submenu.
  std::vector<CorvelMenuItem> items = {
      Item(255, 5, L"Key combination..."), Item(255, 6, L"Macros"),
      Item(255, 19, L"Advanced"),          Item(255, 20, L"Basic functions"),
      Item(255, 18, L"Mouse"),             Item(255, 119, L"Screen capture"),
      Item(255, 21, L"Media"),             Item(255, 120, L"Windows keys"),
      Item(1, 1, L"Copy to clipboard"),    Item(2, 128, L"Play a sound..."),
      Item(6, 32, L"Play/Pause"),          Item(6, 33, L"Stop"),
      Item(6, 34, L"Previous track"),      Item(6, 35, L"Next track"),
      Item(6, 37, L"Volume up"),           Item(6, 38, L"Volume down"),
      Item(6, 39, L"Mute")};
  RECT r = RectOf(root);
  // Root's top is 100, so the menu starts at 102 and row 6 puts the submenu at 102 + 156 = 258.
  // Its height of 7 * 26 + 2 = 184 brings it to 442, the bottom edge of root.
  SetCursorPos(r.left + 300, r.top + 2);  // the open submenu ends at the page's bottom
  Open(items, paths);
  HWND menu = Menu();
  ASSERT_NE(menu, nullptr);
  POINT p = RowPoint(menu, 6);
  SetCursorPos(p.x, p.y);
  // Hover cannot be used here, because the colours of the skin's pictures are not known to the
  // test. It waits for the submenu itself and then for two rows to differ.
  ASSERT_TRUE(WaitUntil([] { return Submenu() != nullptr; }, 3000));
  HWND sub = Submenu();
  EXPECT_EQ(7, Rows(sub));
  p = RowPoint(sub, 2);
  SetCursorPos(p.x, p.y);
  ASSERT_TRUE(WaitUntil([&] { return RowColour(sub, 2) != RowColour(sub, 0); }, 3000));
  // Paints what is still outstanding at once, so the screenshot does not catch a half-drawn popup.
  UpdateWindow(menu);
  UpdateWindow(sub);
  EXPECT_FALSE(t7::harness::Screenshot(root, L"corvel_menu_submenu").empty());
}

// The menu opened for a window whose top-level window lays out at 144 DPI: rows, frame and
// submenu placement at that scale, the pictures from the skin folder's 200 % twin.
TEST_F(CorvelMenu, OpensAtTheLayoutScaleOfItsOwnersWindowWithTheTwinFoldersPictures) {
  // 144 DPI is 1.5 times 96: 26 * 1.5 = 39, and the one-pixel frame becomes 1.5, rounded up to 2.
  constexpr int kRow144 = 39, kFrame144 = 2;
  // Close to the normal colours but never equal to them, so an exact comparison tells which folder
  // a picture came from.
  constexpr COLORREF kTwinColour[8] = {RGB(210, 10, 10),  RGB(10, 210, 10),  RGB(10, 10, 210),
                                       RGB(210, 210, 10), RGB(210, 10, 210), RGB(10, 210, 210),
                                       RGB(130, 130, 130), RGB(70, 70, 70)};
  fx::Host scaledRoot;
  ASSERT_TRUE(scaledRoot.Open(L"Corvel scaled root", 100, 100, 400, 300));
  // Set before the menu is created, so that it opens at this scale.
  scaledRoot.SetLayoutScale(t7::win::DpiScale(144));
  HWND scaledPage = MakeWindow(L"CorvelTestPage", PageProc, L"", WS_CHILD | WS_VISIBLE,
                               RECT{0, 0, 400, 300}, scaledRoot.Handle());
  ASSERT_NE(scaledPage, nullptr);
  const std::wstring folder = fx::TemporaryFolder(L"corvel_scaled");
  const std::wstring twin = folder.substr(0, folder.size() - 1) + L"200\\";
  ASSERT_TRUE(fx::MakeFolders(twin));
  Paths paths;
  for (int i = 0; i < 8; ++i) {
    const std::wstring name = L"look" + std::to_wstring(i) + L".png";
    // Only the normal paths are passed to the menu, which has to find the twin folder by itself.
    paths[i] = folder + name;
    ASSERT_TRUE(t7::win::SavePng(fx::SolidPicture(180, kRow, kPictureColour[i]).get(), paths[i]));
    ASSERT_TRUE(t7::win::SavePng(fx::SolidPicture(360, 2 * kRow, kTwinColour[i]).get(), twin + name));
  }
  const std::vector<CorvelMenuItem> items = TreeItems();
  SetCursorPos(300, 200);
  create(scaledPage, kRow, 0, kText, kHoverText, kAccent, paths[0].c_str(), paths[1].c_str(),
         paths[2].c_str(), paths[3].c_str(), paths[4].c_str(), paths[5].c_str(), paths[6].c_str(),
         paths[7].c_str(), items.data(), static_cast<int>(items.size()));
  HWND menu = Menu();
  ASSERT_NE(menu, nullptr);
  const RECT m = RectOf(menu);
  EXPECT_EQ(300, m.left);
  EXPECT_EQ(200, m.top);
  EXPECT_EQ(4 * kRow144 + 2 * kFrame144, m.bottom - m.top);
  // 180 * 1.5 = 270 for the row, plus a frame of 2 on each side.
  EXPECT_GE(m.right - m.left, 270 + 2 * kFrame144);
  // The middle of a row at this scale: row 1 gives 2 + 39 + 19 = 60 and row 3 gives 2 + 117 + 19 =
  // 138. The helpers of the fixture assume 26-pixel rows and would miss.
  auto rowY = [&](int row) { return kFrame144 + row * kRow144 + kRow144 / 2; };
  auto rowColour = [&](HWND popup, int row) { return fx::Rendering(popup).At(6, rowY(row)); };
  // x = 1 is the second pixel column, which a frame of one pixel would not cover.
  EXPECT_EQ(kAccent, fx::Rendering(menu).At(1, rowY(0)));  // the frame, two pixels wide
  EXPECT_EQ(kTwinColour[kNormal], rowColour(menu, 0));
  EXPECT_EQ(kTwinColour[kSubNormal], rowColour(menu, 1));
  EXPECT_EQ(kTwinColour[kNormal], rowColour(menu, 3));

  // The submenu beside its item, its first row level with it.
  SetCursorPos(m.left + 60, m.top + rowY(1));
  ASSERT_TRUE(WaitUntil([&] { return rowColour(menu, 1) == kTwinColour[kSubPressed]; }, 3000));
  HWND sub = Submenu();
  ASSERT_NE(sub, nullptr);
  const RECT s = RectOf(sub);
  EXPECT_EQ(m.right, s.left);
  // 200 + 39 = 239. The frames are equally thick, so the first submenu row again lies level with
  // its item.
  EXPECT_EQ(m.top + kRow144, s.top);
  EXPECT_EQ(3 * kRow144 + 2 * kFrame144, s.bottom - s.top);

  // A click at the scaled place of the last top-level item chooses it.
  SetCursorPos(m.left + 60, m.top + rowY(3));
  ASSERT_TRUE(WaitUntil([&] { return rowColour(menu, 3) == kTwinColour[kHover]; }, 3000));
  Press();
  ASSERT_TRUE(WaitForChoice());
  EXPECT_TRUE(WaitForClosed());
  ASSERT_EQ(1u, choices.size());
  EXPECT_EQ(11u, choices[0].item);
  EXPECT_EQ(11, choices[0].top);
  // The menu has already closed, so its owner window can go. The page is destroyed before the host
  // window that contains it.
  DestroyWindow(scaledPage);
}

}  // namespace
