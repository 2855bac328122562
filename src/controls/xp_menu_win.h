// CXPMenu: the owner-drawn popup menu of the notification-area icon. Items carry a record of
// their two icons and text; the menu measures (75 x 22 at 96 DPI) and draws them itself, at
// the layout scale of the window it opens for.
#pragma once

#include <windows.h>

#include <string>

#include "win/dpi_win.h"
#include "win/gdi_win.h"

namespace t7 {

struct XPMenuItem {
  int normalIcon = 0;    // icon resource number
  int selectedIcon = 0;  // icon resource number
  std::wstring text;
  // Icons given directly instead of by resource number (not owned).
  HICON normalIconHandle = nullptr;
  HICON selectedIconHandle = nullptr;
};

class CXPMenu {
 public:
  CXPMenu();
  CXPMenu(const CXPMenu&) = delete;
  CXPMenu& operator=(const CXPMenu&) = delete;
  ~CXPMenu();

  // Appends an owner-drawn item; `item` must outlive the menu.
  bool AppendItem(UINT commandId, const XPMenuItem* item);
  HMENU Handle() const { return menu_; }
  // Shows the menu at a screen point for `owner` and returns the chosen command, 0 for none.
  UINT Track(HWND owner, POINT screen);

  // An item's size and look at `scale`, for the window that answers the menu's requests.
  static void MeasureItem(MEASUREITEMSTRUCT& item, win::DpiScale scale = {});
  static void DrawItem(const DRAWITEMSTRUCT& item, win::DpiScale scale = {});

 private:
  HMENU menu_;
};

}  // namespace t7
