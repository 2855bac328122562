// The lighting and performance pages of the configurator built against the virtual T7 mouse,
// under Wine, driven by the pointer and the keyboard as a user drives them: what Apply then
// leaves in the mouse and in the system's pointer settings, and what the pages show after a
// profile switch.
#include <windows.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "config/default_profile.h"
#include "config/profile_record.h"
#include "tests/harness/configurator_session.h"

namespace t7 {
namespace {

using namespace t7::harness;
using namespace t7::e2e;
using nlohmann::json;

constexpr wchar_t kProgressTitle[] = L"ZelvoT7ProcessDlg";
constexpr wchar_t kRefusalTitle[] = L"T7Mouse";
constexpr int kPageTop = 96;  // the pages' place in the main window

// Page pictures: normal, hover, pressed.
constexpr int kPerformanceNormal = 139, kPerformanceHover = 137, kPerformancePressed = 138;
constexpr int kLightingNormal = 143, kLightingHover = 141, kLightingPressed = 142;

// Controls, in page coordinates.
constexpr RECT kDpiRects[8] = {{131, 124, 181, 139}, {206, 124, 253, 139}, {277, 124, 323, 139},
                               {352, 124, 397, 139}, {427, 124, 475, 139}, {502, 124, 549, 139},
                               {576, 124, 625, 139}, {651, 124, 699, 139}};
constexpr RECT kRateRects[3] = {{436, 252, 493, 273}, {505, 252, 565, 273}, {572, 252, 637, 273}};
constexpr RECT kPrecisionRect = {135, 271, 150, 286};
constexpr RECT kPresetSourceRect = {95, 30, 118, 52};
constexpr RECT kCustomSourceRect = {423, 30, 445, 52};
constexpr RECT kModeRects[4] = {{145, 255, 165, 275}, {442, 255, 461, 275}, {145, 280, 165, 305},
                                {442, 280, 461, 305}};  // modes 1, 2, 4, 3
constexpr RECT kBrightnessUp = {344, 255, 359, 265};
constexpr RECT kSpeedDown = {657, 265, 672, 275};
constexpr int kRedEdit = 772, kGreenEdit = 773, kBlueEdit = 774, kBrightnessEdit = 775,
              kSpeedEdit = 776;

RECT SwatchRect(int k) {
  const int tops[4] = {62, 95, 127, 158}, bottoms[4] = {92, 125, 157, 191};
  int left = 108 + 32 * (k % 8);
  return {left, tops[k / 8], left + 33, bottoms[k / 8]};
}

POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
POINT OnMain(POINT page) { return {page.x, page.y + kPageTop}; }

// Whether the screen shows the page picture's look inside the control's rectangle.
bool ShowsLook(HWND main, const Pixels& picture, RECT control) {
  return ShowsPictureAt(main, picture, control, {0, kPageTop});
}

void SendMouse(DWORD flags, POINT screen = {}) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    in.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  SendInput(1, &in, sizeof(in));
}

POINT ToScreen(HWND main, POINT client) {
  ClientToScreen(main, &client);
  return client;
}

// A window as a failure message names it: handle, class, title, owning process, place.
std::string Describe(HWND window) {
  if (!window) return "none";
  wchar_t cls[64] = L"", title[64] = L"";
  GetClassNameW(window, cls, 64);
  GetWindowTextW(window, title, 64);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  RECT r{};
  GetWindowRect(window, &r);
  char text[320];
  std::snprintf(text, sizeof(text), "%p class '%ls' title '%ls' process %lu at %ld,%ld-%ld,%ld",
                static_cast<void*>(window), cls, title, static_cast<unsigned long>(pid), r.left,
                r.top, r.right, r.bottom);
  return text;
}

void PostKey(HWND control, WPARAM key) {
  LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16;
  Post(control, WM_KEYDOWN, key, scan | 1);
  Post(control, WM_KEYUP, key, scan | static_cast<LPARAM>(0xC0000001));
}

class SettingsPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    perfNormal_ = ProgramPicture(kPerformanceNormal);
    perfHover_ = ProgramPicture(kPerformanceHover);
    ledHover_ = ProgramPicture(kLightingHover);
    perfPressed_ = ProgramPicture(kPerformancePressed);
    ledNormal_ = ProgramPicture(kLightingNormal);
    ledPressed_ = ProgramPicture(kLightingPressed);
  }

  void SetUp() override {
    ASSERT_EQ(822, perfNormal_.width);
    ASSERT_EQ(342, ledPressed_.height);
    ASSERT_NO_FATAL_FAILURE(ResetMouseAndRegistry(host_));
    DeleteProfileFolder(DistVirtualDir());
  }

  void TearDown() override {
    app_.Terminate();
    KillProcesses(L"T7Mouse.exe");
    KillProcesses(L"t7testapp.exe");
  }

  bool WaitForPostedMessages() { return e2e::WaitForPostedMessages(main_); }


  // Starts the configurator and waits until it sits hidden in the tray.
  void StartHidden() {
    ASSERT_TRUE(app_.Start(Dist(L"T7Mouse.exe")));
    ASSERT_TRUE(WaitUntil([&] {
      main_ = FindTopLevel(kMainTitle, false, app_.Id());
      return main_ && !ReadPlacement(main_).visible && ReadPlacement(main_).toolWindow();
    }, kWait));
  }

  // Starts the configurator, opens its window from the tray and waits until it is on the X
  // server with both settings pages created.
  void Open() {
    ASSERT_NO_FATAL_FAILURE(StartHidden());
    ASSERT_NO_FATAL_FAILURE(Restore());
  }
  void Restore() {
    ASSERT_TRUE(RestoreFromTray(main_));
    uiThread_ = GetWindowThreadProcessId(main_, nullptr);
    HWND speedBar = FindControl(main_, 512);
    HWND redEdit = FindControl(main_, kRedEdit);
    ASSERT_NE(speedBar, nullptr);
    ASSERT_NE(redEdit, nullptr);
    performance_ = GetParent(speedBar);
    lighting_ = GetParent(redEdit);
  }

  // Under Wine the activation that restoring the window hands out can reach the program
  // after the first press and cancel it. A tab press only shows its page, so it is pressed
  // again while the page stays hidden, all within the one wait.
  void ShowPage(POINT tab, HWND page) {
    const DWORD start = GetTickCount();
    for (int press = 1;; ++press) {
      PointerClick(tab);
      if (WaitUntil([&] { return IsWindowVisible(page) != 0; }, 2000)) return;
      GUITHREADINFO info{};
      info.cbSize = sizeof(info);
      GetGUIThreadInfo(uiThread_, &info);
      std::fprintf(stderr,
                   "tab press %d left the page hidden: foreground %s active %p focus %p "
                   "capture %p under %s main %s\n",
                   press, Describe(GetForegroundWindow()).c_str(),
                   static_cast<void*>(info.hwndActive), static_cast<void*>(info.hwndFocus),
                   static_cast<void*>(info.hwndCapture),
                   Describe(Under(tab)).c_str(),
                   Describe(main_).c_str());
      if (press == 1) Screenshot(nullptr, L"settings_pages_tab_press_lost");
      ASSERT_LT(GetTickCount() - start, kWait) << "the page never showed";
    }
  }
  void ShowPerformance() { ShowPage({111, 71}, performance_); }
  void ShowLighting() { ShowPage({161, 71}, lighting_); }

  HWND Capture() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(uiThread_, &info) ? info.hwndCapture : nullptr;
  }

  // Moves the real pointer to a client point of the main window and waits until the program
  // has seen it: a button that held the pointer lets it go, the one under it takes it.
  void PointerTo(POINT client) {
    HWND under = ChildAt(main_, client);
    MovePointer(main_, client);
    EXPECT_TRUE(WaitUntil([&] {
      HWND held = Capture();
      return held == nullptr || held == under;
    }, kWait)) << "pointer at " << client.x << "," << client.y;
  }

  // The window a press at the client point reaches.
  HWND Under(POINT client) const { return WindowFromPoint(ToScreen(main_, client)); }
  // Whether the main window is the active one and no other window lies above it at the point.
  bool InFrontAt(POINT client) const {
    HWND under = Under(client);
    return GetForegroundWindow() == main_ && (under == main_ || IsChild(main_, under));
  }

  // A press on a button of an inactive window activates it first, and under Wine the focus
  // that the activation hands out can arrive after the press and cancel it; so every press
  // waits until the main window is the active one. Wine's SetForegroundWindow does not raise
  // a window, though: when a game's window ends and the virtual mouse's host window takes the
  // activation, the host stays over the tabs' corner and takes the presses meant for them. So
  // the main window is also raised until it is the one under the point.
  void MakeActive(POINT client) {
    if (InFrontAt(client)) return;
    EXPECT_TRUE(WaitUntil([&] {
      BringToFront(main_);
      return WaitUntil([&] { return InFrontAt(client); }, 1000);
    }, kWait)) << "the main window is not in front at " << client.x << "," << client.y
               << ": foreground " << Describe(GetForegroundWindow()) << ", under "
               << Describe(Under(client));
  }

  void PointerClick(POINT client) {
    MakeActive(client);
    PointerTo(client);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    SendMouse(MOUSEEVENTF_LEFTUP);
  }
  void ClickOnPage(const RECT& control) { PointerClick(OnMain(Middle(control))); }
  void ClickOnPage(POINT page) { PointerClick(OnMain(page)); }

  // Takes the pointer away from every control, so that no button shows its hover look.
  void PointerAway() { PointerTo(OnMain({30, 330})); }

  // Selects the edit's text and types the digits over it as keys through the program's loop.
  void TypeInto(int editId, const std::wstring& digits, const std::wstring& shown) {
    HWND edit = FindControl(main_, editId);
    ASSERT_NE(edit, nullptr);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(edit, EM_SETSEL, 0, -1, SMTO_BLOCK, 5000, &ignored);
    for (wchar_t c : digits) PostKey(edit, static_cast<WPARAM>(c));
    EXPECT_TRUE(WaitUntil([&] { return ControlText(edit, 128) == shown; }, kWait))
        << "edit " << editId << " shows " << std::string(ControlText(edit, 128).begin(), ControlText(edit, 128).end());
  }

  std::wstring EditText(int editId) { return ControlText(FindControl(main_, editId), 128); }

  // Apply, and wait until the whole upload has reached the mouse and the progress window is gone.
  void Apply() {
    ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
    PointerClick({760, 524});
    ASSERT_TRUE(WaitUntil(RateCommandSeen, kWait));
    ASSERT_TRUE(WaitForWindowGone(kProgressTitle, kWait));
  }

  bool Shows(const Pixels& picture, const RECT& control) {
    return WaitUntil([&] { return ShowsLook(main_, picture, control); }, 5000);
  }
  // Not pressed: the normal look, or the hover look that a button keeps after a click until
  // the pointer passes over it again.
  bool ShowsReleased(const Pixels& normal, const Pixels& hover, const RECT& control) {
    return WaitUntil([&] {
      return ShowsLook(main_, normal, control) || ShowsLook(main_, hover, control);
    }, 5000);
  }
  bool PerfReleased(const RECT& control) { return ShowsReleased(perfNormal_, perfHover_, control); }
  bool LedReleased(const RECT& control) { return ShowsReleased(ledNormal_, ledHover_, control); }

  void Picture(const wchar_t* name) {
    PointerAway();
    Screenshot(main_, name);
  }

  static Pixels perfNormal_, perfHover_, perfPressed_, ledNormal_, ledHover_, ledPressed_;
  Process host_;
  Process app_;
  HWND main_ = nullptr;
  HWND performance_ = nullptr;
  HWND lighting_ = nullptr;
  DWORD uiThread_ = 0;
};

Pixels SettingsPages::perfNormal_, SettingsPages::perfHover_, SettingsPages::perfPressed_,
    SettingsPages::ledNormal_, SettingsPages::ledHover_, SettingsPages::ledPressed_;

std::vector<int> Colour(const json& state) { return state["colour"].get<std::vector<int>>(); }
std::vector<int> Effect(const json& state) { return state["effect"].get<std::vector<int>>(); }

TEST_F(SettingsPages, LightingPageSetsTheColourAndTheEffectOfTheMouse) {
  Open();
  ShowLighting();
  // The default profile: custom red in use, colour cycle, brightness 5, speed 3.
  EXPECT_TRUE(Shows(ledPressed_, kCustomSourceRect));
  EXPECT_TRUE(LedReleased(kPresetSourceRect));
  EXPECT_TRUE(Shows(ledPressed_, kModeRects[2]));
  EXPECT_EQ(L"255", EditText(kRedEdit));
  EXPECT_EQ(L"0", EditText(kGreenEdit));
  EXPECT_EQ(L"5", EditText(kBrightnessEdit));
  EXPECT_EQ(L"3", EditText(kSpeedEdit));
  Picture(L"lighting_page_default");

  // A preset swatch: the last one stores 0xB95401.
  ClickOnPage(SwatchRect(25));
  PointerAway();
  EXPECT_TRUE(Shows(ledPressed_, SwatchRect(25)));
  EXPECT_TRUE(Shows(ledPressed_, kPresetSourceRect));
  EXPECT_TRUE(LedReleased(kCustomSourceRect));
  Apply();
  EXPECT_EQ((std::vector<int>{0x01, 0x54, 0xB9}), Colour(MouseState()));

  // The green slider clicked at x 579 of the track 500..657 holds (579 - 500) * 255 / 157 = 128;
  // the custom colour 0x0000FF becomes 0x0080FF and is in use again.
  ClickOnPage(POINT{579, 108});
  EXPECT_TRUE(WaitUntil([&] { return EditText(kGreenEdit) == L"128"; }, kWait));
  PointerAway();
  EXPECT_TRUE(LedReleased(SwatchRect(25)));
  EXPECT_TRUE(Shows(ledPressed_, kCustomSourceRect));
  Apply();
  EXPECT_EQ((std::vector<int>{255, 128, 0}), Colour(MouseState()));

  // Typed colour bytes; 300 is beyond the red edit's range and becomes 255.
  TypeInto(kRedEdit, L"10", L"10");
  TypeInto(kBlueEdit, L"64", L"64");
  Apply();
  EXPECT_EQ((std::vector<int>{10, 128, 64}), Colour(MouseState()));
  TypeInto(kRedEdit, L"300", L"255");
  Apply();
  EXPECT_EQ((std::vector<int>{255, 128, 64}), Colour(MouseState()));

  // The colour strip: its pixel at x 600 is (0, 249, 255) in the page picture.
  ASSERT_EQ(0x00F9FFu, ledNormal_.At(600, 170));  // 0xRRGGBB, as DIB pixels hold it
  ClickOnPage(POINT{600, 170});
  EXPECT_TRUE(WaitUntil([&] { return EditText(kBlueEdit) == L"255"; }, kWait));
  EXPECT_EQ(L"0", EditText(kRedEdit));
  EXPECT_EQ(L"249", EditText(kGreenEdit));
  Apply();
  EXPECT_EQ((std::vector<int>{0, 249, 255}), Colour(MouseState()));

  // Always on, two steps brighter: effect 1, brightness 7, 1.
  ClickOnPage(kModeRects[0]);
  ClickOnPage(kBrightnessUp);
  EXPECT_TRUE(WaitUntil([&] { return EditText(kBrightnessEdit) == L"6"; }, kWait));
  ClickOnPage(kBrightnessUp);
  EXPECT_TRUE(WaitUntil([&] { return EditText(kBrightnessEdit) == L"7"; }, kWait));
  PointerAway();
  EXPECT_TRUE(Shows(ledPressed_, kModeRects[0]));
  EXPECT_TRUE(LedReleased(kModeRects[2]));
  Apply();
  EXPECT_EQ((std::vector<int>{1, 7, 1}), Effect(MouseState()));

  // Breathing, one step slower: effect 2, speed 2, 1.
  ClickOnPage(kModeRects[1]);
  ClickOnPage(kSpeedDown);
  EXPECT_TRUE(WaitUntil([&] { return EditText(kSpeedEdit) == L"2"; }, kWait));
  Picture(L"lighting_page_changed");

  // A speed of 0 is refused with the range message; the speed stays 2.
  TypeInto(kSpeedEdit, L"0", L"0");
  HWND refusal = WaitForWindow(kRefusalTitle, kWait, true, app_.Id());
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(L"Enter an integer between 1 and 5.", ControlText(GetDlgItem(refusal, 0xFFFF), 128));
  Screenshot(refusal, L"lighting_page_speed_refused");
  Post(refusal, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(WaitForWindowGone(kRefusalTitle, kWait));
  Apply();
  json state = MouseState();
  EXPECT_EQ((std::vector<int>{2, 2, 1}), Effect(state));
  EXPECT_EQ((std::vector<int>{0, 249, 255}), Colour(state));
}

// A profile with a lighting speed of 0, no light mode and its levels out of table order,
// tied to a program, loaded by the automatic switch while the window is hidden.
TEST_F(SettingsPages, AProfileLoadedBehindTheUsersBackIsShownWithoutRefusals) {
  ProfileRecord tied = DefaultProfileRecord(u"Tied");
  tied.lightingSpeed = 0;
  tied.lightingMode = 0;
  tied.dpiLevels = {2000, 500, 0};
  WriteProfileFile(DistVirtualDir(), 2, tied);
  ProfileTable table;
  table.entries[0].active = 1;
  table.entries[2].autoSwitch = 1;
  table.entries[2].programName = u"t7testapp.exe";
  WriteTable(table);

  ASSERT_NO_FATAL_FAILURE(StartHidden());
  // The pointer over the tray icon makes the pages, as a window opened before would have them.
  Post(main_, WM_TRAY_CALLBACK, 0, WM_MOUSEMOVE);
  ASSERT_TRUE(WaitUntil([&] { return FindControl(main_, kSpeedEdit) != nullptr; }, kWait));
  Process game;
  ASSERT_TRUE(game.Start(JoinPath(BinDir(), L"t7testapp.exe")));
  HWND speed = FindControl(main_, kSpeedEdit);
  ASSERT_NE(speed, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return ControlText(speed, 16) == L"0"; }, kWait));
  // The speed edit's change has been read by now: it asked nothing of the user.
  ASSERT_TRUE(WaitForPostedMessages());
  EXPECT_EQ(nullptr, FindTopLevel(kRefusalTitle, false, app_.Id()));
  game.Terminate();
  ASSERT_TRUE(WaitForWindowGone(L"t7testapp.exe", kWait));

  ASSERT_NO_FATAL_FAILURE(Restore());
  ShowLighting();
  // Mode 0 leaves the mode buttons as the first profile's colour cycle left them.
  PointerAway();
  EXPECT_TRUE(Shows(ledPressed_, kModeRects[2]));
  for (int i : {0, 1, 3}) EXPECT_TRUE(LedReleased(kModeRects[i])) << "mode button " << i;
  // Typing a colour byte takes it, with no word about the speed the user did not type.
  TypeInto(kRedEdit, L"10", L"10");
  ASSERT_TRUE(WaitForPostedMessages());
  EXPECT_EQ(nullptr, FindTopLevel(kRefusalTitle, false, app_.Id()));

  // Any command rebuilds the levels in table order: a click on a rate button.
  ShowPerformance();
  PointerAway();
  EXPECT_TRUE(Shows(perfPressed_, kDpiRects[1]));
  EXPECT_TRUE(Shows(perfPressed_, kDpiRects[5]));
  // Pressed again while it does not show the press: the activation that the restore hands
  // out can reach the program after the first one and cancel it.
  ASSERT_TRUE(WaitUntil([&] {
    ClickOnPage(kRateRects[0]);
    return Shows(perfPressed_, kRateRects[0]);
  }, kWait));
  Apply();
  ProfileRecord saved = ReadProfileFile(DistVirtualDir(), 2);
  EXPECT_EQ((std::array<uint32_t, 3>{500, 2000, 0}), saved.dpiLevels);
  EXPECT_EQ(8u, saved.reportRate);
  EXPECT_EQ(0u, saved.lightingSpeed);
  EXPECT_EQ(0x0000000Au, saved.customColour);
}

// What a fresh program reads back from the system: speed, thresholds, acceleration.
std::vector<int> SystemPointer() {
  CapturedRun run = RunCaptured(JoinPath(BinDir(), L"t7pointerprobe.exe"), L"");
  std::vector<int> values(4, -1);
  std::sscanf(run.out.c_str(), "%d %d %d %d", &values[0], &values[1], &values[2], &values[3]);
  return values;
}

TEST_F(SettingsPages, PerformancePageSetsTheLevelsTheRateAndThePointer) {
  // Pointer settings that no apply writes, so that each check sees what the page sent.
  int mouse[3] = {1, 2, 0};
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETMOUSE, 0, mouse, SPIF_UPDATEINIFILE));
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETMOUSESPEED, 3, reinterpret_cast<void*>(3), SPIF_UPDATEINIFILE));
  ASSERT_EQ((std::vector<int>{3, 1, 2, 0}), SystemPointer());

  Open();
  ShowPerformance();
  // The default profile: 500, 1000 and 2000 ticked, 1000 Hz, no precision.
  PointerAway();
  for (int i = 0; i < 8; ++i) {
    bool ticked = i == 1 || i == 2 || i == 5;
    EXPECT_TRUE((ticked ? Shows(perfPressed_, kDpiRects[i]) : PerfReleased(kDpiRects[i]))) << "DPI button " << i + 1;
  }
  EXPECT_TRUE(Shows(perfPressed_, kRateRects[2]));
  EXPECT_TRUE(PerfReleased(kRateRects[0]));
  EXPECT_TRUE(PerfReleased(kPrecisionRect));
  Picture(L"performance_page_default");

  // Untick 1000, tick 3000; 250 then is a fourth level and stays unticked.
  ClickOnPage(kDpiRects[2]);
  PointerAway();
  EXPECT_TRUE(PerfReleased(kDpiRects[2]));
  ClickOnPage(kDpiRects[7]);
  PointerAway();
  EXPECT_TRUE(Shows(perfPressed_, kDpiRects[7]));
  ClickOnPage(kDpiRects[0]);
  ClickOnPage(kRateRects[0]);
  PointerAway();
  EXPECT_TRUE(Shows(perfPressed_, kRateRects[0]));
  EXPECT_TRUE(PerfReleased(kRateRects[2]));
  EXPECT_TRUE(PerfReleased(kDpiRects[0]));
  ClickOnPage(kPrecisionRect);
  PointerAway();
  EXPECT_TRUE(Shows(perfPressed_, kPrecisionRect));

  // The speed thumb, at 10, dragged past the right end of its track: 20.
  HWND bar = FindControl(performance_, 512);
  HWND thumb = FindControl(bar, 512);
  ASSERT_NE(thumb, nullptr);
  RECT thumbRect{};
  GetWindowRect(thumb, &thumbRect);
  POINT grip{(thumbRect.left + thumbRect.right) / 2, (thumbRect.top + thumbRect.bottom) / 2};
  ScreenToClient(main_, &grip);
  PointerTo(grip);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  for (int x = grip.x + 10; x <= grip.x + 160; x += 10) {
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, ToScreen(main_, {x, grip.y}));
  }
  SendMouse(MOUSEEVENTF_LEFTUP);
  // At 20 the thumb sits at the track's end: (204 - 4 - 11) * 19 / 19 + 4 = 193 in the bar.
  RECT barRect{};
  GetWindowRect(bar, &barRect);
  EXPECT_TRUE(WaitUntil([&] {
    GetWindowRect(thumb, &thumbRect);
    return thumbRect.left - barRect.left == 193;
  }, kWait)) << thumbRect.left - barRect.left;
  Picture(L"performance_page_changed");

  Apply();
  json state = MouseState();
  EXPECT_EQ("02082680808080800208268080808080", state["dpi"].get<std::string>());
  EXPECT_EQ(8, state["rate"].get<int>());
  EXPECT_EQ((std::vector<int>{20, 6, 10, 1}), SystemPointer());

  // The other two rates, and precision off again.
  ClickOnPage(kRateRects[1]);
  Apply();
  EXPECT_EQ(2, MouseState()["rate"].get<int>());
  ClickOnPage(kRateRects[2]);
  ClickOnPage(kPrecisionRect);
  Apply();
  state = MouseState();
  EXPECT_EQ(1, state["rate"].get<int>());
  EXPECT_EQ("02082680808080800208268080808080", state["dpi"].get<std::string>());
  EXPECT_EQ((std::vector<int>{20, 0, 0, 0}), SystemPointer());
}

TEST_F(SettingsPages, SwitchingProfilesRefreshesBothPages) {
  ProfileRecord second = DefaultProfileRecord(u"Second");
  second.dpiLevels = {250, 3000, 0};
  second.reportRate = 2;
  second.enhancePointerPrecision = 1;
  second.pointerSpeed = 4;
  second.customColour = 0x00402010;
  second.customColourInUse = 0;
  second.presetColour = 0x00F927;
  second.presetIndex = 5;
  second.lightingMode = 3;
  second.lightingBrightness = 8;
  second.lightingSpeed = 2;
  WriteProfileFile(DistVirtualDir(), 1, second);

  Open();
  ShowPerformance();
  ClickOnPage(POINT{260, 452 - kPageTop});  // profile button 2
  PointerAway();
  for (int i = 0; i < 8; ++i) {
    bool ticked = i == 0 || i == 7;
    EXPECT_TRUE((ticked ? Shows(perfPressed_, kDpiRects[i]) : PerfReleased(kDpiRects[i]))) << "DPI button " << i + 1;
  }
  EXPECT_TRUE(Shows(perfPressed_, kRateRects[1]));
  EXPECT_TRUE(PerfReleased(kRateRects[2]));
  EXPECT_TRUE(Shows(perfPressed_, kPrecisionRect));
  // Speed 4: (204 - 4 - 11) * (4 - 1) / 19 + 4 = 33 in the bar.
  HWND bar = FindControl(performance_, 512);
  HWND thumb = FindControl(bar, 512);
  RECT barRect{}, thumbRect{};
  GetWindowRect(bar, &barRect);
  GetWindowRect(thumb, &thumbRect);
  EXPECT_EQ(33, thumbRect.left - barRect.left);
  Picture(L"performance_page_second_profile");

  ShowLighting();
  PointerAway();
  EXPECT_EQ(L"16", EditText(kRedEdit));
  EXPECT_EQ(L"32", EditText(kGreenEdit));
  EXPECT_EQ(L"64", EditText(kBlueEdit));
  EXPECT_EQ(L"8", EditText(kBrightnessEdit));
  EXPECT_EQ(L"2", EditText(kSpeedEdit));
  EXPECT_TRUE(Shows(ledPressed_, SwatchRect(5)));
  EXPECT_TRUE(Shows(ledPressed_, kPresetSourceRect));
  EXPECT_TRUE(LedReleased(kCustomSourceRect));
  EXPECT_TRUE(Shows(ledPressed_, kModeRects[3]));
  EXPECT_TRUE(LedReleased(kModeRects[2]));
  Picture(L"lighting_page_second_profile");

  // Back to the first profile: its defaults again on both pages.
  ClickOnPage(POINT{150, 452 - kPageTop});
  EXPECT_TRUE(WaitUntil([&] { return EditText(kRedEdit) == L"255"; }, kWait));
  EXPECT_EQ(L"0", EditText(kBlueEdit));
  EXPECT_EQ(L"5", EditText(kBrightnessEdit));
  EXPECT_EQ(L"3", EditText(kSpeedEdit));
  PointerAway();
  EXPECT_TRUE(LedReleased(SwatchRect(5)));
  EXPECT_TRUE(Shows(ledPressed_, kCustomSourceRect));
  EXPECT_TRUE(Shows(ledPressed_, kModeRects[2]));
  ShowPerformance();
  PointerAway();
  EXPECT_TRUE(Shows(perfPressed_, kDpiRects[1]));
  EXPECT_TRUE(PerfReleased(kDpiRects[0]));
  EXPECT_TRUE(Shows(perfPressed_, kRateRects[2]));
  EXPECT_TRUE(PerfReleased(kPrecisionRect));
}

}  // namespace
}  // namespace t7
