// Stand-in skin pictures for the gallery, drawn in memory in the product's dark look: a
// carbon surface, controls with thin grey-blue edges, lit cyan on hover, cyan-filled when
// pressed. Each window gets three pictures of one size that differ only inside its controls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win/gdi_win.h"
#include "win/gdiplus_win.h"

namespace t7::gallery {

enum class SkinLook { Normal, Hover, Pressed };

// One control drawn on the surface: a rounded box, or a polygon (shaped tabs).
struct SkinControl {
  RECT rect{};
  std::vector<POINT> polygon;  // empty: the rectangle
};

struct SkinSurface {
  int width = 0;
  int height = 0;
  std::wstring title;  // painted into the picture's title line when not empty
  std::vector<SkinControl> controls;
  bool warningSymbol = false;
  bool closeBox = false;  // a close box control at the top right, drawn with its cross
  RECT closeBoxRect{};
};

// The surface's picture in one look, as a GDI+ bitmap and as a device-dependent bitmap.
win::Picture DrawSurface(const SkinSurface& surface, SkinLook look);
win::Bitmap DrawSurfaceBitmap(const SkinSurface& surface, SkinLook look);

// The progress window's two pictures (330 x 70): the bar's track empty, or filled.
win::Picture DrawProgressWindow(bool filled);
// A 16 x 16 row icon of the macro editor: an up or down arrow or a clock.
win::Picture DrawRowIcon(int kind, bool selected);
// The slider thumb: a lit disc on a transparent square.
win::Picture DrawThumb(int size);
// A 16 x 16 icon for the tray menu.
HICON DrawMenuIcon(COLORREF colour, bool selected);

}  // namespace t7::gallery
