// The one capture-and-save sequence of a run: overlay, sound, file dialog, write.
#pragma once

#include <windows.h>

#include "capture/capture_command_line.h"

namespace t7::capture {

// 0 when the mode is unknown or the file dialog was cancelled, otherwise 1 (also when the
// overlay gave no picture).
int RunCaptureAndSave(HWND mainWindow, const CaptureRequest& request);

}  // namespace t7::capture
