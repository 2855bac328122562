/*
 * Keeps GDI+ running on one process-wide token and loads, cuts, resamples, converts and saves
 * pictures with it. The functions that make a Picture call EnsureGdiplus first and turn a failed
 * start or a bad GDI+ status into null, so a caller has one pointer to test. DrawResampled and
 * BitmapFromPicture start nothing: the pictures they are given imply that GDI+ runs.
 * GdiplusSession holds a token of its own, which GdiplusRunning does not see.
 */
#include "win/gdiplus_win.h"

#include <vector>

namespace t7::win {

namespace {
// The process's own start of GDI+ (the user-interface thread's; no other thread draws).
ULONG_PTR firstUseToken = 0;
}  // namespace

bool EnsureGdiplus() {
  if (firstUseToken == 0) {
    Gdiplus::GdiplusStartupInput input;
    // A failed start leaves the token at zero, so the next call tries again.
    if (Gdiplus::GdiplusStartup(&firstUseToken, &input, nullptr) != Gdiplus::Ok) firstUseToken = 0;
  }
  return firstUseToken != 0;
}

bool GdiplusRunning() { return firstUseToken != 0; }

GdiplusOnFirstUse::~GdiplusOnFirstUse() {
  // GDI+ objects must be destroyed before the shutdown, so pictures may not outlive this object.
  if (firstUseToken != 0) Gdiplus::GdiplusShutdown(firstUseToken);
  firstUseToken = 0;
}

GdiplusSession::GdiplusSession() {
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
}

GdiplusSession::~GdiplusSession() {
  if (token_ != 0) Gdiplus::GdiplusShutdown(token_);
}

Picture LoadPicture(const std::wstring& path) {
  if (!EnsureGdiplus()) return nullptr;
  // FromFile can return an object even for an unreadable file; the failure shows only in its
  // status. The picture keeps the file open while it lives.
  Picture picture(Gdiplus::Bitmap::FromFile(path.c_str()));
  if (picture && picture->GetLastStatus() != Gdiplus::Ok) picture.reset();
  return picture;
}

Picture CloneArea(Gdiplus::Bitmap* source, int x, int y, int width, int height) {
  if (source == nullptr || width <= 0 || height <= 0 || !EnsureGdiplus()) return nullptr;
  Picture clone(source->Clone(x, y, width, height, PixelFormat32bppARGB));
  if (clone && clone->GetLastStatus() != Gdiplus::Ok) clone.reset();
  return clone;
}

bool DrawResampled(Gdiplus::Bitmap& target, Gdiplus::Bitmap& source) {
  const UINT width = target.GetWidth(), height = target.GetHeight();
  if (width == 0 || height == 0 || source.GetWidth() == 0 || source.GetHeight() == 0) return false;
  Gdiplus::Graphics graphics(&target);
  const bool sameSize = source.GetWidth() == width && source.GetHeight() == height;
  graphics.SetInterpolationMode(sameSize ? Gdiplus::InterpolationModeNearestNeighbor
                                         : Gdiplus::InterpolationModeHighQualityBicubic);
  // Samples at pixel centres, so that an enlarged picture is not shifted by half a pixel towards
  // the top left.
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  Gdiplus::ImageAttributes edges;
  // The bicubic filter reads past the border of the source; mirrored tiling gives it picture
  // pixels there instead of transparent ones.
  edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  return graphics.DrawImage(&source, Gdiplus::Rect(0, 0, static_cast<INT>(width), static_cast<INT>(height)),
                            0, 0, static_cast<INT>(source.GetWidth()), static_cast<INT>(source.GetHeight()),
                            Gdiplus::UnitPixel, &edges) == Gdiplus::Ok;
}

Picture ResamplePicture(Gdiplus::Bitmap* source, SIZE size) {
  if (source == nullptr || size.cx <= 0 || size.cy <= 0 || !EnsureGdiplus()) return nullptr;
  Picture target(new Gdiplus::Bitmap(size.cx, size.cy, PixelFormat32bppARGB));
  if (target->GetLastStatus() != Gdiplus::Ok || !DrawResampled(*target, *source)) return nullptr;
  return target;
}

Picture PictureFromBitmap(HBITMAP bitmap) {
  if (bitmap == nullptr || !EnsureGdiplus()) return nullptr;
  Gdiplus::Bitmap wrapped(bitmap, nullptr);
  if (wrapped.GetLastStatus() != Gdiplus::Ok) return nullptr;
  // The clone has pixels of its own in ARGB, so the caller may delete the GDI bitmap afterwards.
  return CloneArea(&wrapped, 0, 0, static_cast<int>(wrapped.GetWidth()),
                   static_cast<int>(wrapped.GetHeight()));
}

std::optional<ImageEncoder> FindImageEncoder(std::wstring_view mimeType) {
  UINT count = 0, bytes = 0;
  if (!EnsureGdiplus() || Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) {
    return std::nullopt;
  }
  // The size in bytes exceeds count times the structure, because the strings that MimeType and the
  // other members point to follow in the same buffer. Only values are returned from it, since
  // those pointers end with it.
  std::vector<BYTE> buffer(bytes);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok) return std::nullopt;
  for (UINT i = 0; i < count; ++i) {
    if (encoders[i].MimeType && mimeType == encoders[i].MimeType) {
      return ImageEncoder{i, encoders[i].Clsid};
    }
  }
  return std::nullopt;
}

bool SavePng(Gdiplus::Bitmap* picture, const std::wstring& path) {
  auto png = FindImageEncoder(L"image/png");
  return picture != nullptr && png &&
         picture->Save(path.c_str(), &png->clsid, nullptr) == Gdiplus::Ok;
}

Bitmap BitmapFromPicture(Gdiplus::Bitmap* picture, Gdiplus::ARGB background) {
  if (picture == nullptr) return Bitmap();
  HBITMAP bitmap = nullptr;
  if (picture->GetHBITMAP(Gdiplus::Color(background), &bitmap) != Gdiplus::Ok) return Bitmap();
  // GetHBITMAP hands over a new handle that its caller must delete; the returned owner does that.
  return Bitmap(bitmap);
}

}  // namespace t7::win
