/*
 * Paints a colour swatch off screen and copies it to the button in one step. The fill comes first,
 * then, when the frame is on, four bars in a colour chosen from the selected, pressed and hover
 * state. Mouse messages go through the tooltip before they are dispatched as usual.
 */
#include "controls/color_btn_win.h"

#include <algorithm>

#include "controls/button_looks.h"
#include "win/gdiplus_win.h"

namespace t7 {

bool CColorBtn::PreTranslateMessage(MSG& message) {
  toolTip_.Relay(hwnd_, message);
  return false;
}

void CColorBtn::DrawItem(const DRAWITEMSTRUCT& item) {
  RECT client = ClientRect();
  int width = client.right;
  int height = client.bottom;
  win::MemoryDC memory(item.hDC);
  win::Bitmap canvas(CreateCompatibleBitmap(item.hDC, width, height));
  win::Selection selection(memory, canvas.Get());
  {
    // The block ends the GDI+ graphics before the BitBlt below reads the same memory DC through
    // GDI.
    win::GdiplusGraphics graphics(memory.Get());
    Gdiplus::SolidBrush fill(Gdiplus::Color(255, red, green, blue));
    graphics.FillRectangle(&fill, 0, 0, width, height);
    if (border) {
      uint32_t argb = controls::ColorButtonFrameColour(
          selected, (item.itemState & ODS_SELECTED) != 0, hover);
      // A frame one pixel wide at 96 DPI, inside the button's edges.
      Gdiplus::SolidBrush frame(Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb)));
      // At least one pixel, so a small scale cannot round the frame away.
      const int line = std::max(1, LayoutScale().Px(1));
      graphics.FillRectangle(&frame, 0, 0, line, height);
      graphics.FillRectangle(&frame, width - line, 0, line, height);
      graphics.FillRectangle(&frame, 0, 0, width, line);
      graphics.FillRectangle(&frame, 0, height - line, width, line);
    }
  }
  BitBlt(item.hDC, 0, 0, width, height, memory, 0, 0, SRCCOPY);
}

}  // namespace t7
