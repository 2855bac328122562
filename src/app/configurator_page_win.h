// What the main window asks of each of its four pages. A page is a child dialog placed at
// its rectangle of the main window; the pages that are not built yet keep the defaults.
#pragma once

#include <windows.h>

#include "win/dialog_win.h"
#include "win/skin_picture_win.h"

namespace t7 {

// Where the pages sit in the main window's client area.
inline constexpr RECT kSettingsPageRect = {0, 96, 820, 459};
inline constexpr RECT kMacroPageRect = {0, 93, 820, 543};

class ConfiguratorPage : public win::Dialog {
 public:
  ConfiguratorPage(int templateId, const RECT& place)
      : win::Dialog(templateId, {place.right - place.left, place.bottom - place.top}),
        place_(place) {}

  // Creates the page as a hidden child of the main window at its rectangle. `backdrop` is
  // the main window's normal picture, shown behind a page that has no pictures of its own.
  bool CreateIn(HWND mainWindow, const win::SkinPicture* backdrop);

  // Shows the active profile's settings again.
  virtual void RefreshFromProfile() {}
  // The page has a modal dialog of its own up; the program may not close meanwhile.
  virtual bool Busy() const { return false; }
  // Stops a running macro recording and switches the keyboard hook off.
  virtual void EndRecording() {}
  // Rewrites the labels of the slots assigned a macro from the macros' current names.
  virtual void RelabelMacroSlots() {}
  // Lets go of the page's decoded pictures while the window is hidden; each comes back when
  // it is next drawn.
  virtual void ReleasePictures() {}
  // The page's pictures take the window's new scale, before its controls are laid out again.
  virtual void ScalePictures(win::DpiScale) {}

  bool PreTranslateMessage(MSG& message) override;

 protected:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // The window's own Enter and Escape must not end a page.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  RECT place_;
  const win::SkinPicture* backdrop_ = nullptr;
};

}  // namespace t7
