/*
 * Keeps a list box whose rows each carry a data word with a kind in the top byte, and lets a row
 * be renamed in an edit laid over it. Notifications come back through OnReflected, which draws
 * rows, picks the background brush and posts messages to the owner. renameRow_ and the edit's
 * handle together are the rename state: StartRename sets it, and CommitRename and CancelRename
 * clear it before destroying the edit. Row and icon sizes are held in 96-DPI pixels and mapped by
 * the layout scale when used.
 */
#include "controls/list_box_ex_win.h"

#include <vector>

#include "controls/list_rows.h"
#include "win/application_win.h"
#include "win/skin_file_win.h"
#include "win/text_win.h"

namespace t7 {

CListBoxEx::CListBoxEx()
    : font(win::MakeFont(14, FW_NORMAL, L"MS Shell Dlg")),
      programFolder(win::ProgramFolder()),
      renameEdit_(*this) {}

bool CListBoxEx::CreateList(HWND owner, int controlId, const RECT& rect, DWORD extraStyle) {
  // LBS_HASSTRINGS makes the owner-drawn list keep the texts that RowText reads back, LBS_NOTIFY
  // brings the selection and double-click notifications, and LBS_NOINTEGRALHEIGHT stops the list
  // from shrinking to whole rows.
  return Create(L"LISTBOX", L"",
                WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
                    LBS_NOINTEGRALHEIGHT | extraStyle,
                rect, owner, controlId);
}

void CListBoxEx::OnAttached() {
  selectedTextColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
  textColour = GetSysColor(COLOR_WINDOWTEXT);
  selectionColour = GetSysColor(COLOR_HIGHLIGHT);
  iconWidth = 16;
  iconHeight = 16;
  if (!LayoutScale().IsDesign()) font = LayoutScale().MakeFont(14, FW_NORMAL, L"MS Shell Dlg");
  SetRowHeight(controls::kListRowHeight);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
}

void CListBoxEx::OnLayoutScaleChanged() {
  // Keeps the previous font alive until the function returns, because the list and an open rename
  // edit use its handle until WM_SETFONT gives them the new one.
  win::Font old = std::move(font);
  font = LayoutScale().MakeFont(14, FW_NORMAL, L"MS Shell Dlg");
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
  // rowHeight is unscaled, so sending it again maps it at the new scale. This comes before
  // PlaceRenameEdit, which reads the row's rectangle.
  SetRowHeight(rowHeight);
  ReleaseIcons();
  if (renameEdit_.Handle() != nullptr) {
    SendMessageW(renameEdit_, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
    PlaceRenameEdit();
  }
  Invalidate(true);
}

void CListBoxEx::SetRowHeight(int height) {
  rowHeight = height;
  // In a list with one fixed row height, index 0 sets it for all rows. At a scale of 150 percent
  // the default 20 becomes 30 device pixels.
  SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, LayoutScale().Px(height));
}

void CListBoxEx::PlaceRenameEdit() {
  RECT rect{};
  SendMessageW(hwnd_, LB_GETITEMRECT, renameRow_, reinterpret_cast<LPARAM>(&rect));
  MoveWindow(renameEdit_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

int CListBoxEx::RowCount() const { return static_cast<int>(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0)); }

std::wstring CListBoxEx::RowText(int index) const {
  LRESULT length = SendMessageW(hwnd_, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR) return {};
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1);
  SendMessageW(hwnd_, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

uint32_t CListBoxEx::RowData(int index) const {
  return static_cast<uint32_t>(SendMessageW(hwnd_, LB_GETITEMDATA, index, 0));
}

int CListBoxEx::AddRow(uint32_t value, const std::wstring& text, uint32_t kind, bool startRename) {
  // An open rename ends uncommitted before the list changes, so renameRow_ can't be left pointing
  // at a shifted row.
  CancelRename();
  int index = static_cast<int>(SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
  if (index < 0) return index;
  SendMessageW(hwnd_, LB_SETITEMDATA, index, controls::ListRowData(kind, value, true));
  SendMessageW(hwnd_, LB_SETCURSEL, index, 0);
  if (startRename) StartRename(index);
  return index;
}

int CListBoxEx::InsertRow(const std::wstring& text, int index, uint32_t kind, uint32_t value) {
  // An index of -1 appends the row. LB_INSERTSTRING doesn't sort, and a failure is handed back as
  // the negative list box code.
  int at = static_cast<int>(
      SendMessageW(hwnd_, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str())));
  if (at < 0) return at;
  SendMessageW(hwnd_, LB_SETITEMDATA, at, controls::ListRowData(kind, value));
  SendMessageW(hwnd_, LB_SETCURSEL, at, 0);
  return at;
}

void CListBoxEx::ReplaceRow(uint32_t value, int index, uint32_t kind, const std::wstring& text) {
  // Deleting and inserting at the same index swaps the text; the fresh row then needs its data set
  // again. A bad index inserts nothing.
  if (SendMessageW(hwnd_, LB_DELETESTRING, index, 0) != LB_ERR) {
    SendMessageW(hwnd_, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(hwnd_, LB_SETITEMDATA, index, controls::ListRowData(kind, value, true));
  }
  SendMessageW(hwnd_, LB_SETCURSEL, index, 0);
}

bool CListBoxEx::StartRename(int index) {
  if (renameEdit_.Handle() != nullptr || index < 0 || index >= RowCount()) return false;
  InvalidateRow(index);
  std::wstring text = RowText(index);
  renameRow_ = index;
  RECT rect{};
  SendMessageW(hwnd_, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
  if (!renameEdit_.Create(L"EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                          rect, hwnd_, 0)) {
    renameRow_ = -1;
    return false;
  }
  // The row's rectangle is the list's own pixels already.
  if (!LayoutScale().IsDesign()) PlaceRenameEdit();
  // The limit holds for typing only, so a longer row text still opens in full.
  SendMessageW(renameEdit_, EM_LIMITTEXT, controls::kListRenameLimit, 0);
  SendMessageW(renameEdit_, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
  SendMessageW(renameEdit_, EM_SETSEL, 0, -1);
  SetFocus(renameEdit_);
  return true;
}

void CListBoxEx::CancelRename() {
  if (renameEdit_.Handle() == nullptr) return;
  int row = renameRow_;
  renameRow_ = -1;  // first, so that the focus loss of the closing edit commits nothing
  renameEdit_.DestroyWindow();
  if (row >= 0) SendMessageW(hwnd_, LB_SETCURSEL, row, 0);
  Invalidate(true);
}

void CListBoxEx::CommitRename() {
  int row = renameRow_;
  if (row < 0 || renameEdit_.Handle() == nullptr) return;
  // Cleared before the edit is destroyed: the focus loss sends WM_KILLFOCUS to RenameBox, which
  // would commit again while renameRow_ is 0 or more.
  renameRow_ = -1;
  wchar_t text[2048] = {};
  GetWindowTextW(renameEdit_, text, 2048);
  // LB_DELETESTRING drops the row's data with its text, so the word is read first and put back on
  // the new row, keeping its kind and value.
  LRESULT data = SendMessageW(hwnd_, LB_GETITEMDATA, row, 0);
  SendMessageW(hwnd_, LB_DELETESTRING, row, 0);
  SendMessageW(hwnd_, LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(text));
  SendMessageW(hwnd_, LB_SETITEMDATA, row, data);
  SendMessageW(hwnd_, LB_SETCURSEL, row, 0);
  renameEdit_.DestroyWindow();
  Invalidate(true);
  // Posted rather than sent, so the owner handles it after the rename has finished and finds the
  // new text at this row.
  PostMessageW(Owner(), kListRenamedMessage, ControlId(), row);
}

bool CListBoxEx::RenameBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_GETDLGCODE) {
    // Enter and Esc belong to the rename, not to the dialog around the list.
    result = CallDefault(message, wParam, lParam) | DLGC_WANTALLKEYS;
    return true;
  }
  if (message == WM_KEYUP && wParam == VK_RETURN) {
    list_.CommitRename();
    result = 0;
    return true;
  }
  if (message == WM_KEYUP && wParam == VK_ESCAPE) {
    list_.CancelRename();
    result = 0;
    return true;
  }
  if (message == WM_KILLFOCUS && list_.renameRow_ >= 0) {
    // The edit handles the focus loss first, since CommitRename destroys its window and nothing
    // may be passed to it afterwards.
    result = CallDefault(message, wParam, lParam);
    list_.CommitRename();
    return true;
  }
  return false;
}

void CListBoxEx::InvalidateRow(int index) const {
  RECT rect{};
  if (index >= 0 &&
      SendMessageW(hwnd_, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect)) != LB_ERR) {
    InvalidateRect(hwnd_, &rect, TRUE);
  }
}

int CListBoxEx::RowUnderPointer(bool* outside) const {
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(hwnd_, &point);
  // The low word is the nearest row, and the high word is non-zero when the point lies outside the
  // rows, so the return value alone doesn't prove a hit.
  LRESULT hit = SendMessageW(hwnd_, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
  if (outside != nullptr) *outside = HIWORD(hit) != 0;
  return LOWORD(hit);
}

bool CListBoxEx::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  static constexpr win::MessageEntry<CListBoxEx> table[] = {
      {WM_MOUSEMOVE, &CListBoxEx::OnMouseMove},
      {WM_MOUSELEAVE, &CListBoxEx::OnMouseLeave},
      {WM_ENABLE, &CListBoxEx::OnEnable},
      {WM_KILLFOCUS, &CListBoxEx::OnKillFocus},
  };
  return win::DispatchMessageTable(*this, table, message, wParam, lParam, result) ||
         Window::OnMessage(message, wParam, lParam, result);
}

LRESULT CListBoxEx::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  LRESULT result = CallDefault(WM_MOUSEMOVE, wParam, lParam);
  if (!leaveTracking) {
    // A leave request is used up by one WM_MOUSELEAVE, so the flag is cleared there and the next
    // move asks again.
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd_, 0};
    leaveTracking = TrackMouseEvent(&track) != FALSE;
  }
  if (renameEdit_.Handle() != nullptr) return result;
  LRESULT hit = SendMessageW(hwnd_, LB_ITEMFROMPOINT, 0, lParam);
  int row = HIWORD(hit) != 0 ? -1 : LOWORD(hit);
  if (row != pointerRow) {
    InvalidateRow(pointerRow);
    InvalidateRow(row);
    pointerRow = row;
  }
  return result;
}

LRESULT CListBoxEx::OnMouseLeave(WPARAM wParam, LPARAM lParam) {
  leaveTracking = false;
  return CallDefault(WM_MOUSELEAVE, wParam, lParam);
}

LRESULT CListBoxEx::OnEnable(WPARAM wParam, LPARAM lParam) {
  LRESULT result = CallDefault(WM_ENABLE, wParam, lParam);
  // The background brush and the row colours depend on the enabled state, so the whole list is
  // repainted.
  Invalidate(true);
  return result;
}

bool CListBoxEx::OnReflected(win::Reflection kind, UINT, WPARAM wParam, LPARAM lParam,
                             LRESULT& result) {
  switch (kind) {
    case win::Reflection::DrawItem:
      DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      result = TRUE;
      return true;
    case win::Reflection::CtlColor:
      result = reinterpret_cast<LRESULT>(
          IsWindowEnabled(hwnd_) && backgroundBrush != nullptr ? backgroundBrush
          : IsWindowEnabled(hwnd_) ? GetSysColorBrush(COLOR_WINDOW)
                                   : GetSysColorBrush(COLOR_INACTIVEBORDER));
      return true;
    case win::Reflection::Command:
      if (HIWORD(wParam) == LBN_SELCHANGE) {
        PostMessageW(Owner(), kListSelectionMessage, ControlId(), RowUnderPointer(nullptr));
        result = 0;
        return true;
      }
      if (HIWORD(wParam) == LBN_DBLCLK) {
        bool outside = true;
        int row = RowUnderPointer(&outside);
        if (renameAllowed && renameEdit_.Handle() == nullptr && !outside && Owner() != nullptr) {
          StartRename(row);
        }
        result = 0;
        return true;
      }
      return false;
    default:
      return false;
  }
}

Gdiplus::Bitmap* CListBoxEx::Icon(uint32_t kind, bool selected) {
  const char16_t* file = controls::ListRowIconFile(kind, selected);
  if (file == nullptr) return nullptr;
  // Kinds 2 to 4 fill slots 0 to 5: kind 2 normal is 0, kind 4 selected is (4 - 2) * 2 + 1 = 5.
  // The null check above keeps other kinds out; 0 or 1 would wrap around in the unsigned
  // subtraction.
  size_t slot = (kind - 2) * 2 + (selected ? 1 : 0);
  // One attempt per slot until ReleaseIcons, so a file that fails to load isn't read again for
  // every painted row.
  if (!iconTried_[slot]) {
    iconTried_[slot] = true;
    icons_[slot] =
        win::LoadSkinFile(programFolder + L"skins\\Macro_editor\\" + win::Wide(file), LayoutScale());
  }
  return icons_[slot].get();
}

void CListBoxEx::DrawRow(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT row = item.rcItem;
  bool selected = (item.itemState & ODS_SELECTED) != 0;
  COLORREF text = textColour;
  if (selected) {
    win::Brush selection(CreateSolidBrush(selectionColour));
    FillRect(dc, &row, selection.Get());
    text = selectedTextColour;
  } else {
    FillRect(dc, &row, backgroundBrush != nullptr ? backgroundBrush : GetSysColorBrush(COLOR_WINDOW));
  }
  if (item.itemState & ODS_DISABLED) text = GetSysColor(COLOR_BTNSHADOW);
  // An empty list with the focus is drawn as item -1: it gets a background but has no data or text
  // to read.
  if (item.itemID == static_cast<UINT>(-1)) return;
  uint32_t kind = controls::ListRowKind(static_cast<uint32_t>(item.itemData));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text);
  const win::DpiScale scale = LayoutScale();
  // At the default width and 96 DPI the icon spans 5 to 21 from the left, leaving 5 pixels before
  // text at 26. The Graphics object ends before GDI draws text on the same device context.
  if (Gdiplus::Bitmap* icon = Icon(kind, selected)) {
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(icon, static_cast<INT>(row.left + scale.Px(5)), static_cast<INT>(row.top + scale.Px(1)),
                       scale.Px(iconWidth), scale.Px(iconHeight));
  }
  std::wstring caption = RowText(static_cast<int>(item.itemID));
  RECT textRect{row.left + scale.Px(controls::ListRowTextOffset(kind)), row.top, row.right, row.bottom};
  win::Selection fontSelection(dc, font.Get());
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect,
            DT_VCENTER | DT_WORDBREAK | DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS);
}

}  // namespace t7
