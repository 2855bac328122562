/*
 * Keeps four looks for a button and paints one of them with the caption on top. CutPictures and
 * ReferPictures fill the slots, each replacing what the other put there. DrawItem asks the derived
 * class for the look, text colour and font, and composes off screen when there is a caption.
 */
#include "controls/bitmap_button_base_win.h"

#include "controls/accessible_name_win.h"

namespace t7::controls {

void BitmapButtonBase::CutPictures(HBITMAP normal, HBITMAP hover, HBITMAP pressed, HBITMAP fourth,
                                   const RECT& rect) {
  win::ClientDC dc(hwnd_);
  const RECT area = LayoutScale().Rect(rect);
  int width = area.right - area.left;
  int height = area.bottom - area.top;
  std::pair<HBITMAP, Look*> slots[] = {
      {normal, &normal_}, {hover, &hover_}, {pressed, &pressed_}, {fourth, &fourth_}};
  for (auto& [source, slot] : slots) {
    if (source == nullptr) continue;
    slot->copy = win::CutBitmap(dc, source, area.left, area.top, width, height);
    // Look::Resolve prefers the shared picture, so one left here would hide the new copy.
    slot->shared = {};
  }
  ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
}

void BitmapButtonBase::ReferPictures(const win::SkinPicture* normal, const win::SkinPicture* hover,
                                     const win::SkinPicture* pressed,
                                     const win::SkinPicture* fourth, const RECT& rect) {
  std::pair<const win::SkinPicture*, Look*> slots[] = {
      {normal, &normal_}, {hover, &hover_}, {pressed, &pressed_}, {fourth, &fourth_}};
  for (auto& [source, slot] : slots) {
    if (source == nullptr) continue;
    slot->copy.Reset();
    // The rectangle is stored unscaled; Look::Resolve asks for the scaled area at each drawing.
    slot->shared = {source, rect};
  }
  ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
}

void BitmapButtonBase::SetText(const std::wstring& text) {
  caption = text;
  SetAccessibleName(hwnd_, text);
  Invalidate();
}

void BitmapButtonBase::DrawItem(const DRAWITEMSTRUCT& item) {
  Paint paint = ChoosePaint(item.itemState);
  // A look without a picture of its own shows the normal one rather than an empty bitmap.
  if (paint.picture.bitmap == nullptr) paint.picture = NormalPicture();
  RECT client = ClientRect();
  int width = client.right - client.left;
  int height = client.bottom - client.top;
  HDC target = item.hDC;
  const Source& look = paint.picture;
  if (caption.empty()) {
    win::DrawPictureArea(target, look.bitmap, look.origin.x, look.origin.y, width, height);
    return;
  }
  // Declaration order matters: locals are destroyed in reverse, so the selection ends before its
  // bitmap and DC go.
  win::MemoryDC composeDC(target);
  win::Bitmap composeBitmap(CreateCompatibleBitmap(target, width, height));
  win::Selection composeSelection(composeDC, composeBitmap.Get());
  win::DrawPictureArea(composeDC, look.bitmap, look.origin.x, look.origin.y, width, height);
  for (HDC dc : {target, composeDC.Get()}) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, paint.textColour);
  }
  win::Font font = CaptionFont();
  // The font must be selected before the text is measured, as the height places the caption.
  win::Selection fontSelection(composeDC, font.Get());
  SIZE extent{};
  GetTextExtentPoint32W(composeDC, caption.c_str(), static_cast<int>(caption.size()), &extent);
  // The pressed shift follows the colour value, not the item state: any look painted in a colour
  // equal to pressedTextColour moves too.
  Rect text = BitmapButtonCaptionRect(GivenCaptionRect(), Rect{0, 0, width, height}, extent.cy,
                                      paint.textColour == pressedTextColour, LayoutScale().Dpi());
  RECT textRect{text.left, text.top, text.right, text.bottom};
  // Single-line text without DT_VCENTER starts at the rectangle's top, so the vertical centring
  // comes from the rectangle computed above.
  DrawTextW(composeDC, caption.c_str(), static_cast<int>(caption.size()), &textRect,
            DT_CENTER | DT_WORDBREAK | DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS);
  BitBlt(target, 0, 0, width, height, composeDC, 0, 0, SRCCOPY);
}

}  // namespace t7::controls
