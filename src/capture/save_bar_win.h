// The save bar: a small Save / Cancel window shown next to the selection.
#pragma once

#include <windows.h>

#include "capture/capture_geometry.h"
#include "controls/capture_bitmap_btn_win.h"
#include "win/dialog_win.h"
#include "win/gdi_win.h"

namespace t7::capture {

class CSaveDlg : public win::Dialog {
 public:
  CSaveDlg();

  int x = 0, y = 0;  // top-left screen position, set before the bar is run

 protected:
  bool OnInitDialog() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  win::Bitmap barNormal_;
  win::Bitmap barLit_;
  CGDIBitmapBtn save_;
  CGDIBitmapBtn cancel_;
};

// Shows the bar at (x, y) over `owner` and waits: true for Save (its button or Enter), false
// for Cancel (its button or Esc).
bool RunSaveBar(HWND owner, Point at);

}  // namespace t7::capture
