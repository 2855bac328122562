// CInfoDlg, the configurator's message box ("ZelvoT7InfoDlg"): a dark picture with a warning
// symbol, the heading, the message, a close box and OK, or OK and Cancel. The result is IDOK
// (OK, Enter) or IDCANCEL (Cancel, the close box, Esc).
#pragma once

#include <optional>
#include <string>

#include "controls/gdi_bitmap_btn_win.h"
#include "win/dialog_win.h"
#include "win/gdi_win.h"
#include "win/skin_picture_win.h"

namespace t7 {

class CInfoDlg : public win::Dialog {
 public:
  static constexpr int kTemplate = 150;
  static constexpr int kCloseBoxId = 1003;
  // Bitmap resources: background, hover, pressed for the one- and the two-button form.
  static constexpr int kOneButtonPictures[3] = {148, 144, 146};
  static constexpr int kTwoButtonPictures[3] = {147, 149, 145};

  CInfoDlg();

  // Pictures to use instead of the program's bitmap resources (all 330 x 160), drawn as they
  // are at every scale.
  void UsePictures(win::Bitmap background, win::Bitmap hover, win::Bitmap pressed);

  std::wstring messageText;
  bool twoButtons = false;

  CGDIBitmapBtn okButton;
  CGDIBitmapBtn cancelButton;
  CGDIBitmapBtn closeBox;

 protected:
  bool OnInitDialog() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void OnLayoutScaleChanged() override;

 private:
  void CreateButton(CGDIBitmapBtn& button, int id, const RECT& rect, const std::wstring& caption);
  // The window's size and the pictures and font of its layout scale.
  void TakeScale();
  SIZE PictureSize() const;
  void Paint(HDC dc) const;

  // The program's pictures (background, hover, pressed) of the dialog's form.
  std::optional<win::SkinPicture> skin_[3];
  win::Font font_;
  // Pictures given with UsePictures.
  win::Bitmap background_;
  win::Bitmap hover_;
  win::Bitmap pressed_;
};

}  // namespace t7
