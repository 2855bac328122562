// Which look a skinned button shows and where its caption goes: the rules of the bitmap,
// colour and shaped buttons, free of any window.
#pragma once

#include <cstdint>

#include "base/dpi_scale.h"

namespace t7::controls {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

enum class ButtonLook { Normal, Hover, Pressed, Disabled };

// The state a bitmap button is drawn in: its settings and the item state of the draw request.
struct BitmapButtonState {
  bool twoStateMode = false;
  bool checked = false;
  bool hoverLookEnabled = true;
  bool hover = false;
  bool selected = false;  // ODS_SELECTED
  bool disabled = false;  // ODS_DISABLED
};

// Two-state mode: checked alone gives the pressed look. Otherwise a held press does. Then
// the hover look when the pointer is over it, else normal, which a disabled button shows with
// its disabled picture.
ButtonLook ChooseBitmapButtonLook(const BitmapButtonState& state);

// The caption's rectangle: the given caption rectangle narrowed by 5 on both sides, or the
// client width from 8 to right - 5, vertically centred on a text of height `textHeight`.
// A caption drawn in the pressed text colour moves one pixel right and down. The caption
// rectangle and the margins are 96-DPI pixels, mapped to `dpi`; the client and the text
// height are the button's own pixels.
Rect BitmapButtonCaptionRect(const Rect* captionRect, const Rect& client, int textHeight,
                             bool inPressedColour, int dpi = kDesignDpi);

// Where a shaped button writes its caption of `characters` characters around `centre`.
Point IrrButtonCaptionOrigin(Point centre, int characters);

enum class ShapedLook { Normal, Hover, Pressed, Disabled };
ShapedLook ChooseIrrButtonLook(bool twoStateMode, bool checked, bool hover, bool selected,
                               bool disabled);

// The frame colour of a colour button as 0xAARRGGBB: selected beats pressed beats hover.
uint32_t ColorButtonFrameColour(bool selected, bool pressed, bool hover);

}  // namespace t7::controls
