// What both programs' CGDIBitmapBtn share: looks cut from the owner's window pictures, a
// caption drawn over them, and the hover tracking of HoverButton. Each program's form chooses
// its looks and caption font.
#pragma once

#include <windows.h>

#include <string>

#include "controls/button_looks.h"
#include "controls/hover_button_win.h"
#include "win/gdi_win.h"

namespace t7::controls {

class BitmapButtonBase : public HoverButton {
 public:
  // For each source that holds a bitmap, the slot's picture becomes the area `rect` of it
  // (the button's rectangle in the source pictures); a null source keeps the slot's picture.
  // Then the button loses WS_BORDER and WS_TABSTOP.
  void CutPictures(HBITMAP normal, HBITMAP hover, HBITMAP pressed, HBITMAP fourth,
                   const RECT& rect);
  void SetText(const std::wstring& text);

  COLORREF hoverTextColour;
  COLORREF normalTextColour;
  COLORREF pressedTextColour;
  std::wstring caption;

  HBITMAP NormalPicture() const { return normalPicture_.Get(); }
  HBITMAP HoverPicture() const { return hoverPicture_.Get(); }
  HBITMAP PressedPicture() const { return pressedPicture_.Get(); }
  HBITMAP FourthPicture() const { return fourthPicture_.Get(); }

 protected:
  BitmapButtonBase(COLORREF hover, COLORREF normal, COLORREF pressed)
      : hoverTextColour(hover), normalTextColour(normal), pressedTextColour(pressed) {}

  struct Paint {
    HBITMAP picture;
    COLORREF textColour;
  };
  virtual Paint ChoosePaint(UINT itemState) const = 0;
  virtual win::Font CaptionFont() const = 0;
  virtual const Rect* GivenCaptionRect() const { return nullptr; }
  void DrawItem(const DRAWITEMSTRUCT& item) override;

  win::Bitmap normalPicture_;
  win::Bitmap hoverPicture_;
  win::Bitmap pressedPicture_;
  win::Bitmap fourthPicture_;
};

}  // namespace t7::controls
