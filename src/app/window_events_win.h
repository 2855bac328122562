// Which of the main window's own messages mean that it went out of the user's sight: a
// running macro recording must stop then, whatever put the window away (its own buttons, a
// taskbar click, Win + D, the system menu, a hide), or keys typed in other programs would go
// into the macro.
#pragma once

#include <windows.h>

namespace t7 {

inline bool WindowWentAway(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) return wParam == SIZE_MINIMIZED;
  if (message == WM_WINDOWPOSCHANGED) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    return pos && (pos->flags & SWP_HIDEWINDOW) != 0;
  }
  return false;
}

}  // namespace t7
