/*
 * Picks looks, caption positions and frame colours from plain values. In each chooser the first
 * matching test wins, so the order of the tests is the priority.
 */
#include "controls/button_looks.h"

namespace t7::controls {

ButtonLook ChooseBitmapButtonLook(const BitmapButtonState& state) {
  // Two-state mode ignores a held press, and the other mode ignores checked.
  if (state.twoStateMode ? state.checked : state.selected) return ButtonLook::Pressed;
  if (state.hover && state.hoverLookEnabled) return ButtonLook::Hover;
  return state.disabled ? ButtonLook::Disabled : ButtonLook::Normal;
}

Rect BitmapButtonCaptionRect(const Rect* captionRect, const Rect& client, int textHeight,
                             bool inPressedColour, int dpi) {
  auto px = [dpi](int pixels96) { return ScaleForDpi(pixels96, dpi); };
  // At 96 DPI a client of 100 by 30 with text 14 high gives left 8, top 15 - 7 = 8, right 95,
  // bottom 30. A given rectangle keeps its own top instead.
  Rect text = captionRect != nullptr
                  ? ScaleRectForDpi(Rect{captionRect->left + 5, captionRect->top, captionRect->right - 5,
                                         captionRect->bottom},
                                    dpi)
                  : Rect{client.left + px(8), client.Height() / 2 - textHeight / 2, client.right - px(5),
                         client.bottom};
  if (inPressedColour) {
    const int shift = px(1);
    text = Rect{text.left + shift, text.top + shift, text.right + shift, text.bottom + shift};
  }
  return text;
}

Point IrrButtonCaptionOrigin(Point centre, int characters) {
  // With the centre at x = 100, five characters start at 75 and six at 87.
  int shift = characters < 6 ? -6 * characters : -3 * characters;
  return Point{centre.x + shift + 5, centre.y - 6};
}

ShapedLook ChooseIrrButtonLook(bool twoStateMode, bool checked, bool hover, bool selected,
                               bool disabled) {
  // Two-state mode ignores both disabled and selected.
  if (twoStateMode) {
    if (checked) return ShapedLook::Pressed;
    return hover ? ShapedLook::Hover : ShapedLook::Normal;
  }
  if (disabled) return ShapedLook::Disabled;
  if (selected) return ShapedLook::Pressed;
  return hover ? ShapedLook::Hover : ShapedLook::Normal;
}

uint32_t ColorButtonFrameColour(bool selected, bool pressed, bool hover) {
  if (selected) return 0xFF393839u;
  if (pressed) return 0xFFD31814u;
  if (hover) return 0xFFE8BE1Cu;
  return 0xFF313439u;
}

}  // namespace t7::controls
