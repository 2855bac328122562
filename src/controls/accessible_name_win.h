// A control's accessible name, carried as its window text: the platform's accessibility
// reports it as the control's name, and a test or a screen reader reads it with WM_GETTEXT.
#pragma once

#include <windows.h>

#include <string_view>

namespace t7::controls {

// Makes `name` the window's name; a window that already carries it is left alone.
void SetAccessibleName(HWND window, std::wstring_view name);

}  // namespace t7::controls
