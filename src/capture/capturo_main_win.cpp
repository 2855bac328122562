// Capturo: one capture per run, from a hidden main window that only carries the message loop.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "capture/capture_and_save_win.h"
#include "capture/capture_command_line.h"
#include "capture/capture_resources.h"
#include "capture/picture_writer_win.h"
#include "win/application_win.h"

namespace {

using namespace t7::capture;

constexpr UINT WM_CAPTURE_START = WM_USER + 87;
constexpr wchar_t kMainClass[] = L"T7CapturoMain";

// Filled in wWinMain before the window exists; WM_CAPTURE_START carries no data and reads the
// request from here.
CaptureRequest g_request;

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_WINDOWPOSCHANGING:
      // Never shown, on screen or in the taskbar.
      reinterpret_cast<WINDOWPOS*>(lp)->flags &= ~SWP_SHOWWINDOW;
      break;
    case WM_CAPTURE_START:
      // Returns only when the capture is over. The posted WM_CLOSE then lets DefWindowProcW
      // destroy the window, WM_DESTROY posts WM_QUIT, and the loop in RunMainWindow ends.
      RunCaptureAndSave(hwnd, g_request);
      PostMessageW(hwnd, WM_CLOSE, 0, 0);
      return 1;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

int RunMainWindow(HINSTANCE instance) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconCapturo));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kMainClass;
  RegisterClassW(&wc);
  // 320 x 200 dialog units with caption and system menu; it keeps itself hidden.
  HWND main = CreateWindowExW(WS_EX_APPWINDOW, kMainClass, L"Capturo",
                              WS_POPUP | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
                              480, 325, nullptr, nullptr, instance, nullptr);
  if (!main) return 1;
  // Posted, not called, so that the capture starts from the message loop.
  PostMessageW(main, WM_CAPTURE_START, 0, 0);
  MSG msg;
  // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  t7::win::EndProcessOnHeapCorruption();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  Gdiplus::GdiplusStartupInput gdiplusInput;
  ULONG_PTR gdiplusToken = 0;
  Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);

  const wchar_t* commandLine = GetCommandLineW();
  // wchar_t is 16 bits wide on Windows, so each unit fits char16_t unchanged.
  std::u16string text(commandLine, commandLine + wcslen(commandLine));
  g_request = ParseCaptureArguments(ArgumentText(text));
  int exitCode = 0;
  // A command line that asks for no capture exits with 0 and creates no window.
  if (g_request.run) {
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    exitCode = RunMainWindow(instance);
    // Only a successful CoInitializeEx, S_FALSE included, may be balanced by CoUninitialize.
    if (SUCCEEDED(com)) CoUninitialize();
  }
  Gdiplus::GdiplusShutdown(gdiplusToken);
  return exitCode;
}
