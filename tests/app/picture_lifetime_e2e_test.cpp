// The configurator's main window in this test's own process, against the virtual T7 mouse,
// closed to the tray and opened from it again and again. The window lets its pictures go each
// time it hides and decodes them again when they are next drawn; what every control shows,
// read back through WM_PRINTCLIENT on each of the four pages, must stay what it was the first
// time, and the page tabs must show the window pictures at their own rectangles.
#include <windows.h>
#include <imm.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/main_dialog_win.h"
#include "app/startup_win.h"
#include "device/device_platform.h"
#include "tests/harness/harness.h"
#include "text/language.h"
#include "win/gdi_win.h"
#include "win/application_win.h"

namespace t7 {
namespace {

using namespace t7::harness;

constexpr DWORD kWait = 20000;
constexpr int kRounds = 5;
constexpr wchar_t kProgramKey[] = L"Software\\ZELVO\\T7Mouse";

// The main window's page tabs and close button (client rectangles), and its pictures.
constexpr RECT kTabRects[4] = {{46, 56, 78, 86}, {93, 56, 130, 86}, {145, 56, 178, 86},
                               {193, 56, 226, 86}};
constexpr RECT kCloseRect = {791, 2, 821, 30};
constexpr int kMainNormal = 130;
constexpr int kMainPressed = 129;

std::wstring Dist(const wchar_t* name) { return JoinPath(DistVirtualDir(), name); }

// The pixels of a window's client area (or of a bitmap) as 32-bit 0x00RRGGBB values.
struct Looks {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  bool operator==(const Looks&) const = default;
};

// Renders into a 32-bit DIB that starts out in a colour no skin uses.
template <class Draw>
Looks Render(int width, int height, Draw draw) {
  Looks looks{width, height, {}};
  if (width <= 0 || height <= 0) return looks;
  BITMAPINFO info = t7::win::TopDown32BitInfo(width, height);
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, dib);
  auto* source = static_cast<uint32_t*>(bits);
  std::fill(source, source + static_cast<size_t>(width) * height, 0x00FF00FFu);
  draw(dc);
  GdiFlush();
  looks.pixels.assign(source, source + static_cast<size_t>(width) * height);
  for (uint32_t& p : looks.pixels) p &= 0x00FFFFFFu;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
  ReleaseDC(nullptr, screen);
  return looks;
}

Looks PrintClient(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return Render(client.right, client.bottom, [&](HDC dc) {
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  });
}

// The area `r` of one of this program's bitmap resources.
Looks ResourceArea(int number, const RECT& r) {
  HBITMAP picture = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr),
                                                    MAKEINTRESOURCEW(number), IMAGE_BITMAP, 0, 0,
                                                    LR_CREATEDIBSECTION));
  Looks looks = Render(r.right - r.left, r.bottom - r.top, [&](HDC dc) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, source, r.left, r.top, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
  });
  DeleteObject(picture);
  return looks;
}

std::wstring Describe(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, GetAncestor(window, GA_ROOT), reinterpret_cast<POINT*>(&r), 2);
  return std::wstring(name) + L" at (" + std::to_wstring(r.left) + L", " + std::to_wstring(r.top) +
         L")-(" + std::to_wstring(r.right) + L", " + std::to_wstring(r.bottom) + L")";
}

BOOL CALLBACK CollectVisible(HWND child, LPARAM list) {
  if (IsWindowVisible(child)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

// Every visible control of the window, at any depth, with its looks.
std::map<HWND, Looks> ReadControls(HWND main) {
  std::vector<HWND> controls;
  EnumChildWindows(main, CollectVisible, reinterpret_cast<LPARAM>(&controls));
  std::map<HWND, Looks> looks;
  for (HWND control : controls) looks[control] = PrintClient(control);
  return looks;
}

// The visible page of the main window: its child dialog that is shown.
HWND ShownPage(HWND main) {
  for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (IsWindowVisible(child) && std::wstring(name) == L"#32770") return child;
  }
  return nullptr;
}

POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

HWND ControlAt(HWND main, const RECT& r) {
  POINT at = Middle(r);
  return ChildWindowFromPointEx(main, at, CWP_SKIPINVISIBLE);
}

// The configurator's window, run modally on a thread of its own as the program runs it.
class PictureLifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunCaptured(Dist(L"vmouse.exe"), L"state").exitCode != 0) {
      ASSERT_TRUE(host_.Start(Dist(L"VirtualT7.exe")));
    }
    ASSERT_TRUE(WaitUntil([] { return RunCaptured(Dist(L"vmouse.exe"), L"state").exitCode == 0; },
                          kWait));
    ASSERT_EQ(0u, RunCaptured(Dist(L"vmouse.exe"), L"reset").exitCode);
    ASSERT_TRUE(DeleteRegistryTree(HKEY_LOCAL_MACHINE, kProgramKey));
    // Far from the window, so that no control shows a hover look.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);

    const std::wstring folder = DistVirtualDir() + L"\\";
    LoadLanguage(std::u16string(folder.begin(), folder.end()) + u"language.xml");
    ui_ = std::thread([this, folder] {
      win::Application framework(GetModuleHandleW(nullptr));
      std::unique_ptr<DevicePlatform> platform = MakeDevicePlatform();
      HookLibrary hook;
      CT9MouseDlg window(folder, *platform, hook);
      window.DoModal(nullptr);
    });
    // The window has its title from the start of its initialisation; what is posted to it
    // is handled once the initialisation is over.
    main_ = WaitForWindow(kMainWindowTitle, kWait, false, GetCurrentProcessId());
    ASSERT_NE(nullptr, main_);
  }

  void TearDown() override {
    if (main_) {
      PostMessageW(main_, WM_COMMAND, kCommandExit, 0);
      ui_.join();
    } else if (ui_.joinable()) {
      ui_.detach();
    }
    host_.Terminate();
  }

  bool Open() {
    PostMessageW(main_, WM_TRAY_CALLBACK, 0, kTrayDoubleClick);
    return WaitUntil([&] { return IsWindowVisible(main_) != FALSE; }, kWait);
  }

  // The close button, as a click reaches it; the window hides into the tray.
  bool CloseToTray() {
    SendMessageW(ControlAt(main_, kCloseRect), BM_CLICK, 0, 0);
    return WaitUntil([&] { return !IsWindowVisible(main_); }, kWait);
  }

  // Page n's tab, as a click reaches it; waits until page n is the one shown.
  bool Visit(int n) {
    HWND before = ShownPage(main_);
    SendMessageW(ControlAt(main_, kTabRects[n]), BM_CLICK, 0, 0);
    if (pages_[n] == nullptr) {
      if (n == 0) {
        pages_[0] = ShownPage(main_);
      } else if (!WaitUntil([&] { HWND now = ShownPage(main_); return now && now != before; },
                            kWait)) {
        return false;
      } else {
        pages_[n] = ShownPage(main_);
      }
    }
    return WaitUntil([&] { return ShownPage(main_) == pages_[n]; }, kWait);
  }

  Process host_;
  std::thread ui_;
  HWND main_ = nullptr;
  HWND pages_[4] = {};
};

TEST_F(PictureLifetime, EveryControlLooksTheSameAfterTheWindowWasClosedToTheTrayAndOpenedAgain) {
  std::map<HWND, Looks> first[4];
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("opened from the tray, time " + std::to_string(round + 1));
    ASSERT_TRUE(Open());
    for (int n = 0; n < 4; ++n) {
      ASSERT_TRUE(Visit(n)) << "page " << n + 1 << " not shown";
      std::map<HWND, Looks> now = ReadControls(main_);
      if (round == 0) {
        ASSERT_GT(now.size(), 10u) << "page " << n + 1;
        first[n] = std::move(now);
        // The page's tab is checked: the pressed picture at its rectangle; the others show
        // the normal picture there.
        for (int k = 0; k < 4; ++k) {
          EXPECT_EQ(ResourceArea(k == n ? kMainPressed : kMainNormal, kTabRects[k]),
                    first[n][ControlAt(main_, kTabRects[k])])
              << "tab " << k + 1 << " on page " << n + 1;
        }
        continue;
      }
      ASSERT_EQ(first[n].size(), now.size()) << "page " << n + 1;
      for (const auto& [control, looks] : first[n]) {
        ASSERT_EQ(1u, now.count(control)) << "page " << n + 1;
        EXPECT_TRUE(looks == now[control])
            << "page " << n + 1 << ": " << testing::PrintToString(Describe(control));
      }
    }
    ASSERT_TRUE(Visit(0));
    // The window lets its pictures go once it is hidden, before it handles the next
    // double-click, which is posted after the hide.
    ASSERT_TRUE(CloseToTray());
  }
}

// A start into the tray makes only the hidden window: its controls, pages and their tooltips
// come when the pointer first reaches the tray icon, which leaves the window hidden, or with
// the first opening; then page 1 is shown with its tab checked and the active profile's name.
BOOL CALLBACK CountTooltips(HWND window, LPARAM count) {
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (std::wstring(name) == TOOLTIPS_CLASSW) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

int TooltipsOfThread(HWND window) {
  int count = 0;
  EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), CountTooltips,
                    reinterpret_cast<LPARAM>(&count));
  return count;
}

TEST_F(PictureLifetime, TheTrayStartMakesNoControlsUntilThePointerComesOverTheTrayIcon) {
  // Sent, so answered once the initialisation is over.
  ASSERT_TRUE(SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_NORMAL, kWait, nullptr));
  EXPECT_EQ(nullptr, GetWindow(main_, GW_CHILD));
  EXPECT_EQ(0, TooltipsOfThread(main_));
  PostMessageW(main_, WM_TRAY_CALLBACK, 0, WM_MOUSEMOVE);
  ASSERT_TRUE(WaitUntil([&] { return GetWindow(main_, GW_CHILD) != nullptr; }, kWait));
  EXPECT_FALSE(IsWindowVisible(main_));
  EXPECT_EQ(0, TooltipsOfThread(main_));  // each comes with the pointer over its button

  ASSERT_TRUE(Open());
  HWND nameBox = GetDlgItem(main_, 1000);
  ASSERT_NE(nullptr, nameBox);
  wchar_t name[64] = {};
  GetWindowTextW(nameBox, name, 64);
  EXPECT_EQ(std::wstring(L"Profile 1"), name);
  HWND page = ShownPage(main_);
  ASSERT_NE(nullptr, page);
  std::map<HWND, Looks> shown = ReadControls(main_);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(ResourceArea(k == 0 ? kMainPressed : kMainNormal, kTabRects[k]),
              shown[ControlAt(main_, kTabRects[k])])
        << "tab " << k + 1;
  }
  // Page 1 is the button page: its seven function buttons and their markers.
  std::vector<HWND> pageControls;
  EnumChildWindows(page, CollectVisible, reinterpret_cast<LPARAM>(&pageControls));
  EXPECT_EQ(14u, pageControls.size());
  // The pages made late work as the others: each tab shows its page.
  for (int n : {1, 2, 3, 0}) ASSERT_TRUE(Visit(n)) << "page " << n + 1;
}

// The slider thumbs of the performance page: skins\Icon\Slider.png, 11 x 15 pixels with
// transparent corners. Their windows take the picture's shape (and GDI+ starts) only when they
// are first drawn; the shape and the picture are there the first time the page is shown and
// again once the window was closed to the tray, which let the picture go.
BOOL CALLBACK CollectThumb(HWND child, LPARAM found) {
  RECT r{};
  GetWindowRect(child, &r);
  if (r.right - r.left == 11 && r.bottom - r.top == 15 && IsWindowVisible(child)) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
  }
  return TRUE;
}

std::vector<HWND> SliderThumbs(HWND page) {
  std::vector<HWND> thumbs;
  EnumChildWindows(page, CollectThumb, reinterpret_cast<LPARAM>(&thumbs));
  return thumbs;
}

bool ShapedLikeTheThumbPicture(HWND thumb) {
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  const bool shaped = GetWindowRgn(thumb, shape) != ERROR && !PtInRegion(shape, 0, 0) &&
                      !PtInRegion(shape, 10, 14) && PtInRegion(shape, 5, 7);
  DeleteObject(shape);
  return shaped;
}

TEST_F(PictureLifetime, SliderThumbsAreShapedAndDrawnWhenFirstShownAndAfterTheTrayRelease) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first time shown" : "after the tray release");
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Visit(1));
    RedrawWindow(main_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const std::vector<HWND> thumbs = SliderThumbs(pages_[1]);
    ASSERT_FALSE(thumbs.empty());
    for (HWND thumb : thumbs) {
      EXPECT_TRUE(WaitUntil([&] { return ShapedLikeTheThumbPicture(thumb); }, kWait));
      const Looks looks = PrintClient(thumb);
      ASSERT_EQ(11, looks.width);
      ASSERT_EQ(15, looks.height);
      EXPECT_NE(0x00FF00FFu, looks.pixels[7 * 11 + 5]) << "the thumb's picture is not drawn";
    }
    ASSERT_TRUE(Visit(0));
    ASSERT_TRUE(CloseToTray());
  }
}

// The keyboard focus and the input method: each time the window is opened from the tray, the
// first time and after the tray release, a control of the window has the focus (the window
// sets none while it starts hidden, so the first activation gives it) with an input context.
HWND FocusOfThread(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus
                                                                             : nullptr;
}

TEST_F(PictureLifetime, TheFocusComesWithTheFirstOpeningFromTheTrayAndEveryOneAfterTheRelease) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first time opened" : "after the tray release");
    ASSERT_TRUE(Open());
    ASSERT_TRUE(WaitUntil([&] { return IsChild(main_, FocusOfThread(main_)) != FALSE; }, kWait));
    HWND focus = FocusOfThread(main_);
    HIMC context = ImmGetContext(focus);
    EXPECT_NE(nullptr, context);
    if (context) ImmReleaseContext(focus, context);
    ASSERT_TRUE(CloseToTray());
  }
}

// A move to a monitor of another scale, told to the shown window as the system tells it: the
// window takes the suggested place at its picture's size there, every control sits at its
// rectangle of that scale, and the page, the profile and what was typed stay.
class DpiChange : public PictureLifetime {
 protected:
  static RECT ClientPlace(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetAncestor(control, GA_ROOT), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  void ChangeDpi(int dpi, RECT suggested) {
    SendMessageW(main_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  }
  static std::wstring Text(HWND window) {
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
  }
};

bool FileHoldsText(const std::wstring& path, const std::wstring& text) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  const bool ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  const std::string wanted(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  return ok && bytes.find(wanted) != std::string::npos;
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

std::string Show(const RECT& r) {
  char text[64] = {};
  snprintf(text, sizeof(text), "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
  return text;
}

TEST_F(DpiChange, RelaysTheShownWindowOutAtTheNewScaleKeepingPageProfileAndTypedText) {
  constexpr RECT kApplyRect = {722, 507, 799, 542};
  constexpr RECT kFirstSwatchOnPage = {108, 62, 141, 92};
  constexpr POINT kInSecondProfile = {260, 450};
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Visit(2));  // the lighting page
  HWND nameBox = GetDlgItem(main_, 1000);
  ASSERT_NE(nullptr, nameBox);
  const std::wstring firstName = Text(nameBox);
  HWND secondProfile = ChildWindowFromPointEx(main_, kInSecondProfile, CWP_SKIPINVISIBLE);
  ASSERT_NE(nullptr, secondProfile);
  // The first click on a profile without its file yet makes the file; the next switches.
  ASSERT_TRUE(WaitUntil([&] {
    SendMessageW(main_, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(secondProfile));
    return Text(nameBox) != firstName;
  }, kWait));
  SendMessageW(nameBox, EM_SETSEL, 0, -1);
  const std::wstring typed = L"Typed at 96";
  for (wchar_t c : typed) SendMessageW(nameBox, WM_CHAR, c, 0);
  HWND apply = ControlAt(main_, kApplyRect);
  HWND swatch = ChildWindowFromPointEx(pages_[2], Middle(kFirstSwatchOnPage), CWP_SKIPINVISIBLE);
  ASSERT_NE(nullptr, apply);
  ASSERT_NE(nullptr, swatch);
  ASSERT_NE(pages_[2], swatch);

  struct Case {
    int dpi;
    RECT window, apply, nameBox, page, swatch;
  };
  // The main window is 822 x 544 and the lighting page lies at (0, 96)-(820, 459) of it; each
  // edge mapped on its own, halves away from zero.
  const Case cases[] = {
      {144, {40, 30, 1273, 846}, {1083, 761, 1199, 813}, {161, 753, 369, 773},
       {0, 144, 1230, 689}, {162, 237, 212, 282}},
      {120, {10, 20, 1038, 700}, {903, 634, 999, 678}, {134, 628, 308, 644},
       {0, 120, 1025, 574}, {135, 198, 176, 235}},
      {96, {40, 30, 862, 574}, kApplyRect, {107, 502, 246, 515}, {0, 96, 820, 459},
       {108, 158, 141, 188}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("at " + std::to_string(c.dpi) + " DPI");
    ChangeDpi(c.dpi, c.window);
    RECT window{}, client{};
    GetWindowRect(main_, &window);
    GetClientRect(main_, &client);
    EXPECT_TRUE(SameRect(c.window, window)) << Show(window);
    EXPECT_EQ(c.window.right - c.window.left, client.right);
    EXPECT_EQ(c.window.bottom - c.window.top, client.bottom);
    EXPECT_TRUE(SameRect(c.apply, ClientPlace(apply))) << Show(ClientPlace(apply));
    EXPECT_TRUE(SameRect(c.nameBox, ClientPlace(nameBox))) << Show(ClientPlace(nameBox));
    EXPECT_TRUE(SameRect(c.page, ClientPlace(pages_[2]))) << Show(ClientPlace(pages_[2]));
    EXPECT_TRUE(SameRect(c.swatch, ClientPlace(swatch))) << Show(ClientPlace(swatch));
    EXPECT_EQ(pages_[2], ShownPage(main_));
    EXPECT_EQ(typed, Text(nameBox));
  }
  // The typed name is the second profile's once applied.
  ChangeDpi(144, cases[0].window);
  SendMessageW(apply, BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return FileHoldsText(Dist(L"Profile\\Profile2.cfg"), typed); }, kWait));
  EXPECT_FALSE(FileHoldsText(Dist(L"Profile\\Profile1.cfg"), typed));
}

}  // namespace
}  // namespace t7
