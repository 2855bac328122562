// CIrrButton: a button of irregular shape (the profile tabs of the main window). Its window
// region is the shape, so clicks outside it reach the window below; its looks are the owner
// window's full pictures seen through the shape. A click is reported on button down as
// WM_COMMAND (0, button window) to the owner.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/hover_button_win.h"
#include "win/gdi_win.h"
#include "win/skin_picture_win.h"
#include "win/window_win.h"

namespace t7 {

class CIrrButton : public win::Window {
 public:
  // Bitmap resources of the owner's looks.
  static constexpr int kNormalPicture = 130;
  static constexpr int kPressedPicture = 129;
  static constexpr int kHoverPicture = 131;
  static constexpr int kDisabledPicture = 130;

  // Copies `region` (owner client coordinates, 96-DPI pixels), takes the four pictures from
  // the program's resources (unless the owner gave them; decoded when first drawn) and creates
  // the button over the region's box with `text` as its caption and accessible name. At
  // another layout scale the region's rectangles are mapped by it.
  bool CreateFromRegion(const std::wstring& text, HRGN region, HWND owner);
  // The same for the polygon `points96` (winding fill): at every layout scale the shape is the
  // polygon made again from its mapped points, so its slanted edges stay as smooth as at 96.
  bool CreateFromPolygon(const std::wstring& text, const POINT* points96, size_t count, HWND owner);
  // Replaces the looks with copies of pictures of the owner window (normal, pressed, hover,
  // disabled).
  void SetPictures(HBITMAP normal, HBITMAP pressed, HBITMAP hover, HBITMAP disabled);
  // The same looks without copies: the owner's window pictures, which stay the owner's.
  void ReferPictures(const win::SkinPicture* normal, const win::SkinPicture* pressed,
                     const win::SkinPicture* hover, const win::SkinPicture* disabled);
  void SetChecked(bool value);
  void SetToolTip(const std::wstring& text) { toolTip_.SetText(hwnd_, text.c_str()); }
  bool PreTranslateMessage(MSG& message) override;
  HWND ToolTip() const { return toolTip_.Handle(); }

  std::wstring caption;  // drawn at the caption centre
  // The shape's box in the owner and the caption's centre, in 96-DPI pixels.
  RECT box{};
  POINT captionCentre{};
  bool twoStateMode = false;
  bool checked = false;
  bool hover = false;
  bool buttonHeld = false;
  bool captureHeld = false;
  COLORREF normalTextColour = RGB(189, 189, 200);
  COLORREF hoverTextColour = RGB(255, 255, 255);
  COLORREF pressedTextColour = RGB(38, 29, 5);

 protected:
  void OnAttached() override;
  void OnLayoutScaleChanged() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool OnReflected(win::Reflection kind, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) override;

 private:
  bool CreateShaped(const std::wstring& text, HWND owner);
  // The shape at `scale` in the button's own coordinates.
  void MakeShape(win::DpiScale scale);
  void ApplyShape();
  void UpdateHover(POINT client);
  void Draw(const DRAWITEMSTRUCT& item);
  LRESULT OnMouseMove(WPARAM, LPARAM);
  LRESULT OnLeftButtonDown(WPARAM, LPARAM);
  LRESULT OnLeftButtonUp(WPARAM, LPARAM);
  LRESULT OnEraseBackground(WPARAM, LPARAM) { return TRUE; }

  // A look: a copy of the button's own or a picture of the owner.
  struct Look {
    win::Bitmap copy;
    const win::SkinPicture* shared = nullptr;
    HBITMAP Get() const { return shared ? shared->Get() : copy.Get(); }
    bool Given() const { return shared != nullptr || copy; }
  };

  win::Region region96_;        // the shape as given, in the owner
  std::vector<POINT> outline96_;  // its polygon, when given as one
  win::Region region_;          // the shape at the layout scale, in the button
  Look normalPicture_;
  Look pressedPicture_;
  Look hoverPicture_;
  Look disabledPicture_;
  // The program's pictures, for the looks the owner did not give.
  std::unique_ptr<win::SkinPicture> resourcePictures_[3];
  controls::ButtonToolTip toolTip_;
  bool releasing_ = false;
};

}  // namespace t7
