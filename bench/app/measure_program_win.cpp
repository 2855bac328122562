// t7measure PROGRAM TITLE IDLE_SECONDS: starts PROGRAM, measures the time until its top-level
// window TITLE exists and its working set once start-up settled, prints "ready", keeps the
// program idling for IDLE_SECONDS (during which scripts/measure-startup reads its CPU time
// from the host, since Wine does not report another process's times), then prints one JSON
// line and ends the program.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cwchar>

#include "tests/harness/harness.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) return 2;
  const double idle = wcstod(argv[3], nullptr);
  LARGE_INTEGER frequency, start, ready;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  t7::harness::Process program;
  if (!program.Start(argv[1])) return 3;
  if (!t7::harness::WaitForWindow(argv[2], 60000, false, program.Id())) return 4;
  // Ready once its initialisation is over and it waits for messages.
  WaitForInputIdle(program.Handle(), 60000);
  QueryPerformanceCounter(&ready);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof(memory);
  // Let start-up work that follows the window (tray icon, timers) settle before idling.
  Sleep(2000);
  GetProcessMemoryInfo(program.Handle(), &memory, sizeof(memory));
  std::printf("ready\n");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>((idle + 5) * 1000));
  double startMs = 1000.0 * static_cast<double>(ready.QuadPart - start.QuadPart) /
                   static_cast<double>(frequency.QuadPart);
  std::printf("{\"startMs\": %.1f, \"workingSetKB\": %lu}\n", startMs,
              static_cast<unsigned long>(memory.WorkingSetSize / 1024));
  return 0;
}
