// The window pictures on displays of more than 96 DPI. The program carries each window
// picture's bitmap resource again at 200 %, as a PNG under the same number (resource type
// PICTURE200); a window at another scale takes that picture resampled to its own size.
#pragma once

#include <windows.h>

#include "win/dpi_win.h"
#include "win/gdi_win.h"

namespace t7::win {

inline constexpr const wchar_t* kPicture200Type = L"PICTURE200";

// The picture of bitmap resource `resource` for a window at `scale`: the 96-DPI picture's size
// mapped by the scale, drawn from the 200 % PNG, pixel for pixel at 192 DPI and resampled with
// a high-quality bicubic filter at any other scale. A 32-bit DIB section. Null at 96 DPI (the
// bitmap resource itself serves there), without either resource, or when the PNG cannot be
// decoded.
Bitmap LoadScaledPicture(int resource, DpiScale scale);

}  // namespace t7::win
