/*
 * Runs a nested message loop that keeps the owner disabled until a flag is set, WM_QUIT arrives or
 * GetMessageW fails.
 */
#include "capture/modal_loop_win.h"

namespace t7::capture {

void RunModalLoop(HWND owner, const bool* done, const PreTranslate& preTranslate) {
  // An owner that was already disabled stays disabled afterwards, so an inner loop does not enable
  // a window that an outer one has blocked.
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  MSG msg;
  while (!*done) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got < 0) break;
    if (preTranslate && preTranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
}

bool IsMessageFor(const MSG& msg, HWND window) {
  return window && (msg.hwnd == window || IsChild(window, msg.hwnd));
}

}  // namespace t7::capture
