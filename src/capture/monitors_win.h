// The monitors as Windows reports them, each with the DPI of its pixels.
#pragma once

#include <windows.h>

#include "capture/capture_geometry.h"

namespace t7::capture {

// The DPI the system draws at (the screen's LOGPIXELSX).
int SystemDpi();
// The effective DPI of a monitor; the system DPI where Windows cannot tell one per monitor.
int DpiOfMonitor(HMONITOR monitor);
// Every monitor, the primary first, inside the virtual screen.
ScreenLayout ReadScreenLayout();

}  // namespace t7::capture
