// t7measure PROGRAM TITLE IDLE_SECONDS: starts PROGRAM, measures the time until its top-level
// window TITLE exists, its working set then, and the CPU time it uses over IDLE_SECONDS of
// idling; prints one JSON line. Used by scripts/measure-startup.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cwchar>

#include "tests/harness/harness.h"

namespace {
double Seconds(const FILETIME& t) {
  ULARGE_INTEGER v;
  v.LowPart = t.dwLowDateTime;
  v.HighPart = t.dwHighDateTime;
  return static_cast<double>(v.QuadPart) / 1e7;
}

double CpuSeconds(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
  return Seconds(kernel) + Seconds(user);
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) return 2;
  const double idle = wcstod(argv[3], nullptr);
  LARGE_INTEGER frequency, start, ready;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  t7::harness::Process program;
  if (!program.Start(argv[1])) return 3;
  if (!t7::harness::WaitForWindow(argv[2], 60000, false, program.Id())) return 4;
  QueryPerformanceCounter(&ready);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof(memory);
  double cpuBefore = CpuSeconds(program.Handle());
  // Let start-up work that follows the window (tray icon, timers) settle before idling.
  Sleep(2000);
  GetProcessMemoryInfo(program.Handle(), &memory, sizeof(memory));
  double cpuSettled = CpuSeconds(program.Handle());
  Sleep(static_cast<DWORD>(idle * 1000));
  double cpuAfter = CpuSeconds(program.Handle());
  double startMs = 1000.0 * static_cast<double>(ready.QuadPart - start.QuadPart) /
                   static_cast<double>(frequency.QuadPart);
  std::printf("{\"startMs\": %.1f, \"workingSetKB\": %lu, \"cpuStartS\": %.3f, "
              "\"cpuIdleS\": %.3f, \"idleS\": %.0f}\n",
              startMs, static_cast<unsigned long>(memory.WorkingSetSize / 1024), cpuBefore,
              cpuAfter - cpuSettled, idle);
  return 0;
}
