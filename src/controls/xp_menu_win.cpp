/*
 * Shows a popup menu whose items are drawn by the program and returns the chosen command. Each
 * menu item stores only a pointer to its record, which drawing reads back, so the records must
 * stay alive and in place as long as the menu can be shown. For the time of one call, tracking
 * creates an unseen window that receives the menu's measure and draw requests and passes them on
 * with the layout scale of the window the menu was opened for.
 */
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
      // Requests from controls other than menus are reported as not handled.
      if (item->CtlType != ODT_MENU) return false;
      CXPMenu::MeasureItem(*item, LayoutScale());
      result = TRUE;
      return true;
    }
    if (message == WM_DRAWITEM) {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (item->CtlType != ODT_MENU) return false;
      CXPMenu::DrawItem(*item, LayoutScale());
      result = TRUE;
      return true;
    }
    return Window::OnMessage(message, wParam, lParam, result);
  }
};

constexpr int kIconSize = 16;

HICON ItemIcon(const XPMenuItem& item, bool selected, int size) {
  // A handle given directly wins over a resource number, and number 0 means no icon. LR_SHARED
  // leaves the loaded icon to the system, so the caller must not destroy it and repeated drawing
  // does not pile up handles.
  HICON given = selected ? item.selectedIconHandle : item.normalIconHandle;
  if (given != nullptr) return given;
  int number = selected ? item.selectedIcon : item.normalIcon;
  if (number == 0) return nullptr;
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(number),
                                       IMAGE_ICON, size, size, LR_SHARED));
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
  // With MF_OWNERDRAW the last argument is not text: Windows keeps the pointer and returns it as
  // itemData.
  return AppendMenuW(menu_, MF_OWNERDRAW, commandId, reinterpret_cast<LPCWSTR>(item)) != FALSE;
}

UINT CXPMenu::Track(HWND owner, POINT screen) {
  MenuOwner menuOwner;
  // The items are measured and drawn at the scale of the window the menu opens for.
  menuOwner.SetLayoutScale(win::Window::LayoutScaleOf(owner));
  // Without WS_VISIBLE and with an empty rectangle the window is not seen; it exists to receive
  // messages.
  if (!menuOwner.CreateOwnClass(L"", WS_POPUP, RECT{0, 0, 0, 0}, owner, 0, WS_EX_TOOLWINDOW)) {
    return 0;
  }
  // A notification-area menu closes on a click elsewhere only if its owner is in front.
  SetForegroundWindow(menuOwner);
  // TPM_RETURNCMD makes the call return the command instead of sending WM_COMMAND. It returns 0
  // when the menu is dismissed, so no item should use 0 as its command. The call runs its own
  // message loop until the menu closes, so the local menuOwner lives long enough.
  UINT command = static_cast<UINT>(TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x,
                                                  screen.y, 0, menuOwner, nullptr));
  // The usual companion of SetForegroundWindow for notification-area menus: without this message
  // the next menu may close as soon as it opens.
  PostMessageW(menuOwner, WM_NULL, 0, 0);
  return command;
}

void CXPMenu::MeasureItem(MEASUREITEMSTRUCT& item, win::DpiScale scale) {
  // The size does not depend on the text: at 192 DPI each item asks for 150 x 44 pixels.
  item.itemWidth = static_cast<UINT>(scale.Px(75));
  item.itemHeight = static_cast<UINT>(scale.Px(22));
}

void CXPMenu::DrawItem(const DRAWITEMSTRUCT& item, win::DpiScale scale) {
  const auto* record = reinterpret_cast<const XPMenuItem*>(item.itemData);
  if (record == nullptr) return;
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  bool selected = (item.itemState & ODS_SELECTED) != 0;
  const int icon = scale.Px(kIconSize);
  // Measures from the item's corner, in 96-DPI pixels.
  auto x = [&](int pixels96) { return r.left + scale.Px(pixels96); };
  auto y = [&](int pixels96) { return r.top + scale.Px(pixels96); };
  // Keeps the fills below visible behind the letters.
  SetBkMode(dc, TRANSPARENT);
  if (selected) {
    // A black frame of one pixel at 96 DPI around the lit item.
    const int frame = scale.Px(1);
    Fill(dc, r, RGB(0, 0, 0));
    Fill(dc, RECT{r.left + frame, r.top + frame, r.right - frame, r.bottom - frame},
         RGB(177, 185, 207));
    if (HICON picture = ItemIcon(*record, true, icon)) {
      DrawIconEx(dc, x(2), y(2), picture, icon, icon, 0, nullptr, DI_NORMAL);
    }
    SetTextColor(dc, RGB(0, 60, 145));
  } else {
    // The icon column and the text area meet at 25 and together cover the whole item, which wipes
    // out the frame and highlight left from when it was selected.
    Fill(dc, RECT{r.left, r.top, x(25), r.bottom}, RGB(219, 216, 209));
    Fill(dc, RECT{x(25), r.top, r.right, r.bottom}, RGB(219, 216, 209));
    if (HICON picture = ItemIcon(*record, false, icon)) {
      // One pixel (at 96 DPI) further right and down than in the selected state, so the icon seems
      // to lift when lit.
      DrawIconEx(dc, x(3), y(3), picture, icon, icon, 0, nullptr, DI_NORMAL);
    }
    SetTextColor(dc, RGB(0, 0, 0));
  }
  win::Font font = scale.MakeFont(14, FW_MEDIUM, L"MS Shell Dlg");
  win::Selection fontSelection(dc, font.Get());
  // The text is centred in the space right of the icon column, not in the whole item; text too
  // long for it ends in an ellipsis.
  RECT text{x(33), r.top, r.right, r.bottom};
  DrawTextW(dc, record->text.c_str(), static_cast<int>(record->text.size()), &text,
            DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS);
}

}  // namespace t7
