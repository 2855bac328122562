// t7launch [--tray] TITLE TIMEOUT_MS MARKER PROGRAM...: starts the programs in order in the
// current Wine desktop, waits for a top-level window of that exact title and writes "ok" or
// "timeout" into the MARKER file. When the window is hidden (the configurator lives in the
// notification area) it is opened as a double click on the tray icon would, unless --tray
// asks to leave it there once its start-up is over. Scripts run it inside a Wine virtual
// desktop, whose windows they cannot see from outside.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/harness/harness.h"

int wmain(int argc, wchar_t** argv) {
  bool leaveInTray = argc > 1 && std::wstring(argv[1]) == L"--tray";
  if (leaveInTray) {
    --argc;
    ++argv;
  }
  if (argc < 5) return 2;
  DWORD timeout = static_cast<DWORD>(wcstoul(argv[2], nullptr, 10));
  std::vector<t7::harness::Process> started(argc - 4);
  for (int i = 4; i < argc; ++i) {
    if (!started[i - 4].Start(argv[i])) return 3;
    WaitForInputIdle(started[i - 4].Handle(), 5000);
  }
  HWND window = t7::harness::WaitForWindow(argv[1], timeout);
  bool found = window != nullptr;
  if (found && !IsWindowVisible(window)) {
    // Give the program a moment to finish its start-up before waking it.
    t7::harness::WaitUntil([&] {
      return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    }, timeout);
    if (!leaveInTray) {
      PostMessageW(window, 1132, 0, 515);
      found = t7::harness::WaitUntil([&] { return IsWindowVisible(window) != 0; }, timeout);
    }
  }
  // Painted before the marker says so, since the scripts take their picture then.
  if (found && IsWindowVisible(window)) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  }
  if (FILE* f = _wfopen(argv[3], L"w")) {
    fputs(found ? "ok" : "timeout", f);
    fclose(f);
  }
  // The started programs keep running after this launcher ends.
  for (auto& p : started) p.Release();
  return found ? 0 : 1;
}
