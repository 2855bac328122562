// The skinned buttons in real windows: looks by state, hover tracking, tooltips, the
// pre-translate walk, and the shaped button's clicks.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <string>

#include "controls/capture_bitmap_btn_win.h"
#include "controls/color_btn_win.h"
#include "controls/gdi_bitmap_btn_win.h"
#include "controls/irr_button_win.h"
#include "fixtures_win.h"

namespace t7 {
namespace {

using fixtures::Host;
using fixtures::Rendering;

// Drives the skinned buttons as live windows: tests send or post messages, or move the real
// pointer, then sample pixels of a rendering, read the button's fields or count what the host
// window received. The looks have distinct flat colours, so one pixel tells which picture was
// drawn. Typed fixtures run the same checks on several button classes, and ConfiguratorButton adds
// cases for one of them. A sent message has been handled when the call returns, while posted
// messages and pointer input need the fixtures' pump, so tests wait for their effect.
constexpr COLORREF kNormal = RGB(20, 30, 200);
constexpr COLORREF kHover = RGB(20, 200, 30);
constexpr COLORREF kPressed = RGB(200, 20, 30);
constexpr COLORREF kDisabled = RGB(90, 90, 90);
// In host coordinates, 66 wide and 32 high. A button point of (5, 5) is therefore inside, and
// (-30, -20) is host point (10, 10), outside the button.
constexpr RECT kButtonRect{40, 30, 106, 62};

// Window pictures of the host, each one colour, so that a cut-out shows which look it came from.
struct SourcePictures {
  // At 200 by 100 each picture holds kButtonRect completely, so the cut-out is one colour
  // throughout.
  win::Bitmap normal = fixtures::SolidBitmap(200, 100, kNormal);
  win::Bitmap hover = fixtures::SolidBitmap(200, 100, kHover);
  win::Bitmap pressed = fixtures::SolidBitmap(200, 100, kPressed);
  win::Bitmap disabled = fixtures::SolidBitmap(200, 100, kDisabled);
};

// The general form has no body, so a button type without its own expected colour fails to compile.
template <class Button>
struct Form;
template <>
struct Form<CGDIBitmapBtn> {
  static constexpr COLORREF kDisabledLook = kDisabled;
};
template <>
struct Form<capture::CGDIBitmapBtn> {
  static constexpr COLORREF kDisabledLook = kNormal;  // the fourth picture is never drawn
};

template <class Button>
class BitmapButtonLooks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Open(L"BitmapButtonHost", 100, 100, 200, 100));
    ASSERT_TRUE(button.CreateButton(host, 7, kButtonRect));
    button.CutPictures(pictures.normal.Get(), pictures.hover.Get(), pictures.pressed.Get(),
                       pictures.disabled.Get(), kButtonRect);
    SetForegroundWindow(host);
    // The result is not checked: a desktop that refuses the activation does not fail the set-up
    // here.
    fixtures::PumpUntil([&] { return GetActiveWindow() == host.Handle(); });
  }
  COLORREF Look() { return Rendering(button).At(2, 2); }
  // The point is relative to the button and may be negative. MAKELPARAM keeps 16 bits of each
  // part, so -30 travels as 0xFFE2 and has to be read back as a signed number.
  void Move(int x, int y, WPARAM keys = 0) {
    SendMessageW(button, WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
  }

  Host host;
  SourcePictures pictures;
  Button button;
};

using BothForms = ::testing::Types<CGDIBitmapBtn, capture::CGDIBitmapBtn>;
TYPED_TEST_SUITE(BitmapButtonLooks, BothForms);

TYPED_TEST(BitmapButtonLooks, ShowNormalHoverPressedAndDisabled) {
  EXPECT_EQ(this->Look(), kNormal);
  this->Move(5, 5);
  EXPECT_TRUE(this->button.hover);
  // Capture is what lets the button learn that the pointer has left: without it, moves outside go
  // to another window.
  EXPECT_EQ(GetCapture(), this->button.Handle());
  EXPECT_EQ(this->Look(), kHover);
  // BM_SETSTATE sets the pushed state without a click, so no command is sent. It is cleared again
  // before the leave, or the press would still be held when the normal look is checked.
  SendMessageW(this->button, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(this->Look(), kPressed);
  SendMessageW(this->button, BM_SETSTATE, FALSE, 0);
  // Leaving: the window under the pointer is no longer the button.
  this->Move(-30, -20);
  EXPECT_FALSE(this->button.hover);
  EXPECT_NE(GetCapture(), this->button.Handle());
  EXPECT_EQ(this->Look(), kNormal);
  EnableWindow(this->button, FALSE);
  EXPECT_EQ(this->Look(), Form<TypeParam>::kDisabledLook);
}

TYPED_TEST(BitmapButtonLooks, PressHeldElsewhereGivesNoHover) {
  // A move with the left button down, but no earlier press on this button, means that the press
  // began somewhere else.
  this->Move(5, 5, MK_LBUTTON);
  EXPECT_FALSE(this->button.hover);
  EXPECT_EQ(this->Look(), kNormal);
}

TYPED_TEST(BitmapButtonLooks, NullSourceKeepsTheEarlierPicture) {
  this->button.CutPictures(nullptr, nullptr, nullptr, nullptr, kButtonRect);
  EXPECT_EQ(this->Look(), kNormal);
  EXPECT_EQ(GetWindowLongW(this->button, GWL_STYLE) & (WS_BORDER | WS_TABSTOP), 0);
}

// Fixing the type here lets its tests name the inherited members directly. The typed tests need
// this-> because their base class depends on the type parameter.
class ConfiguratorButton : public BitmapButtonLooks<CGDIBitmapBtn> {};

TEST_F(ConfiguratorButton, CheckedTwoStateButtonIsPressedWhateverThePointerDoes) {
  button.twoStateMode = true;
  button.SetChecked(true);
  EXPECT_EQ(Look(), kPressed);
  Move(5, 5);
  ASSERT_TRUE(button.hover);
  EXPECT_EQ(Look(), kPressed);
  Move(-30, -20);
  ASSERT_FALSE(button.hover);
  EXPECT_EQ(Look(), kPressed);
  EnableWindow(button, FALSE);
  // Checked outranks disabled. Without the two-state mode this form would show kDisabled.
  EXPECT_EQ(Look(), kPressed);
  EnableWindow(button, TRUE);
  button.SetChecked(false);
  SendMessageW(button, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(Look(), kNormal);  // unchecked: the held press does not show
}

TEST_F(ConfiguratorButton, FlipOnPressTogglesCheckedAndClickStillReachesTheOwner) {
  button.flipOnPress = true;
  host.Clear();
  // Both messages sit in the queue until PumpUntil runs, and the release must follow the press to
  // make a click.
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  ASSERT_TRUE(fixtures::PumpUntil([&] { return host.Count(WM_COMMAND) == 1; }));
  EXPECT_TRUE(button.checked);
  // The low word is the control id given to CreateButton, the high word the notification code.
  EXPECT_EQ(host.received.back().wParam, MAKEWPARAM(7, BN_CLICKED));
}

// The three buttons that carry a tooltip, each made in the same place of a host window.
template <class Button>
bool MakeTipButton(Button& button, HWND host) {
  return button.CreateButton(host, 7, kButtonRect);
}
// This button is made from a polygon, so the corners spell out kButtonRect and the size checks
// hold for it too. The specialisation must stand before the first use that would instantiate the
// general template.
template <>
bool MakeTipButton(CIrrButton& button, HWND host) {
  const POINT box[] = {{40, 30}, {106, 30}, {106, 62}, {40, 62}};
  return button.CreateFromPolygon(L"Profile 1", box, 4, host);
}

template <class Button>
class ButtonTip : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Open(L"TipHost", 100, 100, 200, 100));
    ASSERT_TRUE(MakeTipButton(button, host));
  }
  // Walks `message` to the button as the message loop does before dispatching it.
  void Walk(UINT message) {
    // Only a mouse move carries the point (5, 5); the other messages get 0. No dispatch follows,
    // so whatever changes comes from the pre-translate step.
    MSG walked{button, message, 0, message == WM_MOUSEMOVE ? MAKELPARAM(5, 5) : 0,
               GetTickCount(), {}};
    win::PreTranslateChain(walked);
  }
  // Call this, ToolText and ToolRect only once ToolTip() is not null; the tests assert that first.
  int ToolCount() { return static_cast<int>(SendMessageW(button.ToolTip(), TTM_GETTOOLCOUNT, 0, 0)); }
  std::wstring ToolText() {
    wchar_t text[80] = {};
    TTTOOLINFOW tool{};
    // The control finds a tool by window and id together, so these must match what the button
    // registered: its own window and 1. The 80 in the message limits the copy to the size of the
    // buffer.
    tool.cbSize = sizeof(tool);
    tool.hwnd = button;
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageW(button.ToolTip(), TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    return text;
  }
  RECT ToolRect() {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = button;
    tool.uId = 1;
    SendMessageW(button.ToolTip(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
    return tool.rect;
  }

  Host host;
  Button button;
};

using TipButtons = ::testing::Types<CGDIBitmapBtn, CColorBtn, CIrrButton>;
TYPED_TEST_SUITE(ButtonTip, TipButtons);

// A button without a tip never makes the control, which is a top-level window of its own.
TYPED_TEST(ButtonTip, IsMadeByThePointersFirstMessageOnceThereIsATextAndHoldsOneTool) {
  for (UINT walked : {WM_PAINT, WM_TIMER, WM_KEYDOWN, WM_MOUSEMOVE, WM_LBUTTONDOWN}) this->Walk(walked);
  EXPECT_EQ(this->button.ToolTip(), nullptr) << "a control for a button without a tip";
  this->button.SetToolTip(L"Apply the profile");
  EXPECT_EQ(this->button.ToolTip(), nullptr);  // no window before the pointer comes again
  this->Walk(WM_MOUSEMOVE);
  ASSERT_NE(this->button.ToolTip(), nullptr);
  EXPECT_EQ(this->ToolCount(), 1);
  EXPECT_EQ(this->ToolText(), L"Apply the profile");
  // Once the control exists a new text takes effect without another move, and it changes the
  // existing tool instead of adding one.
  this->button.SetToolTip(L"Restore");
  EXPECT_EQ(this->ToolCount(), 1);
  EXPECT_EQ(this->ToolText(), L"Restore");
}

TYPED_TEST(ButtonTip, TextSetBeforeThePointerCameWaitsForItsTool) {
  this->button.SetToolTip(L"Apply the profile");
  // The later text replaces the earlier one while both wait for the control, so only "Reset" may
  // appear.
  this->button.SetToolTip(L"Reset");
  this->Walk(WM_PAINT);
  EXPECT_EQ(this->button.ToolTip(), nullptr);
  this->Walk(WM_MOUSEMOVE);
  ASSERT_NE(this->button.ToolTip(), nullptr);
  EXPECT_EQ(this->ToolCount(), 1);
  EXPECT_EQ(this->ToolText(), L"Reset");
  // The tool covers the button in the button's own coordinates: 106 - 40 = 66 wide and 62 - 30 =
  // 32 high.
  const RECT rect = this->ToolRect();
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 66);
  EXPECT_EQ(rect.bottom, 32);
  this->Walk(WM_MOUSEMOVE);  // a second move makes no second control or tool
  EXPECT_EQ(this->ToolCount(), 1);
}

TEST_F(ConfiguratorButton, ClickInAnInactiveOwnerActivatesItFirst) {
  Host other;
  ASSERT_TRUE(other.Open(L"OtherHost", 400, 100, 100, 100));
  SetForegroundWindow(other);
  // The other window must really be active first, or the final check would pass without any change
  // of activation.
  ASSERT_TRUE(fixtures::PumpUntil([&] { return GetActiveWindow() == other.Handle(); }));
  // A sent press skips the activation the system performs for a real click, so the change has to
  // come from handling this message.
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(GetActiveWindow(), host.Handle());
}

// A window's name as the platform's accessibility reports it.
std::wstring AccessibleName(HWND window) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(&object))) ||
      object == nullptr) {
    // A readable text instead of an empty one keeps this failure apart from a window that has no
    // name.
    return L"(no accessible object)";
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  // The result is not checked: on failure name stays null, which gives an empty text, and
  // SysFreeString accepts null.
  object->get_accName(self, &name);
  object->Release();
  std::wstring text = name ? std::wstring(name, SysStringLen(name)) : L"";
  SysFreeString(name);
  return text;
}

// A caption is the button's name, read back whole: no ampersand in it marks a mnemonic, so no
// typed letter presses the button in a window that runs the dialog keys.
TEST_F(ConfiguratorButton, CaptionIsItsNameAndAnAmpersandNoMnemonic) {
  for (const wchar_t* caption : {L"Apply", L"R&D", L"\u5e94\u7528 & go"}) {
    button.SetText(caption);
    // Accessibility drops an ampersand that marks a mnemonic, so getting the caption back whole
    // shows that none does.
    EXPECT_EQ(AccessibleName(button), caption);
  }
  button.SetText(L"R&D");
  host.Clear();
  // With a mnemonic in "R&D" this letter would press the button through the dialog keys.
  MSG letter{button, WM_CHAR, L'd', 0, GetTickCount(), {}};
  IsDialogMessageW(host, &letter);
  // A command might be waiting in the queue, so the queue is emptied before the count is taken.
  fixtures::PumpPending();
  EXPECT_EQ(host.Count(WM_COMMAND), 0u);
}

// A window that records the pre-translate walk and may swallow one key.
class Walker : public win::Window {
 public:
  // A swallow key of 0 matches no key used here, so such a walker only records. The log is held by
  // reference and must outlive the walker; the test declares it first.
  Walker(std::vector<Walker*>& log, UINT swallowKey) : log_(log), swallowKey_(swallowKey) {}
  bool PreTranslateMessage(MSG& message) override {
    log_.push_back(this);
    return message.message == WM_KEYDOWN && message.wParam == swallowKey_;
  }

 private:
  std::vector<Walker*>& log_;
  UINT swallowKey_;
};

TEST(PreTranslateWalk, GoesFromTheTargetUpToItsTopLevelWindowAndStopsWhenSwallowed) {
  fixtures::App();
  std::vector<Walker*> log;
  Walker owner(log, 0), top(log, VK_ESCAPE), panel(log, VK_RETURN), target(log, 0);
  ASSERT_TRUE(owner.CreateOwnClass(L"WalkOwner", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
  // For a WS_POPUP window the given window is its owner, not its parent, and the walk must not
  // cross that link.
  ASSERT_TRUE(top.CreateOwnClass(L"WalkTop", WS_POPUP, RECT{0, 0, 50, 50}, owner, 0));
  ASSERT_TRUE(panel.CreateOwnClass(L"", WS_CHILD, RECT{0, 0, 40, 40}, top, 1));
  ASSERT_TRUE(target.CreateOwnClass(L"", WS_CHILD, RECT{0, 0, 30, 30}, panel, 2));
  MSG key{target, WM_KEYDOWN, VK_SPACE, 0, 0, {}};
  EXPECT_FALSE(win::PreTranslateChain(key));
  EXPECT_EQ(log, (std::vector<Walker*>{&target, &panel, &top}));  // not the owner of the top
  log.clear();
  key.wParam = VK_RETURN;
  // The panel swallows Return, so the walk reports true and the top window is never asked.
  EXPECT_TRUE(win::PreTranslateChain(key));
  EXPECT_EQ(log, (std::vector<Walker*>{&target, &panel}));
}

TEST(ColorButton, SelectedFrameStaysWhileHoveredOrPressed) {
  Host host;
  ASSERT_TRUE(host.Open(L"ColorHost", 100, 100, 100, 100));
  CColorBtn swatch;
  ASSERT_TRUE(swatch.CreateButton(host, 9, RECT{10, 10, 30, 30}));
  swatch.red = 21;
  swatch.green = 139;
  swatch.blue = 185;
  swatch.border = true;
  struct Case {
    bool selected, hover, pressed;
    COLORREF frame;
  };
  // Selected outranks press and hover, and press outranks hover. The last case shows that the
  // selected frame needs no pointer.
  const Case cases[] = {
      {false, false, false, RGB(49, 52, 57)}, {false, true, false, RGB(232, 190, 28)},
      {false, true, true, RGB(211, 24, 20)},  {true, true, true, RGB(57, 56, 57)},
      {true, false, false, RGB(57, 56, 57)},
  };
  for (const Case& c : cases) {
    swatch.selected = c.selected;
    swatch.hover = c.hover;
    // The pushed state lasts into the next round, so each case sets it, false included.
    SendMessageW(swatch, BM_SETSTATE, c.pressed, 0);
    Rendering drawn(swatch);
    // The button is 20 by 20: the first two samples lie on its left edge and its last corner, the
    // third in the middle, where the swatch colour must show whatever the frame does.
    EXPECT_EQ(drawn.At(0, 10), c.frame) << c.selected << c.hover << c.pressed;
    EXPECT_EQ(drawn.At(19, 19), c.frame);
    EXPECT_EQ(drawn.At(10, 10), RGB(21, 139, 185));
  }
}

class ShapedButton : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Open(L"ShapedHost", 100, 100, 260, 220));
    below.watched = {WM_LBUTTONDOWN};
    ASSERT_TRUE(below.CreateOwnClass(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 260, 220}, host, 1));
    // The diamond's box runs from (40, 20) to (200, 180), and messages to the button count from
    // that corner: its centre, (120, 100) in the host, is (80, 80) in the button.
    POINT diamond[] = {{120, 20}, {200, 100}, {120, 180}, {40, 100}};
    win::Region region(CreatePolygonRgn(diamond, 4, WINDING));
    ASSERT_TRUE(button.CreateFromRegion(L"Profile 1", region.Get(), host));
    // Pressed comes before hover here, the reverse of the order in CutPictures.
    button.SetPictures(normal.Get(), pressed.Get(), hover.Get(), normal.Get());
    // The window below fills the host, so the button has to lie above it to get pointer input.
    SetWindowPos(button, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    host.Clear();
  }
  // This button reports with a wParam of 0, so a click is recognised by the window handle in
  // lParam and not by an id.
  size_t Clicks() const {
    size_t count = 0;
    for (const fixtures::Received& r : host.received) {
      count += r.message == WM_COMMAND && r.wParam == 0 &&
               reinterpret_cast<HWND>(r.lParam) == button.Handle();
    }
    return count;
  }

  Host host;
  Host below;  // stands for whatever lies under the tab
  // Members are destroyed in reverse order, so the button goes before the bitmaps handed to it.
  win::Bitmap normal = fixtures::SolidBitmap(260, 220, kNormal);
  win::Bitmap pressed = fixtures::SolidBitmap(260, 220, kPressed);
  win::Bitmap hover = fixtures::SolidBitmap(260, 220, kHover);
  CIrrButton button;
};

TEST_F(ShapedButton, ClickOnATransparentCornerReachesTheWindowBelow) {
  // Real pointer input is needed because the system then picks the window by its shape; a message
  // sent to a handle would skip that choice. The point is 70 + 70 = 140 from the centre, and the
  // diamond reaches 80.
  fixtures::PointerTo(host, POINT{50, 30});  // inside the box, outside the diamond
  fixtures::PointerButton(true);
  fixtures::PointerButton(false);
  EXPECT_TRUE(fixtures::PumpUntil([&] { return below.Count(WM_LBUTTONDOWN) == 1; }));
  EXPECT_EQ(Clicks(), 0u);
}

TEST_F(ShapedButton, ClickIsReportedOnButtonDownAndADoubleClickGivesTwo) {
  fixtures::PointerTo(host, POINT{120, 100});
  fixtures::PointerButton(true);
  // The click is counted while the button is still down, which shows that the release is not
  // needed for it.
  EXPECT_TRUE(fixtures::PumpUntil([&] { return Clicks() == 1; }));
  fixtures::PointerButton(false);
  // The release must be handled before the log is cleared, so that nothing of the first click runs
  // into the second part.
  fixtures::PumpUntil([&] { return button.buttonHeld == false; });
  host.Clear();
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 80));
  PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(80, 80));
  // The second press of a double click arrives as this message instead of WM_LBUTTONDOWN, and it
  // must report a click as well.
  PostMessageW(button, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(80, 80));
  PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(80, 80));
  fixtures::PumpUntil([&] { return Clicks() >= 2; });
  // The wait ends at two clicks; emptying the queue afterwards would bring out a third.
  fixtures::PumpPending();
  EXPECT_EQ(Clicks(), 2u);
  EXPECT_EQ(below.Count(WM_LBUTTONDOWN), 0u);
}

TEST_F(ShapedButton, CaptionIsItsName) {
  EXPECT_EQ(AccessibleName(button), L"Profile 1");
  CIrrButton named;
  POINT square[] = {{0, 0}, {60, 0}, {60, 30}, {0, 30}};
  win::Region region(CreatePolygonRgn(square, 4, WINDING));
  ASSERT_TRUE(named.CreateFromRegion(L"R&D", region.Get(), host));
  EXPECT_EQ(AccessibleName(named), L"R&D");
  EXPECT_EQ(named.caption, L"R&D");
}

TEST_F(ShapedButton, LooksFollowHoverAndTwoStateMode) {
  // This point is 20 above the centre, well inside the diamond.
  EXPECT_EQ(Rendering(button).At(80, 60), kNormal);
  SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(80, 80));
  EXPECT_TRUE(button.hover);
  EXPECT_EQ(Rendering(button).At(80, 60), kHover);
  SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));  // a corner: outside the shape
  EXPECT_FALSE(button.hover);
  button.twoStateMode = true;
  button.SetChecked(true);
  EXPECT_EQ(Rendering(button).At(80, 60), kPressed);
}

}  // namespace
}  // namespace t7
