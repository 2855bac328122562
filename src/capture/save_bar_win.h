// The save bar: a small Save / Cancel window shown next to the selection.
#pragma once

#include <windows.h>

#include "capture/capture_geometry.h"
#include "controls/capture_bitmap_btn_win.h"
#include "win/dialog_win.h"
#include "win/gdi_win.h"

namespace t7::capture {

// Run modally by the overlay: it ends with IDOK for Save (its button or Enter) and IDCANCEL for
// Cancel (its button, Esc or a close request).
class CSaveDlg : public win::Dialog {
 public:
  CSaveDlg();

  int x = 0, y = 0;  // top-left screen position, set before the bar is run
  int dpi = 96;      // of the monitor it is shown on: its size, buttons and pictures scale

 protected:
  bool OnInitDialog() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  win::Bitmap barNormal_;
  win::Bitmap barLit_;
  CGDIBitmapBtn save_;
  CGDIBitmapBtn cancel_;
};

}  // namespace t7::capture
