// What the performance and lighting pages share: three page pictures (normal, hover, pressed)
// that the page paints and its buttons cut their looks from, the painted labels, the sliders
// with their thumb picture, and the active profile that the page edits in place.
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "app/page_context_win.h"
#include "config/profile_record.h"
#include "controls/gdi_bitmap_btn_win.h"
#include "controls/png_slider_win.h"
#include "win/gdi_win.h"
#include "win/gdiplus_win.h"

namespace t7 {

// A label the page paints from the language strings.
struct PageLabel {
  const char16_t* key;
  RECT rect;
  UINT alignment;  // DT_LEFT or DT_RIGHT
};

// The pictures of a page, by resource number.
struct PagePictures {
  int normal;
  int hover;
  int pressed;
};

class SettingsPage : public ConfiguratorPage {
 protected:
  SettingsPage(int templateId, const PageContext& context, PagePictures pictures,
               std::span<const PageLabel> labels);

  ProfileRecord& Profile() { return profiles_.Active(); }

  // Loads the pictures; false when the normal one is missing (the page then paints black and
  // its buttons keep no looks).
  bool LoadPictures();
  // A two-state button without caption whose looks are cut at `rect` (the page alone decides
  // whether it shows pressed).
  void CreateToggle(CGDIBitmapBtn& button, const RECT& rect);
  // A slider bar at `rect` over the page picture, with the thumb of the skin folder.
  void CreateSlider(CPngHSliderBar& bar, int controlId, const RECT& rect, int minimum, int maximum);
  // The page's normal picture as a GDI+ picture, for backgrounds cut from it.
  Gdiplus::Bitmap* Face() const { return face_.get(); }

  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  // Which button sent a click; the page's buttons have no control numbers of their own.
  static bool IsClick(WPARAM wParam, LPARAM lParam) {
    return lParam != 0 && (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == BN_DOUBLECLICKED);
  }

 private:
  void Paint();

  ProfileManager& profiles_;
  std::wstring programFolder_;
  PagePictures pictureIds_;
  std::span<const PageLabel> labels_;
  win::Bitmap normal_;
  win::Bitmap hover_;
  win::Bitmap pressed_;
  win::Picture face_;
  win::Font labelFont_;
};

}  // namespace t7
