/*
 * Saves a bitmap through the GDI+ encoder that matches the format's MIME type. WritePicture finds
 * the encoder, wraps the bitmap, reduces it to a palette if the format asks for that, and saves it
 * with the parameters built by EncoderParametersFor. Any failed step ends the work with false.
 */
#include "capture/picture_writer_win.h"

#include "win/text_win.h"

#include <memory>

namespace t7::capture {

EncoderParametersFor::EncoderParametersFor(const SaveFormat& format) {
  if (format.jpegQuality <= 0) return;
  quality_ = static_cast<ULONG>(format.jpegQuality);
  count_ = 1;
  parameters_.Count = 1;
  parameters_.Parameter[0].Guid = Gdiplus::EncoderQuality;
  parameters_.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
  parameters_.Parameter[0].NumberOfValues = 1;
  // GDI+ gets the address of the member, not its value, so this object must live until Save has
  // returned.
  parameters_.Parameter[0].Value = &quality_;
}

bool WritePicture(HBITMAP bitmap, const std::wstring& path, const SaveFormat& format) {
  auto encoder = win::FindImageEncoder(win::Wide(format.mimeType));
  if (!encoder) return false;
  Gdiplus::Bitmap picture(bitmap, nullptr);
  if (picture.GetLastStatus() != Gdiplus::Ok) return false;
  EncoderParametersFor parameters(format);
  if (format.indexedColours) {
    // Not every GDI+ reduces a true-colour picture itself (Wine's writes an empty frame).
    std::unique_ptr<Gdiplus::Bitmap> indexed(picture.Clone(
        0, 0, picture.GetWidth(), picture.GetHeight(), PixelFormat8bppIndexed));
    // Clone can return null or an object in a failed state, so both are checked before saving.
    if (!indexed || indexed->GetLastStatus() != Gdiplus::Ok) return false;
    return indexed->Save(path.c_str(), &encoder->clsid, parameters.get()) == Gdiplus::Ok;
  }
  return picture.Save(path.c_str(), &encoder->clsid, parameters.get()) == Gdiplus::Ok;
}

}  // namespace t7::capture
