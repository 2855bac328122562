// t7traybench PROGRAM TITLE [--pages] [--start] [--idle SECONDS]: the life of a tray program, measured from outside as a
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
//   trayMappings     the working set in the tray by kind of mapping, in KB, from the host's
//                    /proc/<pid>/smaps of the Wine process (Rss): Windows images (.exe, .dll,
//                    .drv ...), unix libraries (.so, the Wine loader), other files (fonts,
//                    national language tables, ...), private memory without a file (Windows
//                    heaps, thread stacks, decoded pictures) and the unix heap and stack. The
//                    process is the one this program started: it is found by a mark on its
//                    command line (Wine makes the host's command line of a process its Windows
//                    command line), never by its name.
//   idleCpuMs        with --idle SECONDS, the CPU time (user and system) the program's host
//                    process used in the tray over that many seconds after trayKB, from its
//                    /proc/<pid>/stat (Wine reports no times for another process);
// With --start only startMs, trayKB and trayMappings are measured. The program is ended at the
// end.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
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

// The whole content of a file of the host, through Wine's drive for the root folder.
std::string HostFile(const std::string& path) {
  std::string text;
  HANDLE file = CreateFileA(("Z:" + path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return text;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) text.append(buffer, read);
  CloseHandle(file);
  return text;
}

// The host's process id of the process whose command line holds `mark`; 0 when none does.
unsigned long HostProcessWithMark(const std::string& mark) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA("Z:\\proc\\*", &entry);
  if (search == INVALID_HANDLE_VALUE) return 0;
  unsigned long found = 0;
  do {
    const std::string name = entry.cFileName;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (HostFile("/proc/" + name + "/cmdline").find(mark) != std::string::npos) {
      found = std::stoul(name);
    }
  } while (!found && FindNextFileA(search, &entry));
  FindClose(search);
  return found;
}

bool EndsWithAny(std::string path, std::initializer_list<const char*> endings) {
  std::transform(path.begin(), path.end(), path.begin(), [](char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return std::any_of(endings.begin(), endings.end(), [&](const char* e) {
    const size_t n = std::strlen(e);
    return path.size() >= n && path.compare(path.size() - n, n, e) == 0;
  });
}

// The working set of the host process by kind of mapping, as a JSON object (KB of Rss).
std::string MappingBreakdown(unsigned long hostPid) {
  const std::string smaps = hostPid ? HostFile("/proc/" + std::to_string(hostPid) + "/smaps") : "";
  if (smaps.empty()) return "null";
  enum Kind { kImages, kUnixLibraries, kOtherFiles, kPrivate, kUnixHeapStack, kKinds };
  static const char* const kNames[kKinds] = {"windowsImagesKB", "unixLibrariesKB", "otherFilesKB",
                                             "privateKB", "unixHeapStackKB"};
  unsigned long kb[kKinds] = {};
  Kind current = kPrivate;
  size_t at = 0;
  while (at < smaps.size()) {
    size_t end = smaps.find('\n', at);
    if (end == std::string::npos) end = smaps.size();
    const std::string line = smaps.substr(at, end - at);
    at = end + 1;
    const size_t dash = line.find('-');
    if (dash != std::string::npos && dash > 0 &&
        line.find_first_not_of("0123456789abcdef") == dash) {
      // A mapping's header: range, permissions, offset, device, inode, then the path if any.
      size_t field = 0, i = 0;
      while (field < 5 && i < line.size()) {
        while (i < line.size() && line[i] != ' ') ++i;
        while (i < line.size() && line[i] == ' ') ++i;
        ++field;
      }
      const std::string path = line.substr(i);
      if (path.empty()) {
        current = kPrivate;
      } else if (path[0] == '[') {
        current = kUnixHeapStack;
      } else if (EndsWithAny(path, {".exe", ".dll", ".drv", ".sys", ".acm", ".ocx", ".cpl",
                                    ".tlb", ".ds"})) {
        current = kImages;
      } else if (path.find(".so") != std::string::npos ||
                 (path.find("/wine") != std::string::npos && path.find('.') == std::string::npos)) {
        current = kUnixLibraries;
      } else {
        current = kOtherFiles;
      }
    } else if (line.rfind("Rss:", 0) == 0) {
      kb[current] += std::strtoul(line.c_str() + 4, nullptr, 10);
    }
  }
  std::string json = "{";
  for (int k = 0; k < kKinds; ++k) {
    json += std::string(k ? ", " : "") + "\"" + kNames[k] + "\": " + std::to_string(kb[k]);
  }
  return json + "}";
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
  int idleSeconds = 0;
  for (int i = 3; i < argc; ++i) {
    pages = pages || std::wcscmp(argv[i], L"--pages") == 0;
    startOnly = startOnly || std::wcscmp(argv[i], L"--start") == 0;
    if (std::wcscmp(argv[i], L"--idle") == 0 && i + 1 < argc) idleSeconds = _wtoi(argv[++i]);
  }
  // Out of the way of every window, so that nothing shows a hover look.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);

  // Ignored by the program (neither measured program reads its command line); it marks the
  // process so that its host process is found among other copies on the machine.
  const std::string mark = "--t7-bench-run=" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(GetTickCount());
  LARGE_INTEGER start = Now();
  Process program;
  if (!program.Start(argv[1], std::wstring(mark.begin(), mark.end()))) return 3;
  HWND window = WaitForWindow(argv[2], 60000, false, program.Id());
  if (!window) return 4;
  WaitForInputIdle(program.Handle(), 60000);
  const double startMs = Ms(start, Now());
  // Start-up work that follows the window (tray icon, timers) settles first.
  Sleep(2000);
  const unsigned long trayKB = WorkingSetKB(program.Handle());
  const unsigned long hostPid = HostProcessWithMark(mark);
  const std::string trayMappings = MappingBreakdown(hostPid);
  if (startOnly) {
    std::printf("{\"startMs\": %.1f, \"trayKB\": %lu, \"trayMappings\": %s}\n", startMs, trayKB,
                trayMappings.c_str());
    std::fflush(stdout);
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (!program.WaitForExit(5000)) program.Terminate();
    return 0;
  }

  double idleCpuMs = -1;
  if (idleSeconds > 0) {
    auto cpuMs = [&] {
      // After the command name in parentheses: state, then fields 4..; utime and stime are
      // fields 14 and 15, in clock ticks of 10 ms.
      const std::string stat = HostFile("/proc/" + std::to_string(hostPid) + "/stat");
      const size_t close = stat.rfind(')');
      if (!hostPid || close == std::string::npos) return -1.0;
      const char* at = stat.c_str() + close + 1;
      char* next = nullptr;
      double ticks = 0;
      for (int field = 3; field <= 15; ++field) {
        while (*at == ' ') ++at;
        if (field < 14) {
          while (*at && *at != ' ') ++at;
          continue;
        }
        ticks += static_cast<double>(std::strtoul(at, &next, 10));
        at = next;
      }
      return ticks * 10.0;
    };
    const double before = cpuMs();
    Sleep(static_cast<DWORD>(idleSeconds) * 1000);
    idleCpuMs = cpuMs() - before;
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
      "{\"startMs\": %.1f, \"trayKB\": %lu, \"trayMappings\": %s, \"cycledKB\": %lu, "
      "\"restoreMedianMs\": %.1f, \"restoreMs\": [%s], \"visibleMs\": [%s], "
      "\"comparedPixels\": %zu, \"idleSeconds\": %d, \"idleCpuMs\": %.1f}\n",
      startMs, trayKB, trayMappings.c_str(), cycledKB, median, join(restores).c_str(),
      join(visibles).c_str(), telling.size(), idleSeconds, idleCpuMs);
  std::fflush(stdout);
  PostMessageW(window, WM_CLOSE, 0, 0);
  if (!program.WaitForExit(5000)) program.Terminate();
  return 0;
}
