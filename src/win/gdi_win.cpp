/*
 * Copies a rectangle of one bitmap into a new one through two memory DCs, whose selections are
 * undone before the DCs are deleted.
 */
#include "win/gdi_win.h"

namespace t7::win {

Bitmap CutBitmap(HDC dc, HBITMAP source, int left, int top, int width, int height) {
  if (source == nullptr || width <= 0 || height <= 0) return Bitmap();
  Bitmap result(CreateCompatibleBitmap(dc, width, height));
  if (!result) return result;
  MemoryDC from(dc);
  MemoryDC to(dc);
  Selection fromSelection(from, source);
  Selection toSelection(to, result.Get());
  BitBlt(to, 0, 0, width, height, from, left, top, SRCCOPY);
  return result;
}

}  // namespace t7::win
