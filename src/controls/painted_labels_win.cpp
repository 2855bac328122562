/*
 * Looks up each label's text by its key and draws it into the caller's device context, inside the
 * label's rectangle mapped by the scale.
 */
#include "controls/painted_labels_win.h"

#include <string>

#include "text/language.h"
#include "win/text_win.h"

namespace t7 {

void DrawPaintedLabels(HDC dc, std::span<const PaintedLabel> labels, UINT format,
                       win::DpiScale scale) {
  for (const PaintedLabel& label : labels) {
    RECT rect = scale.Rect(label.rect);
    std::wstring text = win::Wide(LanguageText(label.key));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, label.alignment | format);
  }
}

}  // namespace t7
