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

#include "capture/draw_util_win.h"
#include "tests/harness/harness.h"
#include "win/gdiplus_win.h"

namespace {

using namespace t7::harness;
using t7::capture::TopDown32BitInfo;

constexpr DWORD kWindowMs = 20000;
constexpr DWORD kExitMs = 20000;
constexpr int kFileNameEdit = 1152;  // controls of Wine's file-save dialog
constexpr int kFileTypeCombo = 1136;

// The pattern behind the overlay, by screen position: no pixel of it is pure red, white or
// black, and neighbours differ, so a frame, a label or a shifted picture shows at once.
uint32_t PatternAt(int x, int y) {
  uint32_t r = ((x * 7 + y * 3) & 0x7F) + 40, g = ((x * 5) ^ y) & 0x7F, b = ((y * 11 + x) & 0x7F) + 60;
  return r << 16 | g << 8 | b;
}

// A borderless window that paints the pattern, on a thread of its own that keeps serving its
// messages (as any program under the overlay does), so it repaints whenever it is uncovered.
class PatternWindow {
 public:
  explicit PatternWindow(RECT rect) : rect_(rect) {
    thread_ = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return hwnd_ != nullptr; });
  }
  ~PatternWindow() {
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  HWND hwnd() const { return hwnd_; }
  const RECT& rect() const { return rect_; }
  bool Painted() const { return GetUpdateRect(hwnd_, nullptr, FALSE) == FALSE; }
  // Keeps its thread busy for a while, as a program that is slow to repaint.
  void BusyFor(DWORD ms) { PostMessageW(hwnd_, kBusy, ms, 0); }

 private:
  static constexpr UINT kBusy = WM_APP + 1;
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<PatternWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
      case kBusy:
        Sleep(static_cast<DWORD>(wp));
        return 0;
      case WM_ERASEBKGND:
        return TRUE;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (self) self->Paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
      }
      case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  void Paint(HDC dc) {
    const int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
    BITMAPINFO info = TopDown32BitInfo(w, h);
    SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, pixels_.data(), &info, DIB_RGB_COLORS);
  }
  void Run() {
    const int w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
    pixels_.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels_[y * w + x] = PatternAt(rect_.left + x, rect_.top + y);
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CapturePattern";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"pattern", WS_POPUP, rect_.left,
                                rect_.top, w, h, nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      hwnd_ = hwnd;
    }
    ready_.notify_all();
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }

  RECT rect_;
  std::vector<uint32_t> pixels_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::atomic<HWND> hwnd_{nullptr};
};

// A private folder for one run's files.
class Folder {
 public:
  Folder() {
    static int serial = 0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"capture-review-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++serial);
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~Folder() { Remove(path_); }
  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }
  const std::wstring& path() const { return path_; }

 private:
  static void Remove(const std::wstring& dir) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        std::wstring path = dir + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) Remove(path);
        else DeleteFileW(path.c_str());
      } while (FindNextFileW(h, &found));
      FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
  }
  std::wstring path_;
};

void PostKey(HWND window, WORD vk) {
  PostMessageW(window, WM_KEYDOWN, vk, 1);
  PostMessageW(window, WM_KEYUP, vk, 0xC0000001);
}

void PostPointer(HWND overlay, POINT at, bool click) {
  PostMessageW(overlay, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  if (click) {
    PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(overlay, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }
}

class CaptureRun {
 public:
  bool Start(const std::wstring& arguments) {
    return process_.Start(JoinPath(DistDir(), L"Capturo.exe"), arguments, folder_.path());
  }
  DWORD Pid() const { return process_.Id(); }
  HWND Wait(const std::wstring& title) { return WaitForWindow(title, kWindowMs, true, Pid()); }
  HWND Overlay() { return Wait(L"CapturoOverlay"); }
  HWND SaveBar() { return Wait(L"CapturoSaveBar"); }
  HWND SaveDialog() { return Wait(L"Save"); }
  bool Exits() { return process_.WaitForExit(kExitMs).has_value(); }
  // Ends within the time without ever showing a file dialog.
  bool ExitsWithoutDialog() {
    bool dialogSeen = false;
    bool ended = WaitUntil([&] {
      if (FindTopLevel(L"Save", true, Pid())) dialogSeen = true;
      return !process_.Running();
    }, kExitMs);
    return ended && !dialogSeen;
  }
  const Folder& folder() const { return folder_; }

  // Types `path` into the dialog's name field, picks the filter and presses Save.
  static void SaveAs(HWND dialog, const std::wstring& path, int filterIndex) {
    HWND edit = GetDlgItem(dialog, kFileNameEdit);
    HWND combo = GetDlgItem(dialog, kFileTypeCombo);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(combo, nullptr);
    SendMessageW(combo, CB_SETCURSEL, filterIndex - 1, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  }

  // Save on the bar, then the file dialog with `name` as PNG; true once the file is written
  // and the program has ended.
  bool SaveAsPng(HWND bar, const std::wstring& name) {
    PostKey(bar, VK_RETURN);
    HWND dialog = SaveDialog();
    if (!dialog) return false;
    SaveAs(dialog, folder_ / name, 1);
    return WaitForFile(folder_ / (name + L".png"), kExitMs) && Exits();
  }

 private:
  Folder folder_;
  Process process_;
};

// The Unix path of a file of the prefix, as the host's tools see it.
std::string UnixPath(const std::wstring& path) {
  using ToUnix = char*(CDECL*)(const wchar_t*);
  static auto toUnix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return "";
  char* unix = toUnix(path.c_str());
  if (!unix) return "";
  std::string result = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

std::string ReadTextFile(const std::wstring& path) {
  std::string text;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  return text;
}

// Runs a command of the host through its shell, without waiting.
bool StartHostShell(const std::string& script) {
  std::wstring line = L"Z:\\bin\\sh -c \"" + std::wstring(script.begin(), script.end()) + L"\"";
  std::vector<wchar_t> buffer(line.begin(), line.end());
  buffer.push_back(0);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

// Compares `area` of the picture file (picture coordinates) with what `expected` gives for the
// screen position of each pixel (picture position + origin); "" when all are as expected.
std::string ComparePicture(const std::wstring& file, SIZE expectedSize, RECT area, POINT origin,
                           const std::function<uint32_t(int, int)>& expected) {
  t7::win::GdiplusSession session;
  Gdiplus::Bitmap picture(file.c_str());
  if (picture.GetLastStatus() != Gdiplus::Ok) return "the picture cannot be read";
  const int w = static_cast<int>(picture.GetWidth()), h = static_cast<int>(picture.GetHeight());
  if (w != expectedSize.cx || h != expectedSize.cy)
    return "size " + std::to_string(w) + "x" + std::to_string(h);
  Gdiplus::Rect all(0, 0, w, h);
  Gdiplus::BitmapData data{};
  if (picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
    return "the pixels cannot be read";
  size_t wrong = 0;
  std::string first;
  for (int y = area.top; y < area.bottom; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) + y * data.Stride);
    for (int x = area.left; x < area.right; ++x) {
      uint32_t got = row[x] & 0xFFFFFF, want = expected(origin.x + x, origin.y + y);
      if (got == want) continue;
      if (wrong++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "at (%d, %d): %06x instead of %06x", x, y, got, want);
        first = text;
      }
    }
  }
  picture.UnlockBits(&data);
  if (wrong == 0) return "";
  return std::to_string(wrong) + " pixels differ, the first " + first;
}

// The whole picture is the pattern as the screen showed it at `origin`.
std::string CompareWithPattern(const std::wstring& file, POINT origin, SIZE expectedSize) {
  return ComparePicture(file, expectedSize, {0, 0, expectedSize.cx, expectedSize.cy}, origin, PatternAt);
}

// What the X server shows, as a PNG file (the screen as every process has painted it).
bool GrabScreen(const Folder& folder, const std::wstring& name) {
  static int serial = 0;
  std::wstring done = L"grabbed-" + std::to_wstring(++serial);
  DeleteFileW((folder / name).c_str());
  return StartHostShell("import -window root '" + UnixPath(folder / name) + "'; touch '" +
                        UnixPath(folder / done) + "'") &&
         WaitForFile(folder / done, 20000);
}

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
