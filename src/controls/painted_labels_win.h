// Texts of the language file that a window paints over its picture at fixed places.
#pragma once

#include <windows.h>

#include <span>

#include "win/dpi_win.h"

namespace t7 {

struct PaintedLabel {
  const char16_t* key;
  RECT rect;  // 96-DPI pixels
  UINT alignment;  // DT_LEFT, DT_CENTER or DT_RIGHT
};

// Draws each label's text in the font, colour and background mode selected into `dc`, with
// `format` beside the label's alignment, at its rectangle mapped by `scale` (the window's
// layout scale; the caller selects a font made at the same scale, DpiScale::MakeFont).
void DrawPaintedLabels(HDC dc, std::span<const PaintedLabel> labels, UINT format,
                       win::DpiScale scale = win::DpiScale());

}  // namespace t7
