/*
 * Gives a program its start-up helpers and its outermost message loop, whose exit code comes from
 * WM_QUIT.
 */
#include "win/application_win.h"

#include <commctrl.h>

#include "win/system_library_win.h"
#include "win/window_win.h"

namespace t7::win {

Application::Application(HINSTANCE instance) : instance_(instance) {}

void UseCommonControls() {
  // The static's initializer runs on the first call; a failure is remembered too and not tried
  // again.
  static const bool registered = [] {
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init = SystemLibrary::Kept<InitFn>(L"comctl32.dll", "InitCommonControlsEx");
    const INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES |
                                                              ICC_WIN95_CLASSES};
    return init != nullptr && init(&controls) != FALSE;
  }();
  (void)registered;
}

int Application::Run() {
  // The condition is never true, so the loop is left through WM_QUIT alone.
  PumpMessagesUntil([] { return false; });
  MSG quit;
  // The loop re-posted WM_QUIT for an outer loop; there is none, so take its code.
  if (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return static_cast<int>(quit.wParam);
  return 0;
}

void EndProcessOnHeapCorruption() {
  HeapSetInformation(nullptr, HeapEnableTerminationOnCorruption, nullptr, 0);
}

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  // A failed query leaves the path empty and so gives an empty folder. "C:\App\a.exe" gives
  // "C:\App\".
  size_t slash = folder.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

}  // namespace t7::win
