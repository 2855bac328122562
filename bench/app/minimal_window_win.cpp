// The baseline of the start-up and tray measurements: the smallest program with a hidden
// top-level window and a message loop. Like a tray program it shows its window on the tray
// double-click message (1132 with lParam 515) and hides it on 1798; the window is painted
// with its class brush.
#include <windows.h>

namespace {
LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  if (msg == 1132 && lp == 515) {
    ShowWindow(hwnd, SW_SHOW);
    return 0;
  }
  if (msg == 1798) {
    ShowWindow(hwnd, SW_HIDE);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.lpszClassName = L"MinimalWindow";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassW(&wc);
  CreateWindowExW(0, wc.lpszClassName, L"Minimal Window", WS_POPUP, 0, 0, 100, 100, nullptr,
                  nullptr, instance, nullptr);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
  return 0;
}
