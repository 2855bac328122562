// CProgressDlg ("ZelvoT7ProcessDlg"): the modeless window shown while a profile is written
// into the mouse, with a text line and a picture progress bar (0..100) that the writer
// advances with SetProgress.
#pragma once

#include <string>

#include "controls/png_progress_bar_win.h"
#include "win/dialog_win.h"
#include "win/gdiplus_win.h"

namespace t7 {

class CProgressDlg : public win::Dialog {
 public:
  static constexpr int kTemplate = 151;

  explicit CProgressDlg(HWND owner);

  // Creates the window from its template, hidden; show it with ShowWindow.
  bool Create() { return CreateModeless(owner_); }
  void SetProgress(int value);

  // Folder holding skins\Progress_Bar\ (the program's folder unless changed before Create).
  std::wstring programFolder;
  int lastRequested = 0;
  win::Picture background;
  win::Picture filled;
  CPngHProgressBar progressBar;

 protected:
  bool OnInitDialog() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void OnLayoutScaleChanged() override;

 private:
  // The pictures of the layout scale, given to the bar; the window's size at the scale.
  void TakeScale();
  SIZE WindowSize() const;
  void Paint(HDC dc) const;
  HWND owner_;
};

}  // namespace t7
