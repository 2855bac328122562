// t7traybench PROGRAM TITLE [--pages] [--start]: the life of a tray program, measured from outside as a
// user lives it, and printed as one JSON line:
//   startMs          from process start until its top-level window TITLE exists and the
//                    program waits for input (the hidden window is ready);
//   trayKB           working set once start-up settled, the window still hidden;
//   cycledKB         working set after the window was opened from the tray (the double-click
//                    message), with --pages each of the four pages shown once, and the window
//                    closed to the tray again (its close button with --pages, else the hide
//                    message), once that settled;
//   restoreMs        for each of 20 double-clicks on the tray icon from the hidden state, the
//                    time until the whole window is on the screen as it was painted the first
//                    time; restoreMedianMs is their median.
// With --start only startMs and trayKB are measured. The program is ended at the end.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/harness/harness.h"

namespace {

using namespace t7::harness;

constexpr UINT WM_TRAY_CALLBACK = 1132;
constexpr LPARAM kDoubleClick = 515;
constexpr UINT WM_HIDE_CONFIG = 1798;
constexpr DWORD kWait = 20000;
constexpr int kRestores = 20;
constexpr int kGrid = 8;  // the screen is compared on every 8th pixel of the window

// The configurator's page tabs and close button, in its client coordinates.
constexpr POINT kTabs[4] = {{62, 71}, {111, 71}, {161, 71}, {209, 71}};
constexpr POINT kCloseButton = {806, 16};

double Ms(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now;
}

unsigned long WorkingSetKB(HANDLE process) {
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof(memory);
  GetProcessMemoryInfo(process, &memory, sizeof(memory));
  return static_cast<unsigned long>(memory.WorkingSetSize / 1024);
}

// The screen's pixels on the grid over `area`.
std::vector<COLORREF> ScreenGrid(const RECT& area) {
  const int w = area.right - area.left, h = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
  std::vector<COLORREF> grid;
  for (int y = 0; y < h; y += kGrid) {
    for (int x = 0; x < w; x += kGrid) grid.push_back(GetPixel(memory, x, y));
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return grid;
}

// Visible direct children of the window of the dialog class: the configurator's shown page.
HWND ShownPage(HWND window) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (IsWindowVisible(child) && std::wcscmp(name, L"#32770") == 0) return child;
  }
  return nullptr;
}

bool Painted(HWND window) {
  return IsWindowVisible(window) &&
         RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

bool Hide(HWND window, bool clickClose) {
  if (clickClose) {
    Click(window, kCloseButton);
  } else {
    PostMessageW(window, WM_HIDE_CONFIG, 0, 0);
  }
  return WaitUntil([&] { return !IsWindowVisible(window); }, kWait);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  bool pages = false, startOnly = false;
  for (int i = 3; i < argc; ++i) {
    pages = pages || std::wcscmp(argv[i], L"--pages") == 0;
    startOnly = startOnly || std::wcscmp(argv[i], L"--start") == 0;
  }
  // Out of the way of every window, so that nothing shows a hover look.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);

  LARGE_INTEGER start = Now();
  Process program;
  if (!program.Start(argv[1])) return 3;
  HWND window = WaitForWindow(argv[2], 60000, false, program.Id());
  if (!window) return 4;
  WaitForInputIdle(program.Handle(), 60000);
  const double startMs = Ms(start, Now());
  // Start-up work that follows the window (tray icon, timers) settles first.
  Sleep(2000);
  const unsigned long trayKB = WorkingSetKB(program.Handle());
  if (startOnly) {
    std::printf("{\"startMs\": %.1f, \"trayKB\": %lu}\n", startMs, trayKB);
    std::fflush(stdout);
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (!program.WaitForExit(5000)) program.Terminate();
    return 0;
  }

  // Opened from the tray, every page once, closed to the tray.
  PostMessageW(window, WM_TRAY_CALLBACK, 0, kDoubleClick);
  if (!WaitUntil([&] { return Painted(window); }, kWait)) return 5;
  if (pages) {
    for (int page : {1, 2, 3, 0}) {
      HWND before = ShownPage(window);
      Click(window, kTabs[page]);
      if (!WaitUntil([&] { HWND now = ShownPage(window); return now && now != before; }, kWait)) {
        return 6;
      }
      RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
  }
  Sleep(500);
  RECT area;
  GetWindowRect(window, &area);
  const std::vector<COLORREF> shown = ScreenGrid(area);
  if (!Hide(window, pages)) return 7;
  Sleep(2000);
  const unsigned long cycledKB = WorkingSetKB(program.Handle());
  const std::vector<COLORREF> hidden = ScreenGrid(area);

  // Where the shown window differs from what is under it, the window must be on the screen.
  std::vector<size_t> telling;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != hidden[i]) telling.push_back(i);
  }
  std::vector<double> restores, visibles;
  for (int i = 0; i < kRestores && !telling.empty(); ++i) {
    LARGE_INTEGER from = Now();
    PostMessageW(window, WM_TRAY_CALLBACK, 0, kDoubleClick);
    bool seen = false;
    bool done = WaitUntil(
        [&] {
          if (!IsWindowVisible(window)) return false;
          if (!seen) {
            seen = true;
            visibles.push_back(Ms(from, Now()));
          }
          std::vector<COLORREF> now = ScreenGrid(area);
          return std::all_of(telling.begin(), telling.end(),
                             [&](size_t k) { return now[k] == shown[k]; });
        },
        kWait);
    LARGE_INTEGER to = Now();
    if (!done) return 8;
    restores.push_back(Ms(from, to));
    if (!Hide(window, pages)) return 7;
    // A user comes back later; Wine without a window manager also holds a window shown again
    // within two seconds of its hiding until those two seconds are over.
    Sleep(2500);
  }
  std::vector<double> sorted = restores;
  std::sort(sorted.begin(), sorted.end());
  double median = sorted.empty() ? 0
                                 : (sorted[(sorted.size() - 1) / 2] + sorted[sorted.size() / 2]) / 2;

  auto join = [](const std::vector<double>& values) {
    std::string list;
    for (double ms : values) {
      char item[32];
      std::snprintf(item, sizeof(item), "%s%.1f", list.empty() ? "" : ", ", ms);
      list += item;
    }
    return list;
  };
  std::printf(
      "{\"startMs\": %.1f, \"trayKB\": %lu, \"cycledKB\": %lu, \"restoreMedianMs\": %.1f, "
      "\"restoreMs\": [%s], \"visibleMs\": [%s], \"comparedPixels\": %zu}\n",
      startMs, trayKB, cycledKB, median, join(restores).c_str(), join(visibles).c_str(),
      telling.size());
  std::fflush(stdout);
  PostMessageW(window, WM_CLOSE, 0, 0);
  if (!program.WaitForExit(5000)) program.Terminate();
  return 0;
}
