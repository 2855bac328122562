// GDI+ for the skins: the session of the program, pictures with one owner, area clones.
#pragma once

#include <windows.h>
// GDI+ headers need these two names, which NOMINMAX keeps out of <windows.h>.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "win/gdi_win.h"

namespace t7::win {

// Starts GDI+ for the process on the first call and keeps it running; true while it runs.
// Every picture function below calls it; code that draws with GDI+ without a picture of its
// own (brushes, pens, text) calls it first.
bool EnsureGdiplus();
// True when GDI+ was started by EnsureGdiplus and runs.
bool GdiplusRunning();

// GDI+ for a program that may never draw with it: started by the first EnsureGdiplus call,
// shut down with this object if it was.
class GdiplusOnFirstUse {
 public:
  GdiplusOnFirstUse() = default;
  GdiplusOnFirstUse(const GdiplusOnFirstUse&) = delete;
  GdiplusOnFirstUse& operator=(const GdiplusOnFirstUse&) = delete;
  ~GdiplusOnFirstUse();
};

// GDI+ drawing on a device context, with GDI+ started first (it may be the program's first
// drawing with it).
class GdiplusGraphics : public Gdiplus::Graphics {
 public:
  explicit GdiplusGraphics(HDC dc) : Gdiplus::Graphics((EnsureGdiplus(), dc)) {}
};

// Starts GDI+ for the life of the object.
class GdiplusSession {
 public:
  GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  ~GdiplusSession();
  bool Started() const { return token_ != 0; }

 private:
  ULONG_PTR token_ = 0;
};

using Picture = std::unique_ptr<Gdiplus::Bitmap>;

// A picture file (PNG, BMP, ...); null when it cannot be read.
Picture LoadPicture(const std::wstring& path);
// A copy of the area (x, y, width, height) of `source`; null without a source.
Picture CloneArea(Gdiplus::Bitmap* source, int x, int y, int width, int height);
// Draws `source` over the whole of `target`: pixel for pixel when they have the same size,
// else resampled with a high-quality bicubic filter whose edges take their own pixels (not a
// fade into black). The pixels of `target` are replaced, alpha included.
bool DrawResampled(Gdiplus::Bitmap& target, Gdiplus::Bitmap& source);
// `source` resampled to `size` as DrawResampled draws it, 32-bit ARGB; null without a source.
Picture ResamplePicture(Gdiplus::Bitmap* source, SIZE size);
// A 32-bit picture holding a copy of a device-dependent bitmap.
Picture PictureFromBitmap(HBITMAP bitmap);
struct ImageEncoder {
  UINT index = 0;
  CLSID clsid{};
};
// The first installed encoder whose MIME type equals `mimeType` exactly.
std::optional<ImageEncoder> FindImageEncoder(std::wstring_view mimeType);
// Writes the picture as a PNG file.
bool SavePng(Gdiplus::Bitmap* picture, const std::wstring& path);
// The picture rendered onto `background` as a device-dependent bitmap.
Bitmap BitmapFromPicture(Gdiplus::Bitmap* picture, Gdiplus::ARGB background);

}  // namespace t7::win
