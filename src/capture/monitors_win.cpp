/*
 * Builds the screen layout from what Windows reports. ReadScreenLayout lets AddMonitor collect the
 * monitors, each with the DPI from DpiOfMonitor, and passes them to MakeLayout with the virtual
 * screen and the system DPI. The DPI falls back in steps, from the monitor's own to the screen
 * DC's to 96.
 */
#include "capture/monitors_win.h"

#include <vector>

#include "capture/draw_util_win.h"
#include "win/system_library_win.h"

namespace t7::capture {

namespace {

// GetDpiForMonitor came with Windows 8.1, in shcore.dll: looked up when first needed.
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

GetDpiForMonitorFn DpiForMonitorCall() {
  // The static makes the lookup happen once and keeps a null result as well, so DpiOfMonitor tests
  // the pointer at each use.
  static const GetDpiForMonitorFn call =
      win::SystemLibrary::Kept<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
  return call;
}

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM param) {
  auto* monitors = reinterpret_cast<std::vector<Monitor>*>(param);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // A monitor that cannot be queried is left out; TRUE lets the enumeration go on to the next.
  if (!GetMonitorInfoW(handle, &info)) return TRUE;
  Monitor m{FromRECT(info.rcMonitor), FromRECT(info.rcWork), DpiOfMonitor(handle)};
  if (info.dwFlags & MONITORINFOF_PRIMARY) {
    // The enumeration order is not tied to the primary, so it is put in front: A, primary, B
    // becomes primary, A, B.
    monitors->insert(monitors->begin(), m);
  } else {
    monitors->push_back(m);
  }
  return TRUE;
}

}  // namespace

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

int DpiOfMonitor(HMONITOR monitor) {
  UINT x = 0, y = 0;
  if (GetDpiForMonitorFn call = DpiForMonitorCall();
      call && monitor && SUCCEEDED(call(monitor, kEffectiveDpi, &x, &y)) && x > 0)
    return static_cast<int>(x);
  return SystemDpi();
}

ScreenLayout ReadScreenLayout() {
  const Rect virtualScreen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                           GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                           GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  // Only the area is replaced; the work area and the DPI stay as AddMonitor read them.
  if (monitors.size() == 1) {
    // One monitor: exactly the screen the system measures, as the overlay always took it.
    monitors.front().area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return MakeLayout(virtualScreen, std::move(monitors), GetSystemMetrics(SM_CXFULLSCREEN), SystemDpi());
}

}  // namespace t7::capture
