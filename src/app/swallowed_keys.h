// Enter, Escape and Space never reach the configurator's controls: neither key may end a
// dialog, and the name box takes no spaces.
#pragma once

#include <windows.h>

namespace t7 {

inline bool IsSwallowedKey(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_KEYUP) return false;
  return message.wParam == VK_RETURN || message.wParam == VK_ESCAPE || message.wParam == VK_SPACE;
}

}  // namespace t7
