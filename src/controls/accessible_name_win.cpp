/*
 * Stores a name, escaped by NameAsWindowText, as the window's text; the comparison uses the
 * escaped form too. A null window is ignored.
 */
#include "controls/accessible_name_win.h"

#include <string>

#include "controls/accessible_names.h"
#include "win/text_win.h"
#include "win/window_win.h"

namespace t7::controls {

void SetAccessibleName(HWND window, std::wstring_view name) {
  if (window == nullptr) return;
  const std::wstring text = win::Wide(NameAsWindowText(win::Utf16(name)));
  if (win::WindowText(window) != text) SetWindowTextW(window, text.c_str());
}

}  // namespace t7::controls
