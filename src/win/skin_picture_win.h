// The window pictures of the skins, decoded when they are first drawn and let go while their
// window is hidden. Controls that show a part of one refer to it at their rectangle instead of
// keeping copies, so one decoded picture serves every control of a window.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "win/dpi_win.h"
#include "win/gdi_win.h"
#include "win/gdiplus_win.h"

namespace t7::win {

class SkinPicture {
 public:
  SkinPicture() = default;
  // A bitmap resource of the program. Without the resource the picture is empty, or, when
  // `plain` is given, a plain picture of that colour and `plainSize`.
  explicit SkinPicture(int resource, std::optional<COLORREF> plain = std::nullopt,
                       SIZE plainSize = {0, 0});
  SkinPicture(const SkinPicture&) = delete;
  SkinPicture& operator=(const SkinPicture&) = delete;

  // The scale the picture is drawn at: its 96-DPI bitmap at the design scale, else the picture
  // the program carries for displays of more DPI, at the 96-DPI size mapped by the scale. A
  // new scale lets go of the picture decoded at the old one.
  void SetScale(DpiScale scale);
  DpiScale Scale() const { return scale_; }
  // The decoded picture at the scale, loading it on the first call after construction,
  // SetScale or Release.
  HBITMAP Get() const;
  // Frees the decoded picture; the next Get decodes it again.
  void Release() { bitmap_.Reset(); }
  bool Loaded() const { return static_cast<bool>(bitmap_); }
  // The picture's size at its scale, read from the resource's header without decoding it; the
  // plain picture's size without the resource, else (0, 0).
  SIZE Size() const { return scale_.Size(size96_); }
  bool Exists() const { return size96_.cx > 0 && size96_.cy > 0; }

 private:
  HBITMAP Decode() const;

  int resource_ = 0;
  std::optional<COLORREF> plain_;
  SIZE size96_{0, 0};
  DpiScale scale_;
  mutable Bitmap bitmap_;
};

// A piece of a skin picture: what a control shows of it, at `area` (96-DPI pixels) in the
// picture.
struct PictureArea {
  const SkinPicture* picture = nullptr;
  RECT area{};
  explicit operator bool() const { return picture != nullptr; }
  // The area in the picture at the picture's scale.
  RECT Scaled() const { return picture ? picture->Scale().Rect(area) : area; }
};

// The size of a bitmap resource from its header, (0, 0) when the program has none.
SIZE BitmapResourceSize(int resource);

// Draws `width` x `height` pixels of `source` from (x, y) at (0, 0) of `target`; what lies
// outside the source picture is black, as in a cut-out copy of it.
void DrawPictureArea(HDC target, HBITMAP source, int x, int y, int width, int height);

// A GDI+ copy of the area of a skin picture (32-bit ARGB); null without the picture.
Picture CloneArea(const PictureArea& piece);

// The size of a picture file, a PNG's read from its header without decoding it; (0, 0) when
// the file cannot be read.
SIZE PictureFileSize(const std::wstring& path);

}  // namespace t7::win
