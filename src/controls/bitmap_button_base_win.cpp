#include "controls/bitmap_button_base_win.h"

namespace t7::controls {

void BitmapButtonBase::CutPictures(HBITMAP normal, HBITMAP hover, HBITMAP pressed, HBITMAP fourth,
                                   const RECT& rect) {
  win::ClientDC dc(hwnd_);
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  std::pair<HBITMAP, win::Bitmap*> slots[] = {{normal, &normalPicture_},
                                              {hover, &hoverPicture_},
                                              {pressed, &pressedPicture_},
                                              {fourth, &fourthPicture_}};
  for (auto& [source, slot] : slots) {
    if (source == nullptr) continue;
    *slot = win::CutBitmap(dc, source, rect.left, rect.top, width, height);
  }
  ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
}

void BitmapButtonBase::SetText(const std::wstring& text) {
  caption = text;
  Invalidate();
}

void BitmapButtonBase::DrawItem(const DRAWITEMSTRUCT& item) {
  Paint paint = ChoosePaint(item.itemState);
  // A look without a picture of its own shows the normal one rather than an empty bitmap.
  if (paint.picture == nullptr) paint.picture = normalPicture_.Get();
  RECT client = ClientRect();
  int width = client.right - client.left;
  int height = client.bottom - client.top;
  HDC target = item.hDC;
  win::MemoryDC pictureDC(target);
  win::Selection pictureSelection(pictureDC, paint.picture);
  if (caption.empty()) {
    BitBlt(target, 0, 0, width, height, pictureDC, 0, 0, SRCCOPY);
    return;
  }
  win::MemoryDC composeDC(target);
  win::Bitmap composeBitmap(CreateCompatibleBitmap(target, width, height));
  win::Selection composeSelection(composeDC, composeBitmap.Get());
  BitBlt(composeDC, 0, 0, width, height, pictureDC, 0, 0, SRCCOPY);
  for (HDC dc : {target, composeDC.Get()}) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, paint.textColour);
  }
  win::Font font = CaptionFont();
  win::Selection fontSelection(composeDC, font.Get());
  SIZE extent{};
  GetTextExtentPoint32W(composeDC, caption.c_str(), static_cast<int>(caption.size()), &extent);
  Rect text = BitmapButtonCaptionRect(GivenCaptionRect(), Rect{0, 0, width, height}, extent.cy,
                                      paint.textColour == pressedTextColour);
  RECT textRect{text.left, text.top, text.right, text.bottom};
  DrawTextW(composeDC, caption.c_str(), static_cast<int>(caption.size()), &textRect,
            DT_CENTER | DT_WORDBREAK | DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS);
  BitBlt(target, 0, 0, width, height, composeDC, 0, 0, SRCCOPY);
}

}  // namespace t7::controls
