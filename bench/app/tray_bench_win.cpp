// t7traybench PROGRAM TITLE [--pages] [--start] [--idle SECONDS]: the life of a tray program, measured from outside as a
// user lives it, and printed as one JSON line:
//   startMs          from process start until its top-level window TITLE exists and the
//                    window's thread waits for input and answers it (the hidden window is
//                    ready);
//   trayKB           working set once start-up settled, the window still hidden;
//   cycledKB         working set after the window was opened from the tray (the double-click
//                    message), with --pages each of the four pages shown once, and the window
//                    closed to the tray again (its close button with --pages, else the hide
//                    message), once that settled;
//   restoreMs        for each of 20 double-clicks on the tray icon from the hidden state, the
//                    time until the whole window is on the screen as it was painted the first
//                    time (the screen read again 1 ms after each reading); restoreMedianMs is
//                    their median; visibleMs, the time until the window was visible.
//   trayMappings     the working set in the tray by kind of mapping, in KB, from the host's
//                    /proc/<pid>/smaps of the Wine process (Rss): Windows images (.exe, .dll,
//                    .drv ...), unix libraries (.so, the Wine loader), other files (fonts,
//                    national language tables, ...), shared memory segments (windowSurfacesKB:
//                    the X shared-memory images in which Wine's X11 driver keeps the pixels of
//                    each top-level window, also while it is hidden), private memory without a
//                    file (Windows heaps, thread stacks, decoded pictures) and the unix heap and
//                    stack. The private memory is split further by what holds it on the
//                    Windows side, read from the program's address space (VirtualQueryEx) with
//                    each region's resident pages from the host's /proc/<pid>/pagemap: heapsKB
//                    (the heaps and their large blocks), threadStacksKB (each thread's stack
//                    and thread block), picturesKB (the rest of what the program allocated
//                    from the system: the bits of its DIB sections) and unixPrivateKB (what
//                    lies outside the Windows address space: Wine's graphics and window
//                    drivers' own memory), with the number of threads. The process is the one
//                    this program started: it is found by a mark on its command line (Wine
//                    makes the host's command line of a process its Windows command line),
//                    never by its name.
//   trayImages       the Rss of each Windows image of the process in the tray, by file name.
//   cycledMappings, cycledImages  the same once the window was opened and closed to the tray
//                    again (with cycledKB).
//   idleCpuMs        with --idle SECONDS, the CPU time (user and system) the program's host
//                    process used in the tray over that many seconds after trayKB, from its
//                    /proc/<pid>/stat (Wine reports no times for another process);
// With --start only startMs, trayKB and trayMappings are measured. The program is ended at the
// end.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <cwchar>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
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
// The screen is read again a millisecond after each look during a restore: a coarser poll
// would round every restore up to its next look.
constexpr DWORD kRestorePollMs = 1;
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

// The working set of the host process by kind of mapping (KB of Rss) and the Rss of each
// Windows image by its file name.
struct Mappings {
  enum Kind {
    kImages, kUnixLibraries, kOtherFiles, kWindowSurfaces, kPrivate, kUnixHeapStack, kKinds
  };
  unsigned long kb[kKinds] = {};
  std::map<std::string, unsigned long> images;
};

Mappings ReadMappings(const std::string& smaps) {
  Mappings mappings;
  Mappings::Kind current = Mappings::kPrivate;
  std::string image;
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
        current = Mappings::kPrivate;
      } else if (path[0] == '[') {
        current = Mappings::kUnixHeapStack;
      } else if (path.rfind("/SYSV", 0) == 0) {
        current = Mappings::kWindowSurfaces;
      } else if (EndsWithAny(path, {".exe", ".dll", ".drv", ".sys", ".acm", ".ocx", ".cpl",
                                    ".tlb", ".ds"})) {
        current = Mappings::kImages;
        image = path.substr(path.rfind('/') + 1);
        std::transform(image.begin(), image.end(), image.begin(), [](char c) {
          return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        });
      } else if (path.find(".so") != std::string::npos ||
                 (path.find("/wine") != std::string::npos && path.find('.') == std::string::npos)) {
        current = Mappings::kUnixLibraries;
      } else {
        current = Mappings::kOtherFiles;
      }
    } else if (line.rfind("Rss:", 0) == 0) {
      const unsigned long kb = std::strtoul(line.c_str() + 4, nullptr, 10);
      mappings.kb[current] += kb;
      if (current == Mappings::kImages) mappings.images[image] += kb;
    }
  }
  return mappings;
}

// The Windows side of the private memory of a process: its committed private regions by what
// holds them, resident pages only.
struct PrivateSplit {
  unsigned long heapsKB = 0, stacksKB = 0, picturesKB = 0;
  int threads = 0;
};

template <class Value>
bool ReadRemote(HANDLE process, uintptr_t address, Value& value) {
  SIZE_T read = 0;
  return ReadProcessMemory(process, reinterpret_cast<const void*>(address), &value, sizeof value,
                           &read) && read == sizeof value;
}

// Allocation bases of the threads' stacks and of their thread blocks (TEB): what each thread
// of the process holds.
std::set<uintptr_t> ThreadAllocations(HANDLE process, int& threads) {
  std::set<uintptr_t> bases;
  struct BasicInformation {  // THREAD_BASIC_INFORMATION
    LONG exitStatus;
    void* teb;
    void* clientId[2];
    ULONG_PTR affinity;
    LONG priority, basePriority;
  };
  using QueryThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  const auto query = reinterpret_cast<QueryThread>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (!query || snapshot == INVALID_HANDLE_VALUE) return bases;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  auto allocationOf = [&](uintptr_t address) {
    MEMORY_BASIC_INFORMATION region{};
    if (address && VirtualQueryEx(process, reinterpret_cast<void*>(address), &region,
                                  sizeof region)) {
      bases.insert(reinterpret_cast<uintptr_t>(region.AllocationBase));
    }
  };
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != GetProcessId(process)) continue;
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
    if (!thread) continue;
    BasicInformation information{};
    if (query(thread, 0, &information, sizeof information, nullptr) == 0 && information.teb) {
      ++threads;
      const auto teb = reinterpret_cast<uintptr_t>(information.teb);
      // The 32-bit thread block: the stack's limit at 8, its allocation at 0xE0C.
      uint32_t limit = 0, deallocation = 0;
      allocationOf(teb);
      if (ReadRemote(process, teb + 8, limit)) allocationOf(limit);
      if (ReadRemote(process, teb + 0xE0C, deallocation)) allocationOf(deallocation);
    }
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
  return bases;
}

// Whether an allocation starts with a heap's header, a further region of a heap or a large
// block of one, as Wine's heap lays them out: a heap's header has 0xFFEEFFEE at 8, a region
// and a large block their magic in the upper half of the word at 0x1C ("SU", "La").
bool HeapAllocation(HANDLE process, uintptr_t base) {
  uint32_t header[8] = {};
  if (!ReadRemote(process, base, header)) return false;
  const uint32_t magic = header[7] >> 16;
  return header[2] == 0xFFEEFFEEu || magic == 0x5355u || magic == 0x614Cu;
}

// This program's own heaps show whether the heap layout above is the one of this Wine.
bool HeapLayoutKnown() {
  HANDLE heaps[64];
  const DWORD count = GetProcessHeaps(64, heaps);
  if (count == 0 || count > 64) return false;
  for (DWORD i = 0; i < count; ++i) {
    if (!HeapAllocation(GetCurrentProcess(), reinterpret_cast<uintptr_t>(heaps[i]))) return false;
  }
  return true;
}

// Resident pages of [address, address + size) of the host process, from its pagemap (bit 63:
// present).
unsigned long ResidentKB(HANDLE pagemap, uintptr_t address, size_t size) {
  std::vector<uint64_t> entries(size / 4096);
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(address / 4096 * 8);
  DWORD read = 0;
  if (entries.empty() ||
      !ReadFile(pagemap, entries.data(), static_cast<DWORD>(entries.size() * 8), &read, &at)) {
    return 0;
  }
  unsigned long pages = 0;
  for (size_t i = 0; i < read / 8; ++i) pages += (entries[i] >> 63) & 1;
  return pages * 4;
}

// Committed private regions of `process`: thread stacks and thread blocks, heaps (and their
// large blocks), and the rest of what the process allocated from the system, which in a
// program like these holds the bits of its DIB sections (pictures); nullopt when the Windows
// view cannot be read.
std::optional<PrivateSplit> SplitPrivate(HANDLE process, unsigned long hostPid) {
  if (!hostPid || !HeapLayoutKnown()) return std::nullopt;
  HANDLE pagemap = CreateFileA(("Z:/proc/" + std::to_string(hostPid) + "/pagemap").c_str(),
                               GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (pagemap == INVALID_HANDLE_VALUE) return std::nullopt;
  PrivateSplit split;
  const std::set<uintptr_t> threadBases = ThreadAllocations(process, split.threads);
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  std::map<uintptr_t, bool> heapBases;
  for (auto address = reinterpret_cast<uintptr_t>(system.lpMinimumApplicationAddress);
       address < reinterpret_cast<uintptr_t>(system.lpMaximumApplicationAddress);) {
    MEMORY_BASIC_INFORMATION region{};
    if (!VirtualQueryEx(process, reinterpret_cast<void*>(address), &region, sizeof region)) break;
    address = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
    if (region.State != MEM_COMMIT || region.Type != MEM_PRIVATE) continue;
    const unsigned long kb = ResidentKB(
        pagemap, reinterpret_cast<uintptr_t>(region.BaseAddress), region.RegionSize);
    const auto base = reinterpret_cast<uintptr_t>(region.AllocationBase);
    auto heap = heapBases.find(base);
    if (heap == heapBases.end()) heap = heapBases.emplace(base, HeapAllocation(process, base)).first;
    (threadBases.count(base) ? split.stacksKB : heap->second ? split.heapsKB : split.picturesKB) +=
        kb;
  }
  CloseHandle(pagemap);
  return split;
}

// The working set of the host process by kind of mapping and, for the private memory without
// a file, its Windows side by what holds it, as a JSON object (KB of Rss); the Windows images
// by name as a second object.
std::pair<std::string, std::string> MappingBreakdown(HANDLE process, unsigned long hostPid) {
  const std::string smaps = hostPid ? HostFile("/proc/" + std::to_string(hostPid) + "/smaps") : "";
  if (smaps.empty()) return {"null", "null"};
  static const char* const kNames[Mappings::kKinds] = {
      "windowsImagesKB",  "unixLibrariesKB", "otherFilesKB",
      "windowSurfacesKB", "privateKB",       "unixHeapStackKB"};
  const Mappings mappings = ReadMappings(smaps);
  std::string json = "{";
  for (int k = 0; k < Mappings::kKinds; ++k) {
    json += std::string(k ? ", " : "") + "\"" + kNames[k] + "\": " + std::to_string(mappings.kb[k]);
  }
  if (const std::optional<PrivateSplit> split = SplitPrivate(process, hostPid)) {
    // What the private memory holds beyond the Windows regions is the unix side's own
    // (Wine's graphics and window drivers: bitmaps of the device, GDI objects, fonts).
    const unsigned long windows = split->heapsKB + split->stacksKB + split->picturesKB;
    const unsigned long total = mappings.kb[Mappings::kPrivate];
    json += ", \"heapsKB\": " + std::to_string(split->heapsKB) +
            ", \"threadStacksKB\": " + std::to_string(split->stacksKB) +
            ", \"picturesKB\": " + std::to_string(split->picturesKB) +
            ", \"unixPrivateKB\": " + std::to_string(total > windows ? total - windows : 0) +
            ", \"threads\": " + std::to_string(split->threads);
  }
  std::string images = "{";
  for (const auto& [name, kb] : mappings.images) {
    images += std::string(images.size() > 1 ? ", " : "") + "\"" + name + "\": " + std::to_string(kb);
  }
  return {json + "}", images + "}"};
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
  // Wine counts a process as waiting for input once any of its threads waits for messages (a
  // library's own thread, say); the window's own thread answers only when it does.
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, nullptr);
  const double startMs = Ms(start, Now());
  // Start-up work that follows the window (tray icon, timers) settles first.
  Sleep(2000);
  const unsigned long trayKB = WorkingSetKB(program.Handle());
  const unsigned long hostPid = HostProcessWithMark(mark);
  const auto [trayMappings, trayImages] = MappingBreakdown(program.Handle(), hostPid);
  if (startOnly) {
    std::printf("{\"startMs\": %.1f, \"trayKB\": %lu, \"trayMappings\": %s, \"trayImages\": %s}\n",
                startMs, trayKB, trayMappings.c_str(), trayImages.c_str());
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
  const auto [cycledMappings, cycledImages] = MappingBreakdown(program.Handle(), hostPid);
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
        kWait, kRestorePollMs);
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
      "{\"startMs\": %.1f, \"trayKB\": %lu, \"trayMappings\": %s, \"trayImages\": %s, "
      "\"cycledKB\": %lu, \"cycledMappings\": %s, \"cycledImages\": %s, "
      "\"restoreMedianMs\": %.1f, \"restoreMs\": [%s], \"visibleMs\": [%s], "
      "\"comparedPixels\": %zu, \"idleSeconds\": %d, \"idleCpuMs\": %.1f}\n",
      startMs, trayKB, trayMappings.c_str(), trayImages.c_str(), cycledKB, cycledMappings.c_str(),
      cycledImages.c_str(), median, join(restores).c_str(),
      join(visibles).c_str(), telling.size(), idleSeconds, idleCpuMs);
  std::fflush(stdout);
  PostMessageW(window, WM_CLOSE, 0, 0);
  if (!program.WaitForExit(5000)) program.Terminate();
  return 0;
}
