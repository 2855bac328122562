// CComboDlg, the key-combination dialog ("ZelvoT7ComboDlg"): keys come from the keyboard-hook
// library while it is open; the four modifier buttons tick by key or by click; OK returns the
// function record of the combination.
#pragma once

#include <windows.h>

#include "app/startup_win.h"
#include "buttons/combo_keys.h"
#include "controls/gdi_bitmap_btn_win.h"
#include "win/dialog_win.h"
#include "win/gdi_win.h"
#include "win/skin_picture_win.h"

namespace t7 {

class CComboDlg : public win::Dialog {
 public:
  static constexpr int kTemplate = 158;
  static constexpr wchar_t kTitle[] = L"ZelvoT7ComboDlg";

  explicit CComboDlg(const HookLibrary& hook);

  // After IDOK: the record to copy into the slot.
  FunctionRecord record;

  bool PreTranslateMessage(MSG& message) override;

 protected:
  bool OnInitDialog() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnLayoutScaleChanged() override;

 private:
  void CreateButton(CGDIBitmapBtn& button, const RECT& rect, const wchar_t* tip);
  void ShowTicks();
  void Finish(bool confirmed);
  void Paint();
  // The window's size and the pictures and font of its layout scale.
  void TakeScale();

  const HookLibrary& hook_;
  ComboKeys keys_;
  win::SkinPicture normal_;
  win::SkinPicture hover_;
  win::SkinPicture pressed_;
  win::Font font_;
  CGDIBitmapBtn closeButton_;
  CGDIBitmapBtn okButton_;
  CGDIBitmapBtn modifierButtons_[4];  // Ctrl, Alt, Shift, Win
};

}  // namespace t7
