// Dialogs of the framework: an empty template (the program's own, or one built in memory),
// controls created in code, the message table of the class, and a modal loop of its own so
// that every message passes the pre-translate walk before dispatch.
#pragma once

#include <windows.h>

#include <vector>

#include "win/window_win.h"

namespace t7::win {

class Dialog : public Window {
 public:
  // `templateId` names a dialog template of the program; when the program has none of that
  // number, an empty popup template of `size` (pixels) is built instead.
  explicit Dialog(int templateId = 0, SIZE size = {0, 0});

  // Runs the dialog modally over `owner` (disabled meanwhile) and returns the value given to
  // EndDialog, or -1 when the dialog could not be created.
  INT_PTR DoModal(HWND owner);
  // Creates the dialog modeless, hidden until shown; the caller destroys it.
  bool CreateModeless(HWND owner);
  // Ends a modal dialog with `result` (destroys a modeless one).
  void EndDialog(INT_PTR result);
  bool IsModal() const { return modal_; }
  // A modal dialog is shown once created unless this is switched off before DoModal (a
  // window that starts hidden, such as one that lives in the notification area).
  void SetShowOnStart(bool show) { showOnStart_ = show; }

  // Keyboard and mouse input goes through the dialog manager (Tab, Enter as IDOK, Esc as
  // IDCANCEL); derived classes that swallow keys check them first.
  bool PreTranslateMessage(MSG& message) override;

 protected:
  // After the controls of the template exist; true lets the system set the focus.
  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // For a WM_DPICHANGED of a dialog laid out at a scale: moved to a display of another scale,
  // it lays out at that scale where the system puts it, keeping its controls and their texts.
  void FollowDpiChange(WPARAM wParam, LPARAM lParam);

 private:
  static INT_PTR CALLBACK StaticDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  bool CreateFromTemplate(HWND owner);

  int templateId_;
  SIZE size_;
  bool modal_ = false;
  bool showOnStart_ = true;
  bool ended_ = false;
  INT_PTR result_ = -1;
};

// The words of an empty popup dialog template of the given size in pixels.
std::vector<WORD> EmptyDialogTemplate(SIZE size);

}  // namespace t7::win
