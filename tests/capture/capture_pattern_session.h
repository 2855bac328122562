// What the end-to-end tests of Capturo share: a known pattern painted behind the overlay by
// a window that keeps serving its messages, a private folder, one run of the shipped program
// driven by posted input, and the comparison of a written picture with the pattern.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "capture/draw_util_win.h"
#include "tests/harness/harness.h"
#include "win/gdiplus_win.h"

namespace t7::capture_test {

using harness::StartHostShell;
using harness::UnixPath;

using namespace t7::harness;
using t7::capture::TopDown32BitInfo;

inline constexpr DWORD kWindowMs = 20000;
inline constexpr DWORD kExitMs = 20000;
inline constexpr int kFileNameEdit = 1152;  // controls of Wine's file-save dialog
inline constexpr int kFileTypeCombo = 1136;

// The pattern behind the overlay, by screen position: no pixel of it is pure red, white or
// black, and neighbours differ, so a frame, a label or a shifted picture shows at once.
inline uint32_t PatternAt(int x, int y) {
  uint32_t r = ((x * 7 + y * 3) & 0x7F) + 40, g = ((x * 5) ^ y) & 0x7F, b = ((y * 11 + x) & 0x7F) + 60;
  return r << 16 | g << 8 | b;
}

// A borderless window that paints the pattern, on a thread of its own that keeps serving its
// messages (as any program under the overlay does), so it repaints whenever it is uncovered.
// The thread is the system's own: under Wine and load, joining a std::thread of this window
// once threw "No such process" after the window had closed.
class PatternWindow {
 public:
  explicit PatternWindow(RECT rect) : rect_(rect) {
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, &ThreadMain, this, 0, nullptr);
    if (thread_ != nullptr && ready_ != nullptr) WaitForSingleObject(ready_, 20000);
  }
  ~PatternWindow() {
    if (hwnd_ != nullptr) PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    if (thread_ != nullptr) {
      WaitForSingleObject(thread_, 20000);
      CloseHandle(thread_);
    }
    if (ready_ != nullptr) CloseHandle(ready_);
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
    hwnd_ = hwnd;
    SetEvent(ready_);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }

  static DWORD WINAPI ThreadMain(LPVOID self) {
    static_cast<PatternWindow*>(self)->Run();
    return 0;
  }

  RECT rect_;
  std::vector<uint32_t> pixels_;
  HANDLE thread_ = nullptr;
  HANDLE ready_ = nullptr;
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
  std::wstring Win(const std::wstring& name) const { return *this / name; }
  // The Unix path under which the host's tools see the file `name` of the folder.
  std::string Unix(const std::wstring& name) const;
  const std::wstring& path() const { return path_; }
  int FileCount() const {
    int n = 0;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((path_ + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return 0;
    do {
      std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") ++n;
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return n;
  }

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

inline void PostKey(HWND window, WORD vk) {
  PostMessageW(window, WM_KEYDOWN, vk, 1);
  PostMessageW(window, WM_KEYUP, vk, 0xC0000001);
}

inline void PostPointer(HWND overlay, POINT at, bool click) {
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
  HWND Wait(const std::wstring& title, DWORD ms = kWindowMs) {
    return WaitForWindow(title, ms, true, Pid());
  }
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
  Process& process() { return process_; }

  void CancelDialog(HWND dialog) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  }

  // Types `path` into the dialog's name field, picks the filter and presses Save.
  static void SaveAs(HWND dialog, const std::wstring& path, int filterIndex) {
    HWND edit = GetDlgItem(dialog, kFileNameEdit);
    HWND combo = GetDlgItem(dialog, kFileTypeCombo);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(combo, nullptr);
    // Bounded: a dialog that stopped answering fails the test instead of holding the run.
    auto send = [](HWND to, UINT message, WPARAM wp, LPARAM lp) {
      DWORD_PTR result = 0;
      EXPECT_NE(SendMessageTimeoutW(to, message, wp, lp, SMTO_ABORTIFHUNG, 5000, &result), 0);
    };
    send(combo, CB_SETCURSEL, filterIndex - 1, 0);
    send(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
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

inline std::string Folder::Unix(const std::wstring& name) const { return UnixPath(*this / name); }

inline std::string ReadTextFile(const std::wstring& path) {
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

// Compares `area` of the picture file (picture coordinates) with what `expected` gives for the
// screen position of each pixel (picture position + origin); "" when all are as expected.
inline std::string ComparePicture(const std::wstring& file, SIZE expectedSize, RECT area, POINT origin,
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
inline std::string CompareWithPattern(const std::wstring& file, POINT origin, SIZE expectedSize) {
  return ComparePicture(file, expectedSize, {0, 0, expectedSize.cx, expectedSize.cy}, origin, PatternAt);
}

// What the X server shows, as a PNG file (the screen as every process has painted it).
inline bool GrabScreen(const Folder& folder, const std::wstring& name) {
  static int serial = 0;
  std::wstring done = L"grabbed-" + std::to_wstring(++serial);
  DeleteFileW((folder / name).c_str());
  return StartHostShell("import -window root '" + UnixPath(folder / name) + "'; touch '" +
                        UnixPath(folder / done) + "'") &&
         WaitForFile(folder / done, 20000);
}

}  // namespace t7::capture_test
