#include "controls/xp_menu_win.h"

#include "win/window_win.h"

namespace t7 {

namespace {

// The window that owns a tracked menu: it answers the menu's measure and draw requests.
class MenuOwner : public win::Window {
 protected:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    if (message == WM_MEASUREITEM) {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (item->CtlType != ODT_MENU) return false;
      CXPMenu::MeasureItem(*item);
      result = TRUE;
      return true;
    }
    if (message == WM_DRAWITEM) {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (item->CtlType != ODT_MENU) return false;
      CXPMenu::DrawItem(*item);
      result = TRUE;
      return true;
    }
    return Window::OnMessage(message, wParam, lParam, result);
  }
};

HICON ItemIcon(const XPMenuItem& item, bool selected) {
  HICON given = selected ? item.selectedIconHandle : item.normalIconHandle;
  if (given != nullptr) return given;
  int number = selected ? item.selectedIcon : item.normalIcon;
  if (number == 0) return nullptr;
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(number),
                                       IMAGE_ICON, 16, 16, LR_SHARED));
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  win::Brush brush(CreateSolidBrush(colour));
  FillRect(dc, &rect, brush.Get());
}

}  // namespace

CXPMenu::CXPMenu() : menu_(CreatePopupMenu()) {}

CXPMenu::~CXPMenu() {
  if (menu_ != nullptr) DestroyMenu(menu_);
}

bool CXPMenu::AppendItem(UINT commandId, const XPMenuItem* item) {
  return AppendMenuW(menu_, MF_OWNERDRAW, commandId, reinterpret_cast<LPCWSTR>(item)) != FALSE;
}

UINT CXPMenu::Track(HWND owner, POINT screen) {
  MenuOwner menuOwner;
  if (!menuOwner.CreateOwnClass(L"", WS_POPUP, RECT{0, 0, 0, 0}, owner, 0, WS_EX_TOOLWINDOW)) {
    return 0;
  }
  // A notification-area menu closes on a click elsewhere only if its owner is in front.
  SetForegroundWindow(menuOwner);
  UINT command = static_cast<UINT>(TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x,
                                                  screen.y, 0, menuOwner, nullptr));
  PostMessageW(menuOwner, WM_NULL, 0, 0);
  return command;
}

void CXPMenu::MeasureItem(MEASUREITEMSTRUCT& item) {
  item.itemWidth = 75;
  item.itemHeight = 22;
}

void CXPMenu::DrawItem(const DRAWITEMSTRUCT& item) {
  const auto* record = reinterpret_cast<const XPMenuItem*>(item.itemData);
  if (record == nullptr) return;
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  bool selected = (item.itemState & ODS_SELECTED) != 0;
  SetBkMode(dc, TRANSPARENT);
  if (selected) {
    {
      win::Selection pen(dc, GetStockObject(BLACK_PEN));
      win::Selection brush(dc, GetStockObject(NULL_BRUSH));
      Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    Fill(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, RGB(177, 185, 207));
    if (HICON icon = ItemIcon(*record, true)) {
      DrawIconEx(dc, r.left + 2, r.top + 2, icon, 16, 16, 0, nullptr, DI_NORMAL);
    }
    SetTextColor(dc, RGB(0, 60, 145));
  } else {
    Fill(dc, RECT{r.left, r.top, r.left + 25, r.bottom}, RGB(219, 216, 209));
    Fill(dc, RECT{r.left + 25, r.top, r.right, r.bottom}, RGB(219, 216, 209));
    if (HICON icon = ItemIcon(*record, false)) {
      DrawIconEx(dc, r.left + 3, r.top + 3, icon, 16, 16, 0, nullptr, DI_NORMAL);
    }
    SetTextColor(dc, RGB(0, 0, 0));
  }
  win::Font font = win::MakeFont(14, FW_MEDIUM, L"MS Shell Dlg");
  win::Selection fontSelection(dc, font.Get());
  RECT text{r.left + 33, r.top, r.right, r.bottom};
  DrawTextW(dc, record->text.c_str(), static_cast<int>(record->text.size()), &text,
            DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS);
}

}  // namespace t7
