// Writing a captured bitmap as a picture file through GDI+.
#pragma once

#include <string>

#include "capture/save_format.h"
#include "win/gdiplus_win.h"

namespace t7::capture {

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
