// What both programs' CGDIBitmapBtn share: looks cut from the owner's window pictures, a
// caption drawn over them, and the hover tracking of HoverButton. Each program's form chooses
// its looks and caption font.
#pragma once

#include <windows.h>

#include <string>

#include "controls/button_looks.h"
#include "controls/hover_button_win.h"
#include "win/gdi_win.h"
#include "win/skin_picture_win.h"

namespace t7::controls {

class BitmapButtonBase : public HoverButton {
 public:
  // For each source that holds a bitmap, the slot's picture becomes the area `rect` of it
  // (the button's rectangle in the source pictures, 96-DPI pixels; the sources are pictures
  // at the button's layout scale); a null source keeps the slot's picture.
  // Then the button loses WS_BORDER and WS_TABSTOP.
  void CutPictures(HBITMAP normal, HBITMAP hover, HBITMAP pressed, HBITMAP fourth,
                   const RECT& rect);
  // The same looks without copies: each slot given a picture shows that picture at `rect`,
  // decoded when first drawn; a null picture keeps the slot's look. The pictures stay the
  // owner's and must outlive the button's drawing.
  void ReferPictures(const win::SkinPicture* normal, const win::SkinPicture* hover,
                     const win::SkinPicture* pressed, const win::SkinPicture* fourth,
                     const RECT& rect);
  // The caption, drawn over the looks; it is the button's accessible name too.
  void SetText(const std::wstring& text);

  COLORREF hoverTextColour;
  COLORREF normalTextColour;
  COLORREF pressedTextColour;
  std::wstring caption;

  // Where a look is drawn from: a bitmap and the look's origin in it.
  struct Source {
    Source() = default;
    Source(HBITMAP picture) : bitmap(picture) {}  // NOLINT: a copy of the button's own
    Source(HBITMAP picture, POINT at) : bitmap(picture), origin(at) {}
    HBITMAP bitmap = nullptr;
    POINT origin{0, 0};
  };
  Source NormalPicture() const { return normal_.Resolve(); }
  Source HoverPicture() const { return hover_.Resolve(); }
  Source PressedPicture() const { return pressed_.Resolve(); }
  Source FourthPicture() const { return fourth_.Resolve(); }

 protected:
  BitmapButtonBase(COLORREF hover, COLORREF normal, COLORREF pressed)
      : hoverTextColour(hover), normalTextColour(normal), pressedTextColour(pressed) {}

  struct Paint {
    Source picture;
    COLORREF textColour;
  };
  virtual Paint ChoosePaint(UINT itemState) const = 0;
  virtual win::Font CaptionFont() const = 0;
  virtual const Rect* GivenCaptionRect() const { return nullptr; }
  void DrawItem(const DRAWITEMSTRUCT& item) override;

  // A look: a copy of the button's own, or a skin picture of the owner at the button's area.
  struct Look {
    win::Bitmap copy;
    win::PictureArea shared;
    Source Resolve() const {
      if (shared) {
        const RECT area = shared.Scaled();
        return Source(shared.picture->Get(), POINT{area.left, area.top});
      }
      return Source(copy.Get());
    }
  };
  Look normal_;
  Look hover_;
  Look pressed_;
  Look fourth_;
};

}  // namespace t7::controls
