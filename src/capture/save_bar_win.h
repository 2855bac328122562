// The save bar: a small Save / Cancel window shown next to the selection.
#pragma once

#include <windows.h>

#include "capture/save_bar_button_win.h"

namespace t7::capture {

class CSaveDlg {
 public:
  CSaveDlg() = default;
  ~CSaveDlg();
  CSaveDlg(const CSaveDlg&) = delete;
  CSaveDlg& operator=(const CSaveDlg&) = delete;

  int x = 0, y = 0;  // top-left screen position

  // Modal over `owner`: true for Save (its button or Enter), false for Cancel (its button or Esc).
  bool Run(HWND owner);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  bool Initialise();
  void End(bool save);

  HWND hwnd_ = nullptr;
  HBITMAP barNormal_ = nullptr;
  HBITMAP barLit_ = nullptr;
  SaveBarButton save_;
  SaveBarButton cancel_;
  bool done_ = false;
  bool saved_ = false;
};

}  // namespace t7::capture
