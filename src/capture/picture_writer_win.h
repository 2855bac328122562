// Writing a captured bitmap as a picture file through GDI+.
#pragma once

#include <windows.h>
// GDI+ needs these from the Windows headers, which NOMINMAX leaves out.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <optional>
#include <string>

#include "capture/save_format.h"

namespace t7::capture {

struct EncoderMatch {
  UINT index = 0;
  CLSID clsid{};
};
// The first installed encoder whose MIME type equals `mimeType` exactly.
std::optional<EncoderMatch> FindEncoderByMime(const std::wstring& mimeType);

// The encoder parameters of a format: quality for JPEG, none for the others.
class EncoderParametersFor {
 public:
  explicit EncoderParametersFor(const SaveFormat& format);
  // nullptr when the format takes no parameters.
  const Gdiplus::EncoderParameters* get() const { return count_ ? &parameters_ : nullptr; }

 private:
  Gdiplus::EncoderParameters parameters_{};
  ULONG quality_ = 0;
  UINT count_ = 0;
};

// Writes the device-dependent bitmap to `path`; false when the encoder is missing or GDI+
// reports a failure.
bool WritePicture(HBITMAP bitmap, const std::wstring& path, const SaveFormat& format);

}  // namespace t7::capture
