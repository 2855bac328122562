// Capturo start-up. For now a plain window.
#include <windows.h>

namespace {

LRESULT CALLBACK CaptureWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Closing reaches DefWindowProcW, which destroys the window; the quit message posted here then
  // ends the loop in wWinMain. Without it the process would stay alive with no window.
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = CaptureWindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"CapturoMain";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Capturo", WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, 320, 200, nullptr, nullptr,
                              instance, nullptr);
  ShowWindow(hwnd, show);
  MSG m;
  // The comparison with 0 also stops on -1, GetMessageW's error result, which a plain truth test
  // would take for a message.
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  return 0;
}
