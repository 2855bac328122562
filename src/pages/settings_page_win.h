// What the performance and lighting pages share: three page pictures (normal, hover, pressed)
// that the page paints and its buttons show at their rectangles, decoded when first drawn, the painted labels, the sliders
// with their thumb picture, and the active profile that the page edits in place.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "app/page_context_win.h"
#include "config/profile_record.h"
#include "controls/bitmap_edit_win.h"
#include "controls/gdi_bitmap_btn_win.h"
#include "controls/painted_labels_win.h"
#include "controls/png_slider_win.h"
#include "win/gdi_win.h"
#include "win/gdiplus_win.h"
#include "win/skin_picture_win.h"

namespace t7 {

// The pictures of a page, by resource number.
struct PagePictures {
  int normal;
  int hover;
  int pressed;
};

class SettingsPage : public ConfiguratorPage {
 protected:
  SettingsPage(int templateId, const PageContext& context, PagePictures pictures,
               std::span<const PaintedLabel> labels);

  ProfileRecord& Profile() { return profiles_.Active(); }

  // Prepares the painted labels; false when the normal picture is missing (the page then
  // paints black and its buttons have no looks). Nothing is decoded here.
  bool LoadPictures();
  // A two-state button without caption whose looks are the page pictures at `rect` (the page
  // alone decides whether it shows pressed); `name` tells what it stands for.
  void CreateToggle(CGDIBitmapBtn& button, const RECT& rect, const std::wstring& name);
  // A slider bar at `rect` over the page picture, with the thumb of the skin folder; `label`
  // is what it sets.
  void CreateSlider(CPngHSliderBar& bar, int controlId, const RECT& rect, int minimum, int maximum,
                    const std::wstring& label);
  // An edit whose background is the page's normal picture at `rect`.
  void SetEditBackground(CBitmapEdit& edit, const RECT& rect);

 public:
  void ReleasePictures() override;
  void ScalePictures(win::DpiScale scale) override;

 protected:

  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void OnLayoutScaleChanged() override;

  // Which button sent a click; the page's buttons have no control numbers of their own.
  static bool IsClick(WPARAM wParam, LPARAM lParam) {
    return lParam != 0 && (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == BN_DOUBLECLICKED);
  }

 private:
  void Paint(HDC dc);

  ProfileManager& profiles_;
  std::wstring programFolder_;
  PagePictures pictureIds_;
  std::span<const PaintedLabel> labels_;
  win::SkinPicture normal_;
  win::SkinPicture hover_;
  win::SkinPicture pressed_;
  win::Font labelFont_;
  std::vector<CPngHSliderBar*> sliders_;
  std::vector<CBitmapEdit*> edits_;
};

}  // namespace t7
