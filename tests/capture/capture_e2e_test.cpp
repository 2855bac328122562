// The shipped Capturo under Wine, driven as a user would: the overlay of each kind, the save
// bar, the file-save dialog, and the pictures it writes, decoded by the host's ImageMagick.
//
// Input: the pointer is moved and clicked on the X server (xdotool), as a user's mouse would,
// so Wine learns of each move and click in the order they happened. Moved from this process
// with SetCursorPos instead, the X server's own motion events for those moves reach Capturo
// late and put Wine's pointer back where it had been, and a click then lands there. A window
// takes the pointer only once it is mapped on the X server (AimUntilRed and WaitForXWindow
// wait for it). Keys reach neither the overlay nor the save bar, popups that Wine keeps out
// of the X focus, whether sent with SendInput from this process or as X key events, so they
// are posted to the window that would have the focus.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "tests/capture/capture_pattern_session.h"
#include "tests/harness/harness.h"

namespace {

using namespace t7::harness;

using t7::capture_test::kExitMs;
using t7::capture_test::kFileNameEdit;
using t7::capture_test::kWindowMs;
using t7::capture_test::PostKey;

std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

// A private folder, and the Unix paths under which the host's tools see its files.
using TempFolder = t7::capture_test::Folder;

const TempFolder& Scratch() {
  static TempFolder scratch;
  return scratch;
}

struct Picture {
  std::string format;
  int width = 0, height = 0;
};

std::optional<Picture> Identify(const TempFolder& folder, const std::wstring& name) {
  auto out = RunHost("identify -format '%m %w %h\\n' " + folder.Unix(name) + "[0]");
  Picture p;
  char format[16] = {};
  if (!out || std::sscanf(out->c_str(), "%15s %d %d", format, &p.width, &p.height) != 3)
    return std::nullopt;
  p.format = format;
  return p;
}

// Mean colour of an area of the picture, as 0..255 per channel.
std::optional<COLORREF> MeanColour(const TempFolder& folder, const std::wstring& name, RECT area) {
  char geometry[64];
  std::snprintf(geometry, sizeof geometry, "%ldx%ld+%ld+%ld", area.right - area.left,
                area.bottom - area.top, area.left, area.top);
  auto out = RunHost("convert " + folder.Unix(name) + "[0] -crop " + geometry +
                                 " -resize 1x1! -format '%[fx:int(255*r)] %[fx:int(255*g)] "
                                 "%[fx:int(255*b)]' info:");
  int r, g, b;
  if (!out || std::sscanf(out->c_str(), "%d %d %d", &r, &g, &b) != 3) return std::nullopt;
  return RGB(r, g, b);
}

// The X server's own picture of the screen, which shows what every process has painted.
bool GrabScreen(const std::wstring& name) {
  auto out = RunHost("import -window root " + Scratch().Unix(name));
  return out.has_value() && out->empty();
}

// Keeps a picture of the screen among the run's screenshots.
void KeepScreen(const std::wstring& name) {
  std::wstring file = name + L".png";
  if (GrabScreen(file))
    CopyFileW(Scratch().Win(file).c_str(), JoinPath(ScreensDir(), file).c_str(), FALSE);
  DeleteFileW(Scratch().Win(file).c_str());
}

// Waits until the screen shows `colour` (within `tolerance`) over `area`.
bool WaitForScreenColour(RECT area, COLORREF colour, int tolerance, DWORD timeoutMs) {
  const TempFolder& folder = Scratch();
  auto within = [&](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
  return WaitUntil([&] {
    if (!GrabScreen(L"screen.png")) return false;
    auto mean = MeanColour(folder, L"screen.png", area);
    DeleteFileW(folder.Win(L"screen.png").c_str());
    return mean && within(GetRValue(*mean), GetRValue(colour)) &&
           within(GetGValue(*mean), GetGValue(colour)) && within(GetBValue(*mean), GetBValue(colour));
  }, timeoutMs);
}

// The window is mapped on the X server, where the pointer can reach it.
bool WaitForXWindow(const std::string& title, DWORD timeoutMs = 15000) {
  return WaitUntil([&] {
    auto out = RunHost("xdotool search --onlyvisible --name '^" + title + "$'");
    return out && !out->empty() && (*out)[0] >= '0' && (*out)[0] <= '9';
  }, timeoutMs);
}

// Mostly red: a red line or frame lies in the area (the frozen screen around it is dark).
bool ScreenShowsRed(RECT area) {
  if (!GrabScreen(L"screen.png")) return false;
  auto mean = MeanColour(Scratch(), L"screen.png", area);
  DeleteFileW(Scratch().Win(L"screen.png").c_str());
  return mean && GetRValue(*mean) >= 60 && GetGValue(*mean) <= 40 && GetBValue(*mean) <= 40;
}

// The X server's pointer, moved (and clicked) as a mouse would; returns once xdotool is done.
void MoveTo(POINT screen) {
  RunHost("xdotool mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y));
}

void ClickAt(POINT screen, bool right = false) {
  RunHost("xdotool mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y) +
          " click " + (right ? "3" : "1"));
}

// Wine shows a window on the X server a little after it is visible to the program, and the
// pointer reaches it only then: keeps nudging the pointer around `at` until the overlay's
// answer (its cross lines or frame) shows in `area`, then leaves the pointer on `at`.
bool AimUntilRed(POINT at, RECT area, DWORD timeoutMs = 15000) {
  int nudge = 0;
  bool shown = WaitUntil([&] {
    nudge ^= 1;
    MoveTo({at.x + nudge, at.y + nudge});
    return ScreenShowsRed(area);
  }, timeoutMs);
  MoveTo(at);
  return shown;
}

void ExpectColourNear(COLORREF actual, COLORREF expected, int tolerance, const char* what) {
  EXPECT_NEAR(GetRValue(actual), GetRValue(expected), tolerance) << what;
  EXPECT_NEAR(GetGValue(actual), GetGValue(expected), tolerance) << what;
  EXPECT_NEAR(GetBValue(actual), GetBValue(expected), tolerance) << what;
}

std::wstring ControlText(HWND control) {
  wchar_t text[1024] = {};
  SendMessageTimeoutW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      5000, nullptr);
  return text;
}

struct FindText {
  const wchar_t* part;
  bool found;
};
BOOL CALLBACK HasText(HWND child, LPARAM param) {
  auto* req = reinterpret_cast<FindText*>(param);
  if (ControlText(child).find(req->part) != std::wstring::npos) req->found = true;
  return !req->found;
}
bool WindowShowsText(HWND window, const wchar_t* part) {
  FindText req{part, false};
  EnumChildWindows(window, HasText, reinterpret_cast<LPARAM>(&req));
  return req.found;
}

// Solid popups of known colours, painted before the capture starts.
class ColourPatch {
 public:
  ColourPatch(RECT rect, COLORREF colour) : brush_(CreateSolidBrush(colour)) {
    static int serial = 0;
    std::wstring cls = L"CapturePatch" + std::to_wstring(++serial);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = brush_;
    wc.lpszClassName = cls.c_str();
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, cls.c_str(), L"patch", WS_POPUP | WS_VISIBLE,
                            rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                            nullptr, nullptr, wc.hInstance, nullptr);
    UpdateWindow(hwnd_);
  }
  bool Painted() const { return GetUpdateRect(hwnd_, nullptr, FALSE) == FALSE; }
  ~ColourPatch() {
    DestroyWindow(hwnd_);
    DeleteObject(brush_);
  }
  HWND hwnd() const { return hwnd_; }

 private:
  HBRUSH brush_;
  HWND hwnd_;
};

using t7::capture_test::CaptureRun;

// Presses the save bar's Save button with the pointer.
void ClickSave(HWND bar) {
  ASSERT_TRUE(WaitForXWindow("CapturoSaveBar"));
  RECT r;
  GetWindowRect(bar, &r);
  ClickAt({r.left + 38, r.top + 15});
}

void ClickCancel(HWND bar) {
  ASSERT_TRUE(WaitForXWindow("CapturoSaveBar"));
  RECT r;
  GetWindowRect(bar, &r);
  ClickAt({r.left + 118, r.top + 15});
}

// The title of a shown top-level window of the process, or empty when it shows none.
struct ShownWindow {
  DWORD processId;
  std::wstring title;
  bool found;
};
BOOL CALLBACK FindShown(HWND window, LPARAM param) {
  auto* req = reinterpret_cast<ShownWindow*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != req->processId || !IsWindowVisible(window)) return TRUE;
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  req->title = title;
  req->found = true;
  return FALSE;
}

TEST(CaptureCommandLine, EndsAtOnceWithoutAWindow) {
  constexpr DWORD kAtOnceMs = 5000;  // a start of the program under Wine, with room to spare
  for (const wchar_t* arguments : {L"", L"-t screen -p", L"-t REGION"}) {
    CaptureRun run;
    ASSERT_TRUE(run.Start(arguments));
    ShownWindow shown{run.Pid(), L"", false};
    bool ended = WaitUntil([&] {
      if (!shown.found) EnumWindows(FindShown, reinterpret_cast<LPARAM>(&shown));
      return !run.process().Running();
    }, kAtOnceMs);
    EXPECT_TRUE(ended) << Narrow(arguments);
    EXPECT_FALSE(shown.found) << Narrow(arguments) << ": " << Narrow(shown.title);
    EXPECT_EQ(run.folder().FileCount(), 0);
  }
}

TEST(DesktopCapture, EachFormatDecodesWithTheScreenSizeAndItsContent) {
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  const RECT greenArea{100, 120, 300, 220}, blueArea{sw - 300, sh - 200, sw - 100, sh - 100};
  ColourPatch green(greenArea, RGB(0, 200, 0));
  ColourPatch blue(blueArea, RGB(0, 0, 220));
  ASSERT_TRUE(WaitUntil([&] { return green.Painted() && blue.Painted(); }, 5000));

  struct Case {
    int filter;
    const wchar_t* typed;
    const wchar_t* written;
    const char* format;
    int tolerance;
  } cases[] = {
      {1, L"shot", L"shot.png", "PNG", 2},
      {2, L"shot", L"shot.jpg", "JPEG", 24},
      {3, L"shot", L"shot.bmp", "BMP3", 2},
      {4, L"shot", L"shot.gif", "GIF", 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    CaptureRun run;
    ASSERT_TRUE(run.Start(L"-t desktop -p"));
    HWND bar = run.SaveBar();
    ASSERT_NE(bar, nullptr);
    RECT barRect;
    GetWindowRect(bar, &barRect);
    EXPECT_EQ(barRect.left, (sw - 148) / 2);
    EXPECT_EQ(barRect.top, 2);
    EXPECT_EQ(barRect.right - barRect.left, 154);
    EXPECT_EQ(barRect.bottom - barRect.top, 29);
    EXPECT_TRUE(ReadPlacement(bar).toolWindow());
    EXPECT_FALSE(ReadPlacement(bar).appWindow());
    if (c.filter == 1) KeepScreen(L"capture_desktop_overlay");
    PostKey(bar, VK_RETURN);
    HWND dialog = run.SaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(std::regex_match(Narrow(ControlText(GetDlgItem(dialog, kFileNameEdit))),
                                 std::regex("Image[0-9]{12}")));
    run.SaveAs(dialog, run.folder().Win(c.typed), c.filter);
    ASSERT_TRUE(WaitForFile(run.folder().Win(c.written), kExitMs));
    ASSERT_TRUE(run.Exits());
    EXPECT_EQ(run.folder().FileCount(), 1);
    auto picture = Identify(run.folder(), c.written);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->format, c.format);
    EXPECT_EQ(picture->width, sw);
    EXPECT_EQ(picture->height, sh);
    // The frozen screen, taken before the overlay showed: the two patches where they were.
    auto inGreen = MeanColour(run.folder(), c.written, {120, 140, 280, 200});
    auto inBlue = MeanColour(run.folder(), c.written, {sw - 280, sh - 180, sw - 120, sh - 120});
    ASSERT_TRUE(inGreen && inBlue);
    ExpectColourNear(*inGreen, RGB(0, 200, 0), c.tolerance, "green patch");
    ExpectColourNear(*inBlue, RGB(0, 0, 220), c.tolerance, "blue patch");
  }
}

TEST(RegionCapture, TwoClicksGiveAPictureOfTheSelectionsSize) {
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t region"));
  HWND overlay = run.Overlay();
  ASSERT_NE(overlay, nullptr);
  HWND magnifier = run.Wait(L"CapturoZoom");
  ASSERT_NE(magnifier, nullptr);
  // The main window carries the message loop and is never shown.
  EXPECT_NE(FindTopLevel(L"Capturo", false, run.Pid()), nullptr);
  EXPECT_EQ(FindTopLevel(L"Capturo", true, run.Pid()), nullptr);
  ASSERT_TRUE(AimUntilRed({300, 300}, {299, 400, 302, 500}));  // the vertical cross line
  ClickAt({200, 150});  // first click: the anchor
  // The pointer comes near the magnifier in the top-left corner: it jumps away.
  MoveTo({60, 60});
  EXPECT_TRUE(WaitUntil([&] { return ReadPlacement(magnifier).rect.left > 0; }, 5000));
  ClickAt({299, 199});  // second click: (200, 150)-(299, 199)
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  RECT barRect;
  GetWindowRect(bar, &barRect);
  EXPECT_EQ(barRect.left, 200);  // below the selection
  EXPECT_EQ(barRect.top, 201);
  // The red one-pixel frame of the region, along its left edge.
  EXPECT_TRUE(WaitForScreenColour({200, 160, 201, 190}, RGB(255, 0, 0), 8, 10000));
  KeepScreen(L"capture_region_save_bar");
  ClickSave(bar);
  HWND dialog = run.SaveDialog();
  ASSERT_NE(dialog, nullptr);
  run.SaveAs(dialog, run.folder().Win(L"region"), 1);
  ASSERT_TRUE(WaitForFile(run.folder().Win(L"region.png"), kExitMs));
  ASSERT_TRUE(run.Exits());
  auto picture = Identify(run.folder(), L"region.png");
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 99);
  EXPECT_EQ(picture->height, 49);
}

TEST(RegionCapture, AnchorNearTheCornerGives99By49) {
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t region -c"));
  ASSERT_NE(run.Overlay(), nullptr);
  // (10, 10) lies under the magnifier: the pointer passes through it to the overlay.
  ASSERT_TRUE(AimUntilRed({109, 59}, {108, 300, 111, 400}));
  ClickAt({10, 10});
  ClickAt({109, 59});
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  ClickSave(bar);
  HWND dialog = run.SaveDialog();
  ASSERT_NE(dialog, nullptr);
  run.SaveAs(dialog, run.folder().Win(L"corner"), 3);
  ASSERT_TRUE(WaitForFile(run.folder().Win(L"corner.bmp"), kExitMs));
  ASSERT_TRUE(run.Exits());
  auto picture = Identify(run.folder(), L"corner.bmp");
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->format, "BMP3");
  EXPECT_EQ(picture->width, 99);
  EXPECT_EQ(picture->height, 49);
}

TEST(RegionCapture, KeyboardOnlySelection) {
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t region"));
  HWND overlay = run.Overlay();
  ASSERT_NE(overlay, nullptr);
  PostKey(overlay, VK_RETURN);  // does nothing
  PostKey(overlay, VK_SPACE);   // anchor at the last pointer position
  for (int i = 0; i < 40; ++i) PostKey(overlay, VK_RIGHT);
  for (int i = 0; i < 25; ++i) PostKey(overlay, VK_DOWN);
  PostKey(overlay, VK_LEFT);
  PostKey(overlay, VK_UP);
  PostKey(overlay, VK_SPACE);
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  PostKey(bar, VK_RETURN);
  HWND dialog = run.SaveDialog();
  ASSERT_NE(dialog, nullptr);
  run.SaveAs(dialog, run.folder().Win(L"keys"), 2);
  ASSERT_TRUE(WaitForFile(run.folder().Win(L"keys.jpg"), kExitMs));
  ASSERT_TRUE(run.Exits());
  auto picture = Identify(run.folder(), L"keys.jpg");
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->format, "JPEG");
  EXPECT_EQ(picture->width, 39);
  EXPECT_EQ(picture->height, 24);
}

// A dialog of the test with one push button, for the window kind to pick.
class ButtonDialog {
 public:
  ButtonDialog() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"CaptureButtonDialog";
    RegisterClassW(&wc);
    dialog_ = CreateWindowExW(0, wc.lpszClassName, L"Capture target", WS_POPUP | WS_BORDER | WS_VISIBLE,
                              400, 300, 360, 240, nullptr, nullptr, wc.hInstance, nullptr);
    button_ = CreateWindowExW(0, L"BUTTON", L"Target", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 60,
                              70, 123, 37, dialog_, nullptr, wc.hInstance, nullptr);
    UpdateWindow(dialog_);
  }
  bool Painted() const {
    return GetUpdateRect(dialog_, nullptr, FALSE) == FALSE && GetUpdateRect(button_, nullptr, FALSE) == FALSE;
  }
  ~ButtonDialog() { DestroyWindow(dialog_); }
  RECT ButtonRect() const {
    RECT r;
    GetWindowRect(button_, &r);
    return r;
  }
  RECT DialogRect() const {
    RECT r;
    GetWindowRect(dialog_, &r);
    return r;
  }

 private:
  HWND dialog_ = nullptr, button_ = nullptr;
};

TEST(WindowCapture, FramesThePushButtonAndSavesExactlyItsSize) {
  ButtonDialog target;
  ASSERT_TRUE(WaitUntil([&] { return target.Painted(); }, 5000));
  RECT button = target.ButtonRect();
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t window -p"));
  ASSERT_NE(run.Overlay(), nullptr);
  // The red three-pixel frame inside the button's rectangle.
  RECT leftEdge{button.left, button.top + 8, button.left + 3, button.bottom - 8};
  POINT middle{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  ASSERT_TRUE(AimUntilRed(middle, leftEdge));
  ClickAt(middle);
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  RECT barRect;
  GetWindowRect(bar, &barRect);
  EXPECT_EQ(barRect.left, button.left);
  EXPECT_EQ(barRect.top, button.bottom + 2);
  EXPECT_TRUE(WaitForScreenColour(leftEdge, RGB(255, 0, 0), 8, 10000));
  KeepScreen(L"capture_window_button");
  ClickSave(bar);
  HWND dialog = run.SaveDialog();
  ASSERT_NE(dialog, nullptr);
  run.SaveAs(dialog, run.folder().Win(L"button"), 4);
  ASSERT_TRUE(WaitForFile(run.folder().Win(L"button.gif"), kExitMs));
  ASSERT_TRUE(run.Exits());
  auto picture = Identify(run.folder(), L"button.gif");
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, button.right - button.left);
  EXPECT_EQ(picture->height, button.bottom - button.top);
}

TEST(CaptureCancel, EscRightClickAndCancelSaveNothing) {
  {
    SCOPED_TRACE("Esc in the overlay");
    CaptureRun run;
    ASSERT_TRUE(run.Start(L"-t region -p"));
    HWND overlay = run.Overlay();
    ASSERT_NE(overlay, nullptr);
    PostKey(overlay, VK_ESCAPE);
    EXPECT_TRUE(run.ExitsWithoutDialog());
    EXPECT_EQ(run.folder().FileCount(), 0);
  }
  {
    SCOPED_TRACE("right click in the overlay");
    CaptureRun run;
    ASSERT_TRUE(run.Start(L"-t region"));
    ASSERT_NE(run.Overlay(), nullptr);
    ASSERT_TRUE(AimUntilRed({500, 500}, {499, 600, 502, 700}));
    ClickAt({500, 500}, true);
    EXPECT_TRUE(run.ExitsWithoutDialog());
    EXPECT_EQ(run.folder().FileCount(), 0);
  }
  {
    SCOPED_TRACE("Cancel on the save bar");
    CaptureRun run;
    ASSERT_TRUE(run.Start(L"-t desktop"));
    HWND bar = run.SaveBar();
    ASSERT_NE(bar, nullptr);
    ClickCancel(bar);
    EXPECT_TRUE(run.ExitsWithoutDialog());
    EXPECT_EQ(run.folder().FileCount(), 0);
  }
  {
    SCOPED_TRACE("cancelled file dialog");
    CaptureRun run;
    ASSERT_TRUE(run.Start(L"-t desktop"));
    HWND bar = run.SaveBar();
    ASSERT_NE(bar, nullptr);
    PostKey(bar, VK_RETURN);
    HWND dialog = run.SaveDialog();
    ASSERT_NE(dialog, nullptr);
    run.CancelDialog(dialog);
    EXPECT_TRUE(run.Exits());
    EXPECT_EQ(run.folder().FileCount(), 0);
  }
}

TEST(CaptureCancel, EmptySelectionShowsNoFileDialog) {
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t region"));
  ASSERT_NE(run.Overlay(), nullptr);
  ASSERT_TRUE(AimUntilRed({500, 400}, {499, 500, 502, 600}));
  ClickAt({500, 400});
  ClickAt({500, 400});
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  ClickSave(bar);
  EXPECT_TRUE(run.ExitsWithoutDialog());
  EXPECT_EQ(run.folder().FileCount(), 0);
}

// The extension is added after the dialog asked about the name as typed, so an existing file
// of the final name gets its own question.
TEST(CaptureSaving, AsksBeforeReplacingAFileTheDialogDidNotAskAbout) {
  CaptureRun run;
  {
    std::ofstream old(run.folder().Unix(L"shot.png").c_str(), std::ios::binary);
    old << "older picture";
  }
  auto oldBytes = [&] {
    std::ifstream in(run.folder().Unix(L"shot.png").c_str(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
  ASSERT_TRUE(run.Start(L"-t desktop"));
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  PostKey(bar, VK_RETURN);
  HWND dialog = run.SaveDialog();
  ASSERT_NE(dialog, nullptr);
  run.SaveAs(dialog, run.folder().Win(L"shot"), 1);
  HWND question = run.Wait(L"Warning");
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(WindowShowsText(question, L"shot.png already exists"));
  PostMessageW(question, WM_COMMAND, IDNO, 0);
  // No: the file stays and the dialog comes back with the typed name.
  dialog = run.SaveDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ControlText(GetDlgItem(dialog, kFileNameEdit)), L"shot");
  EXPECT_EQ(oldBytes(), "older picture");
  run.SaveAs(dialog, run.folder().Win(L"shot"), 1);
  question = run.Wait(L"Warning");
  ASSERT_NE(question, nullptr);
  PostMessageW(question, WM_COMMAND, IDYES, 0);
  ASSERT_TRUE(run.Exits());
  auto picture = Identify(run.folder(), L"shot.png");
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 1280);  // the test display's width
}

TEST(CaptureSaving, AFailedWriteIsToldInAMessageBox) {
  CaptureRun run;
  ASSERT_TRUE(CreateDirectoryW(run.folder().Win(L"taken.png").c_str(), nullptr));
  ASSERT_TRUE(run.Start(L"-t desktop"));
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  PostKey(bar, VK_RETURN);
  HWND dialog = run.SaveDialog();
  ASSERT_NE(dialog, nullptr);
  run.SaveAs(dialog, run.folder().Win(L"taken"), 1);
  HWND question = run.Wait(L"Warning");
  ASSERT_NE(question, nullptr);
  PostMessageW(question, WM_COMMAND, IDYES, 0);
  HWND failure = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    failure = FindTopLevel(L"Warning", true, run.Pid());
    return failure && WindowShowsText(failure, L"could not be saved");
  }, kWindowMs));
  EXPECT_TRUE(WindowShowsText(failure, L"taken.png"));
  PostMessageW(failure, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(run.Exits());
}

}  // namespace
