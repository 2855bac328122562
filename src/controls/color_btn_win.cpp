#include "controls/color_btn_win.h"

#include "controls/button_looks.h"
#include "win/gdiplus_win.h"

namespace t7 {

bool CColorBtn::PreTranslateMessage(MSG& message) {
  toolTip_.EnsureCreated(hwnd_);
  toolTip_.Relay(message);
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
    win::GdiplusGraphics graphics(memory.Get());
    Gdiplus::SolidBrush fill(Gdiplus::Color(255, red, green, blue));
    graphics.FillRectangle(&fill, 0, 0, width, height);
    if (border) {
      uint32_t argb = controls::ColorButtonFrameColour(
          selected, (item.itemState & ODS_SELECTED) != 0, hover);
      Gdiplus::Pen pen(Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb)), 1.0f);
      int right = width - 1;
      int bottom = height - 1;
      graphics.DrawLine(&pen, 0, 0, 0, bottom);
      graphics.DrawLine(&pen, 0, bottom, right, bottom);
      graphics.DrawLine(&pen, right, bottom, right, 0);
      graphics.DrawLine(&pen, right, 0, 0, 0);
    }
  }
  BitBlt(item.hDC, 0, 0, width, height, memory, 0, 0, SRCCOPY);
}

}  // namespace t7
