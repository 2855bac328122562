// The shipped Capturo under Wine: what its pictures hold, pixel for pixel, over a known
// pattern; how it ends on a close request; where the file dialog comes back after "No"; that
// the clipboard stays as it was and the shutter sounds only when asked and after a picture.
//
// Pointer and key input is posted to the overlay and the save bar (client coordinates are
// screen coordinates on the full-screen overlay), which needs no X focus and no mapped window.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/capture/capture_pattern_session.h"

namespace {

using namespace t7::capture_test;

class SavedPicture : public testing::Test {
 protected:
  SavedPicture() : pattern_({200, 150, 900, 650}) {}
  void SetUp() override { ASSERT_TRUE(WaitUntil([&] { return pattern_.Painted(); }, 5000)); }
  PatternWindow pattern_;
};

TEST_F(SavedPicture, ARegionHoldsExactlyTheScreenInsideTheSelection) {
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t region"));
  HWND overlay = run.Overlay();
  ASSERT_NE(overlay, nullptr);
  // A wandering pointer first, so that cross lines were drawn all over the pattern.
  for (int i = 0; i < 40; ++i) PostPointer(overlay, {220 + i * 17, 170 + i * 11}, false);
  PostPointer(overlay, {300, 250}, true);
  for (int i = 0; i < 30; ++i) PostPointer(overlay, {310 + i * 13, 260 + i * 9}, false);
  PostPointer(overlay, {600, 450}, true);
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  // The window under the selection is slow to repaint once the overlay is gone.
  pattern_.BusyFor(600);
  ASSERT_TRUE(run.SaveAsPng(bar, L"region"));
  EXPECT_EQ(CompareWithPattern(run.folder() / L"region.png", {300, 250}, {300, 200}), "");
}

// After a long pointer path, with the magnifier jumping away and back, the overlay shows the
// frozen pattern with the two cross lines of the last position and nothing else: no line of
// an earlier position is left behind, and where the magnifier stood the pattern is back.
TEST_F(SavedPicture, TheOverlayShowsOnlyTheLastCrossLines) {
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t region"));
  HWND overlay = run.Overlay();
  ASSERT_NE(overlay, nullptr);
  HWND magnifier = run.Wait(L"CapturoZoom");
  ASSERT_NE(magnifier, nullptr);
  // The system's own pointer waits at the last position: the moves it reports itself (when
  // a window under it changes) then agree with the posted ones.
  const POINT last{500, 400};
  SetCursorPos(last.x, last.y);
  // Each move is painted before the next one comes, as when a hand moves the mouse.
  auto moveAndPaint = [&](POINT p) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(overlay, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y), SMTO_NORMAL, kWindowMs, &result))
      return false;
    return WaitUntil([&] { return GetUpdateRect(overlay, nullptr, FALSE) == FALSE; }, kWindowMs);
  };
  for (int i = 0; i < 80; ++i) ASSERT_TRUE(moveAndPaint({220 + (i * 37) % 660, 160 + (i * 23) % 480}));
  ASSERT_TRUE(moveAndPaint({100, 170}));  // near the magnifier: it jumps to the other corner
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(moveAndPaint({230 + (i * 53) % 640, 170 + (i * 31) % 460}));
  ASSERT_TRUE(moveAndPaint(last));
  ASSERT_TRUE(WaitUntil([&] { return ReadPlacement(magnifier).rect.left > 0; }, kWindowMs));
  auto expected = [&](int x, int y) { return x == last.x || y == last.y ? 0xFF0000u : PatternAt(x, y); };
  const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  std::string difference = "no picture of the screen";
  EXPECT_TRUE(WaitUntil([&] {
    if (!GrabScreen(run.folder(), L"screen.png")) return false;
    difference = ComparePicture(run.folder() / L"screen.png", screen, pattern_.rect(), {0, 0}, expected);
    return difference.empty();
  }, kWindowMs)) << difference;
  CopyFileW((run.folder() / L"screen.png").c_str(), JoinPath(ScreensDir(), L"capture_overlay_after_path.png").c_str(), FALSE);
  PostKey(overlay, VK_ESCAPE);
  EXPECT_TRUE(run.ExitsWithoutDialog());
}

TEST_F(SavedPicture, AWindowHoldsExactlyTheWindow) {
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t window"));
  HWND overlay = run.Overlay();
  ASSERT_NE(overlay, nullptr);
  PostPointer(overlay, {100, 100}, false);  // outside the pattern first
  PostPointer(overlay, {500, 400}, true);
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  pattern_.BusyFor(600);
  ASSERT_TRUE(run.SaveAsPng(bar, L"window"));
  EXPECT_EQ(CompareWithPattern(run.folder() / L"window.png", {200, 150}, {700, 500}), "");
}

// A click counts where it is, even when the last move the overlay saw was elsewhere (under
// Wine, and on a busy machine, a move can be delivered late or not at all before the click).
TEST_F(SavedPicture, AClickCountsWhereItIsNotWhereTheLastMoveWas) {
  auto clickWithoutMove = [](HWND overlay, POINT at) {
    PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(overlay, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  };
  struct Case {
    const wchar_t* arguments;
    std::vector<std::pair<POINT, POINT>> moveThenClick;
    POINT origin;
    SIZE size;
  } cases[] = {
      {L"-t region", {{{250, 200}, {300, 250}}, {{700, 600}, {600, 450}}}, {300, 250}, {300, 200}},
      {L"-t window", {{{100, 100}, {500, 400}}}, {200, 150}, {700, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.arguments);
    CaptureRun run;
    ASSERT_TRUE(run.Start(c.arguments));
    HWND overlay = run.Overlay();
    ASSERT_NE(overlay, nullptr);
    for (const auto& [move, click] : c.moveThenClick) {
      PostPointer(overlay, move, false);
      clickWithoutMove(overlay, click);
    }
    HWND bar = run.SaveBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(run.SaveAsPng(bar, L"clicked"));
    EXPECT_EQ(CompareWithPattern(run.folder() / L"clicked.png", c.origin, c.size), "");
  }
}

TEST_F(SavedPicture, TheDesktopHoldsTheFrozenScreen) {
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t desktop"));
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(run.SaveAsPng(bar, L"desktop"));
  // The whole screen; inside it, where the pattern was, the pattern.
  t7::win::GdiplusSession session;
  {
    Gdiplus::Bitmap whole((run.folder() / L"desktop.png").c_str());
    ASSERT_EQ(whole.GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(static_cast<int>(whole.GetWidth()), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(static_cast<int>(whole.GetHeight()), GetSystemMetrics(SM_CYSCREEN));
    std::unique_ptr<Gdiplus::Bitmap> inner(whole.Clone(200, 150, 700, 500, PixelFormat32bppARGB));
    ASSERT_TRUE(inner);
    CLSID png{};
    auto encoder = t7::win::FindImageEncoder(L"image/png");
    ASSERT_TRUE(encoder.has_value());
    png = encoder->clsid;
    ASSERT_EQ(inner->Save((run.folder() / L"inner.png").c_str(), &png, nullptr), Gdiplus::Ok);
  }
  EXPECT_EQ(CompareWithPattern(run.folder() / L"inner.png", {200, 150}, {700, 500}), "");
}

// A window nearly as tall as the screen gets the save bar inside its top edge: the picture is
// taken once the bar is gone, so the bar is not in it.
TEST(SavedPictureOfATallWindow, HoldsNothingOfTheSaveBar) {
  const int sh = GetSystemMetrics(SM_CYSCREEN);
  PatternWindow tall({200, 10, 900, sh - 10});
  ASSERT_TRUE(WaitUntil([&] { return tall.Painted(); }, 5000));
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t window"));
  HWND overlay = run.Overlay();
  ASSERT_NE(overlay, nullptr);
  PostPointer(overlay, {500, 400}, true);
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  RECT barRect;
  GetWindowRect(bar, &barRect);
  EXPECT_EQ(barRect.top, 12);  // inside the top edge
  ASSERT_TRUE(run.SaveAsPng(bar, L"tall"));
  EXPECT_EQ(CompareWithPattern(run.folder() / L"tall.png", {200, 10}, {700, sh - 20}), "");
}

TEST(CaptureClose, ACloseRequestIsACancelAndTheProgramEnds) {
  struct Case {
    const wchar_t* what;
    const wchar_t* arguments;
    bool toSaveBar;  // sent to the save bar of the desktop kind instead of the overlay
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  } cases[] = {
      {L"Alt+F4 on the region overlay", L"-t region", false, WM_SYSKEYDOWN, VK_F4, 0x20000001},
      {L"system close on the window overlay", L"-t window -p", false, WM_SYSCOMMAND, SC_CLOSE, 0},
      {L"close on the overlay while the save bar is up", L"-t desktop", false, WM_CLOSE, 0, 0},
      {L"Alt+F4 on the save bar", L"-t desktop -p", true, WM_SYSKEYDOWN, VK_F4, 0x20000001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what, c.what + wcslen(c.what)));
    CaptureRun run;
    ASSERT_TRUE(run.Start(c.arguments));
    HWND overlay = run.Overlay();
    ASSERT_NE(overlay, nullptr);
    HWND target = overlay;
    if (std::wstring(c.arguments).find(L"desktop") != std::wstring::npos) {
      HWND bar = run.SaveBar();
      ASSERT_NE(bar, nullptr);
      if (c.toSaveBar) target = bar;
    }
    PostMessageW(target, c.message, c.wParam, c.lParam);
    EXPECT_TRUE(run.ExitsWithoutDialog());
  }
}

// After "No" to replacing a file, the dialog comes back in the folder the user had gone to.
TEST(CaptureSaving, TheDialogComesBackInTheChosenFolder) {
  CaptureRun run;
  const std::wstring sub = run.folder() / L"sub";
  ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
  HANDLE older = CreateFileW((sub + L"\\shot.png").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(older, INVALID_HANDLE_VALUE);
  CloseHandle(older);
  ASSERT_TRUE(run.Start(L"-t desktop"));
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  PostKey(bar, VK_RETURN);
  HWND dialog = run.SaveDialog();
  ASSERT_NE(dialog, nullptr);
  CaptureRun::SaveAs(dialog, sub + L"\\shot", 1);
  HWND question = run.Wait(L"Warning");
  ASSERT_NE(question, nullptr);
  PostMessageW(question, WM_COMMAND, IDNO, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kWindowMs));
  dialog = run.SaveDialog();
  ASSERT_NE(dialog, nullptr);
  wchar_t typed[MAX_PATH] = {};
  SendMessageW(GetDlgItem(dialog, kFileNameEdit), WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(typed));
  EXPECT_STREQ(typed, L"shot");
  // A bare name goes into the folder the dialog shows.
  CaptureRun::SaveAs(dialog, L"again", 1);
  EXPECT_TRUE(WaitForFile(sub + L"\\again.png", kExitMs));
  EXPECT_TRUE(run.Exits());
  EXPECT_FALSE(FileExists(run.folder() / L"again.png"));
}

// Presses and releases a key through the system's input, as a keyboard does.
void PressKey(WORD vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = vk;
  in[0].ki.wScan = in[1].ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

// The overlay repaints while the save bar is up (something uncovered part of it): the bar
// keeps the keyboard, so Enter typed on the keyboard is still Save.
TEST(CaptureSaveBar, KeepsTheKeyboardWhileTheOverlayRepaints) {
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t desktop"));
  HWND overlay = run.Overlay();
  HWND bar = run.SaveBar();
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == bar; }, kWindowMs));
  InvalidateRect(overlay, nullptr, TRUE);
  ASSERT_TRUE(WaitUntil([&] { return GetUpdateRect(overlay, nullptr, FALSE) == FALSE; }, kWindowMs));
  EXPECT_EQ(GetForegroundWindow(), bar);
  PressKey(VK_RETURN);
  HWND dialog = run.SaveDialog();
  ASSERT_NE(dialog, nullptr);
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  EXPECT_TRUE(run.Exits());
}

// A topmost window of another program that comes over the overlay is put back under it at the
// next pointer move.
TEST(CaptureOverlay, StaysTopmostOverAWindowThatComesAboveIt) {
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t region"));
  HWND overlay = run.Overlay();
  ASSERT_NE(overlay, nullptr);
  HWND intruder = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"intruder", WS_POPUP,
                                  600, 500, 100, 80, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(intruder, nullptr);
  ShowWindow(intruder, SW_SHOWNOACTIVATE);
  auto isAbove = [](HWND upper, HWND lower) {
    for (HWND w = GetWindow(lower, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
      if (w == upper) return true;
    return false;
  };
  // The precondition, waited for as the result is: the overlay, still busy with its start on
  // a slow machine (its first paint, the pointer it moved), may put itself back on top
  // before the intruder is seen above it; the intruder then comes above again.
  ASSERT_TRUE(WaitUntil([&] {
    if (!IsWindowVisible(intruder) || !isAbove(intruder, overlay))
      SetWindowPos(intruder, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return IsWindowVisible(intruder) && isAbove(intruder, overlay);
  }, kWindowMs));
  DWORD_PTR result = 0;
  SendMessageTimeoutW(overlay, WM_MOUSEMOVE, 0, MAKELPARAM(400, 300), SMTO_NORMAL, kWindowMs, &result);
  EXPECT_TRUE(WaitUntil([&] { return isAbove(overlay, intruder); }, kWindowMs));
  DestroyWindow(intruder);
  PostKey(overlay, VK_ESCAPE);
  EXPECT_TRUE(run.ExitsWithoutDialog());
}

// Arrow keys at the screen's corner stop there: the anchor of a keyboard selection is the
// corner itself.
TEST(CaptureKeys, ArrowsStopAtTheEdgeOfTheScreen) {
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t region"));
  HWND overlay = run.Overlay();
  ASSERT_NE(overlay, nullptr);
  PostPointer(overlay, {2, 2}, false);
  for (int i = 0; i < 5; ++i) {
    PostKey(overlay, VK_LEFT);
    PostKey(overlay, VK_UP);
  }
  PostKey(overlay, VK_SPACE);  // the anchor: (0, 0)
  PostPointer(overlay, {50, 40}, false);
  PostKey(overlay, VK_SPACE);
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(run.SaveAsPng(bar, L"corner"));
  t7::win::GdiplusSession session;
  Gdiplus::Bitmap picture((run.folder() / L"corner.png").c_str());
  ASSERT_EQ(picture.GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(picture.GetWidth(), 50u);
  EXPECT_EQ(picture.GetHeight(), 40u);
}

// Capturo started through the host's shell with the multimedia library's trace written to a
// file, which shows every sound it is asked to play.
class TracedRun {
 public:
  bool Start(const std::string& arguments) {
    std::string capturo = UnixPath(JoinPath(DistDir(), L"Capturo.exe"));
    std::string log = UnixPath(folder_ / L"trace.log"), done = UnixPath(folder_ / L"done");
    if (capturo.empty() || log.empty()) return false;
    std::string script = "WINEDEBUG=trace+winmm wine '" + capturo + "' " + arguments + " 2> '" + log +
                         "'; touch '" + done + "'";
    return StartHostShell(script);
  }
  HWND Wait(const std::wstring& title) { return WaitForWindow(title, kWindowMs, true); }
  bool Ended() { return WaitForFile(folder_ / L"done", kExitMs); }
  // The trace holds a request to play the shutter sound, resource 4002 of the program.
  bool SoundRequested() const {
    return ReadTextFile(folder_ / L"trace.log").find("pszSound='00000FA2'") != std::string::npos;
  }

 private:
  Folder folder_;
};

TEST(CaptureSound, OnlyWithThePFlagAndOnlyOnceThereIsAPicture) {
  {
    SCOPED_TRACE("-p: after Save on the bar, before the file dialog");
    TracedRun run;
    ASSERT_TRUE(run.Start("-t desktop -p"));
    HWND bar = run.Wait(L"CapturoSaveBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(run.SoundRequested());
    PostKey(bar, VK_RETURN);
    HWND dialog = run.Wait(L"Save");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(run.SoundRequested());
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    ASSERT_TRUE(run.Ended());
  }
  {
    SCOPED_TRACE("without -p");
    TracedRun run;
    ASSERT_TRUE(run.Start("-t desktop"));
    HWND bar = run.Wait(L"CapturoSaveBar");
    ASSERT_NE(bar, nullptr);
    PostKey(bar, VK_RETURN);
    HWND dialog = run.Wait(L"Save");
    ASSERT_NE(dialog, nullptr);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    ASSERT_TRUE(run.Ended());
    EXPECT_FALSE(run.SoundRequested());
  }
  {
    SCOPED_TRACE("-p, the overlay cancelled");
    TracedRun run;
    ASSERT_TRUE(run.Start("-t region -p"));
    HWND overlay = run.Wait(L"CapturoOverlay");
    ASSERT_NE(overlay, nullptr);
    PostKey(overlay, VK_ESCAPE);
    ASSERT_TRUE(run.Ended());
    EXPECT_FALSE(run.SoundRequested());
  }
}

std::wstring ClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"(clipboard busy)";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = p;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

TEST(CaptureClipboard, TheCopyFlagLeavesTheClipboardAsItWas) {
  const std::wstring kept = L"kept by the capture test";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (kept.size() + 1) * sizeof(wchar_t));
  ASSERT_NE(data, nullptr);
  wcscpy(static_cast<wchar_t*>(GlobalLock(data)), kept.c_str());
  GlobalUnlock(data);
  ASSERT_NE(SetClipboardData(CF_UNICODETEXT, data), nullptr);
  CloseClipboard();
  const DWORD sequence = GetClipboardSequenceNumber();

  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t desktop -c"));
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(run.SaveAsPng(bar, L"copied"));
  EXPECT_EQ(ClipboardText(), kept);
  EXPECT_EQ(GetClipboardSequenceNumber(), sequence);
  UINT format = 0;
  std::vector<UINT> formats;
  if (OpenClipboard(nullptr)) {
    while ((format = EnumClipboardFormats(format)) != 0) formats.push_back(format);
    CloseClipboard();
  }
  for (UINT f : formats) EXPECT_NE(f, static_cast<UINT>(CF_BITMAP)) << "a picture was put on the clipboard";
}

}  // namespace
