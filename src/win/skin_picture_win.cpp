#include "win/skin_picture_win.h"

namespace t7::win {

SIZE BitmapResourceSize(int resource) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resource), MAKEINTRESOURCEW(2));
  if (found == nullptr || SizeofResource(module, found) < sizeof(BITMAPINFOHEADER)) {
    return {0, 0};
  }
  HGLOBAL data = LoadResource(module, found);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (bytes == nullptr) return {0, 0};
  // A bitmap resource is a packed DIB: its info header comes first. Only the header's page of
  // the program image is touched, the pixels stay where they are.
  BITMAPINFOHEADER header;
  CopyMemory(&header, bytes, sizeof(header));
  if (header.biSize < sizeof(BITMAPINFOHEADER)) return {0, 0};
  return {header.biWidth, header.biHeight < 0 ? -header.biHeight : header.biHeight};
}

SkinPicture::SkinPicture(int resource, std::optional<COLORREF> plain, SIZE plainSize)
    : resource_(resource), plain_(plain) {
  size_ = BitmapResourceSize(resource);
  if (!Exists() && plain_) size_ = plainSize;
}

HBITMAP SkinPicture::Get() const {
  if (bitmap_ || !Exists()) return bitmap_.Get();
  bitmap_.Reset(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr),
                                                MAKEINTRESOURCEW(resource_), IMAGE_BITMAP, 0, 0,
                                                LR_CREATEDIBSECTION)));
  if (!bitmap_ && plain_) {
    ClientDC screen(nullptr);
    Bitmap plain(CreateCompatibleBitmap(screen, size_.cx, size_.cy));
    MemoryDC dc(screen);
    Selection keep(dc, plain.Get());
    RECT all = {0, 0, size_.cx, size_.cy};
    Brush brush(CreateSolidBrush(*plain_));
    FillRect(dc, &all, brush.Get());
    bitmap_ = std::move(plain);
  }
  return bitmap_.Get();
}

void DrawPictureArea(HDC target, HBITMAP source, int x, int y, int width, int height) {
  MemoryDC from(target);
  if (source == nullptr) {
    // Nothing to show: what a memory DC holds before anything is selected into it.
    BitBlt(target, 0, 0, width, height, from, 0, 0, SRCCOPY);
    return;
  }
  SIZE size = BitmapSize(source, {0, 0});
  if (x < 0 || y < 0 || x + width > size.cx || y + height > size.cy) {
    PatBlt(target, 0, 0, width, height, BLACKNESS);
  }
  Selection keep(from, source);
  BitBlt(target, 0, 0, width, height, from, x, y, SRCCOPY);
}

Picture CloneArea(const PictureArea& piece) {
  if (!piece.picture) return nullptr;
  HBITMAP source = piece.picture->Get();
  if (source == nullptr) return nullptr;
  Gdiplus::Bitmap wrapped(source, nullptr);
  if (wrapped.GetLastStatus() != Gdiplus::Ok) return nullptr;
  return CloneArea(&wrapped, piece.area.left, piece.area.top, piece.area.right - piece.area.left,
                   piece.area.bottom - piece.area.top);
}

}  // namespace t7::win
