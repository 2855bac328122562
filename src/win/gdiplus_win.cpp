#include "win/gdiplus_win.h"

namespace t7::win {

GdiplusSession::GdiplusSession() {
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
}

GdiplusSession::~GdiplusSession() {
  if (token_ != 0) Gdiplus::GdiplusShutdown(token_);
}

Picture LoadPicture(const std::wstring& path) {
  Picture picture(Gdiplus::Bitmap::FromFile(path.c_str()));
  if (picture && picture->GetLastStatus() != Gdiplus::Ok) picture.reset();
  return picture;
}

Picture CloneArea(Gdiplus::Bitmap* source, int x, int y, int width, int height) {
  if (source == nullptr || width <= 0 || height <= 0) return nullptr;
  Picture clone(source->Clone(x, y, width, height, PixelFormat32bppARGB));
  if (clone && clone->GetLastStatus() != Gdiplus::Ok) clone.reset();
  return clone;
}

Picture PictureFromBitmap(HBITMAP bitmap) {
  if (bitmap == nullptr) return nullptr;
  Gdiplus::Bitmap wrapped(bitmap, nullptr);
  if (wrapped.GetLastStatus() != Gdiplus::Ok) return nullptr;
  return CloneArea(&wrapped, 0, 0, static_cast<int>(wrapped.GetWidth()),
                   static_cast<int>(wrapped.GetHeight()));
}

Bitmap BitmapFromPicture(Gdiplus::Bitmap* picture, Gdiplus::ARGB background) {
  if (picture == nullptr) return Bitmap();
  HBITMAP bitmap = nullptr;
  if (picture->GetHBITMAP(Gdiplus::Color(background), &bitmap) != Gdiplus::Ok) return Bitmap();
  return Bitmap(bitmap);
}

}  // namespace t7::win
