// Texts of the language file that a window paints over its picture at fixed places.
#pragma once

#include <windows.h>

#include <span>

namespace t7 {

struct PaintedLabel {
  const char16_t* key;
  RECT rect;
  UINT alignment;  // DT_LEFT, DT_CENTER or DT_RIGHT
};

// Draws each label's text in the font, colour and background mode selected into `dc`, with
// `format` beside the label's alignment.
void DrawPaintedLabels(HDC dc, std::span<const PaintedLabel> labels, UINT format);

}  // namespace t7
