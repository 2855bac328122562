/*
 * Makes a window picture for a scale other than 96 DPI straight from the PNG resource. The 96-DPI
 * resource's header gives the size, GDI+ decodes the PNG from a memory stream, and DrawResampled
 * writes into the pixels of a DIB section. A failure on the way gives an empty bitmap, on which
 * SkinPicture::Decode falls back to the 96-DPI resource.
 */
#include "win/scaled_picture_win.h"

#include "win/gdiplus_win.h"
#include "win/skin_picture_win.h"
#include "win/system_library_win.h"

namespace t7::win {

namespace {

// A stream over a copy of the PNG resource's bytes, so that GDI+ decodes it after the call.
IStream* PngResourceStream(int resource) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resource), kPicture200Type);
  if (found == nullptr) return nullptr;
  const DWORD size = SizeofResource(module, found);
  HGLOBAL data = LoadResource(module, found);
  const auto* bytes = static_cast<const BYTE*>(data ? LockResource(data) : nullptr);
  if (bytes == nullptr || size == 0) return nullptr;
  using MemStreamFn = IStream*(WINAPI*)(const BYTE*, UINT);
  const auto memStream = SystemLibrary::Kept<MemStreamFn>(L"shlwapi.dll", "SHCreateMemStream");
  return memStream ? memStream(bytes, static_cast<UINT>(size)) : nullptr;
}

}  // namespace

Bitmap LoadScaledPicture(int resource, DpiScale scale) {
  if (scale.IsDesign() || !EnsureGdiplus()) return Bitmap();
  const SIZE size96 = BitmapResourceSize(resource);
  if (size96.cx <= 0 || size96.cy <= 0) return Bitmap();
  // A 100 x 40 picture becomes 150 x 60 at 144 DPI, whatever size the PNG has.
  const SIZE size = scale.Size(size96);
  IStream* stream = PngResourceStream(resource);
  if (stream == nullptr) return Bitmap();

  Bitmap bitmap;
  {
    // The inner block destroys the decoded picture before the stream it reads from is released.
    Picture png(Gdiplus::Bitmap::FromStream(stream));
    if (png && png->GetLastStatus() == Gdiplus::Ok && png->GetWidth() > 0 && png->GetHeight() > 0) {
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      info.bmiHeader.biWidth = size.cx;
      info.bmiHeader.biHeight = -size.cy;  // top-down, so rows follow GDI+'s order
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      void* bits = nullptr;
      bitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
      bool drawn = false;
      if (bitmap && bits != nullptr) {
        const INT stride = size.cx * 4;
        // The target borrows the section's memory, so it must end before the bitmap is reset
        // below.
        Gdiplus::Bitmap target(size.cx, size.cy, stride, PixelFormat32bppRGB, static_cast<BYTE*>(bits));
        drawn = DrawResampled(target, *png);
      }
      if (!drawn) bitmap.Reset();
    }
  }
  stream->Release();
  return bitmap;
}

}  // namespace t7::win
