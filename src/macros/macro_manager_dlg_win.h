// CDlgMacro, the macro manager ("Zelvo T7 Macro"): every stored macro in a list; OK returns
// the chosen row's macro id and its 1-based position. OK with no row chosen leaves the dialog
// open, since there is nothing to return.
#pragma once

#include <windows.h>

#include <cstdint>

#include "controls/gdi_bitmap_btn_win.h"
#include "controls/list_box_ex_win.h"
#include "macros/macro_store.h"
#include "win/dialog_win.h"
#include "win/gdi_win.h"
#include "win/skin_picture_win.h"

namespace t7 {

class CDlgMacro : public win::Dialog {
 public:
  static constexpr int kTemplate = 162;
  static constexpr int kListId = 10001;
  static constexpr wchar_t kTitle[] = L"Zelvo T7 Macro";

  explicit CDlgMacro(CMacroStore& macros);

  uint32_t initialPosition = 0;  // 1-based row to preselect; 0 for none
  uint32_t chosenId = 0;         // after IDOK
  uint32_t chosenPosition = 0;

 protected:
  bool OnInitDialog() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // Enter chooses as the OK button does; Esc closes as the close button does.
  void OnOK() override { Choose(); }
  void OnCancel() override { EndDialog(IDCANCEL); }
  void OnLayoutScaleChanged() override;

 private:
  void CreateButton(CGDIBitmapBtn& button, const RECT& rect);
  void Choose();
  void Paint();
  // The pictures and font of the layout scale; the window's size at it.
  void TakeScale();
  SIZE WindowSize() const;

  CMacroStore& macros_;
  win::SkinPicture normal_;
  win::SkinPicture hover_;
  win::SkinPicture pressed_;
  win::Font font_;
  win::Brush listBrush_;
  CListBoxEx list_;
  CGDIBitmapBtn okButton_;
  CGDIBitmapBtn closeButton_;
};

}  // namespace t7
