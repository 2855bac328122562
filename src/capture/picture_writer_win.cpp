#include "capture/picture_writer_win.h"

#include <memory>

namespace t7::capture {

std::optional<EncoderMatch> FindEncoderByMime(const std::wstring& mimeType) {
  UINT count = 0, size = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return std::nullopt;
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
  if (!buffer) return std::nullopt;
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.get());
  if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return std::nullopt;
  for (UINT i = 0; i < count; ++i) {
    if (codecs[i].MimeType && mimeType == codecs[i].MimeType) return EncoderMatch{i, codecs[i].Clsid};
  }
  return std::nullopt;
}

EncoderParametersFor::EncoderParametersFor(const SaveFormat& format) {
  if (format.jpegQuality <= 0) return;
  quality_ = static_cast<ULONG>(format.jpegQuality);
  count_ = 1;
  parameters_.Count = 1;
  parameters_.Parameter[0].Guid = Gdiplus::EncoderQuality;
  parameters_.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
  parameters_.Parameter[0].NumberOfValues = 1;
  parameters_.Parameter[0].Value = &quality_;
}

bool WritePicture(HBITMAP bitmap, const std::wstring& path, const SaveFormat& format) {
  auto encoder = FindEncoderByMime(std::wstring(format.mimeType.begin(), format.mimeType.end()));
  if (!encoder) return false;
  Gdiplus::Bitmap picture(bitmap, nullptr);
  if (picture.GetLastStatus() != Gdiplus::Ok) return false;
  EncoderParametersFor parameters(format);
  if (format.indexedColours) {
    // Not every GDI+ reduces a true-colour picture itself (Wine's writes an empty frame).
    std::unique_ptr<Gdiplus::Bitmap> indexed(picture.Clone(
        0, 0, picture.GetWidth(), picture.GetHeight(), PixelFormat8bppIndexed));
    if (!indexed || indexed->GetLastStatus() != Gdiplus::Ok) return false;
    return indexed->Save(path.c_str(), &encoder->clsid, parameters.get()) == Gdiplus::Ok;
  }
  return picture.Save(path.c_str(), &encoder->clsid, parameters.get()) == Gdiplus::Ok;
}

}  // namespace t7::capture
