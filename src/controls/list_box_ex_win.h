// CListBoxEx: the owner-drawn list of the macro windows. Rows carry a kind and a 24-bit value,
// show an icon by kind, and may be renamed in place by a double-click. The owner hears of
// selection changes (1125) and committed renames (1136).
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

#include "win/gdi_win.h"
#include "win/gdiplus_win.h"
#include "win/window_win.h"

namespace t7 {

inline constexpr UINT kListSelectionMessage = 0x465;
inline constexpr UINT kListRenamedMessage = 0x470;

class CListBoxEx : public win::Window {
 public:
  CListBoxEx();

  // Creates the owner-drawn list as a visible child of `owner` at `rect`. The rectangle, row
  // height, icon size and text places are 96-DPI pixels; the list draws at its layout scale,
  // with the font and the row icons made for it.
  bool CreateList(HWND owner, int controlId, const RECT& rect, DWORD extraStyle = WS_VSCROLL);

  int AddRow(uint32_t value, const std::wstring& text, uint32_t kind, bool startRename);
  int InsertRow(const std::wstring& text, int index, uint32_t kind, uint32_t value);
  void ReplaceRow(uint32_t value, int index, uint32_t kind, const std::wstring& text);
  // Opens the rename edit over a row (what a double-click does when renaming is allowed).
  bool StartRename(int index);
  // Closes an open rename edit without committing it.
  void CancelRename();
  void SetRowHeight(int height);
  // Drops the row icons read so far; each is read again when a row next needs it.
  void ReleaseIcons() {
    for (auto& icon : icons_) icon.reset();
    iconTried_ = {};
  }

  int RowCount() const;
  std::wstring RowText(int index) const;
  uint32_t RowData(int index) const;
  HWND RenameEdit() const { return renameEdit_.Handle(); }
  int RenameRow() const { return renameRow_; }

  win::Font font;
  std::wstring programFolder;
  bool renameAllowed = false;
  int rowHeight = 20;
  int iconWidth = 16;
  int iconHeight = 16;
  COLORREF selectedTextColour = 0;
  COLORREF textColour = 0;
  COLORREF selectionColour = 0;
  HBRUSH backgroundBrush = nullptr;  // the owner's
  int pointerRow = -1;
  bool leaveTracking = false;

 protected:
  void OnAttached() override;
  void OnLayoutScaleChanged() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool OnReflected(win::Reflection kind, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) override;

 private:
  // The subclassed rename edit: Enter and focus loss commit, Esc cancels.
  class RenameBox : public win::Window {
   public:
    explicit RenameBox(CListBoxEx& list) : list_(list) {}

   protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

   private:
    CListBoxEx& list_;
  };

  void CommitRename();
  // The rename edit over its row, in the list's own pixels.
  void PlaceRenameEdit();
  void InvalidateRow(int index) const;
  int RowUnderPointer(bool* outside) const;
  void DrawRow(const DRAWITEMSTRUCT& item);
  Gdiplus::Bitmap* Icon(uint32_t kind, bool selected);
  LRESULT OnMouseMove(WPARAM, LPARAM);
  LRESULT OnMouseLeave(WPARAM, LPARAM);
  LRESULT OnEnable(WPARAM, LPARAM);
  LRESULT OnKillFocus(WPARAM, LPARAM) { return 0; }

  RenameBox renameEdit_;
  int renameRow_ = -1;
  // Icons by kind 2..4, selected and normal, loaded on first use.
  std::array<win::Picture, 6> icons_;
  std::array<bool, 6> iconTried_{};
};

}  // namespace t7
