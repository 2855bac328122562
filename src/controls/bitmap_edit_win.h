// CBitmapEdit: a single-line edit box over a piece of the page picture. With ES_NUMBER it
// keeps its number within limits; every text change is posted to the owner as 2050.
#pragma once

#include <windows.h>

#include <climits>

#include "win/gdi_win.h"
#include "win/gdiplus_win.h"
#include "win/skin_picture_win.h"
#include "win/window_win.h"

namespace t7 {

inline constexpr UINT kEditChangedMessage = 0x802;

class CBitmapEdit : public win::Window {
 public:
  // Creates the edit as a visible child of `owner` at `rect` with the extra edit styles. Its
  // rectangle, font height and background area are 96-DPI pixels, used at the layout scale.
  bool CreateEdit(HWND owner, int controlId, const RECT& rect, DWORD editStyle = 0);
  // The background becomes the area (x, y, width, height) of `source`, a picture at the
  // edit's layout scale.
  void SetBackground(Gdiplus::Bitmap* source, int x, int y, int width, int height);
  // The same background taken from a piece of a skin picture when the edit is first drawn.
  void SetBackground(const win::PictureArea& source);
  // Drops a background taken from a skin picture; the next drawing takes it again.
  void ReleaseBackground();

  int fontHeight = 14;
  int lowestNumber = 0;
  int highestNumber = INT_MAX;
  win::Picture backgroundPicture;
  win::Brush backgroundBrush;
  win::Font font;
  win::PictureArea backgroundSource;

 protected:
  void OnAttached() override;
  void OnLayoutScaleChanged() override;
  bool OnReflected(win::Reflection kind, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) override;

 private:
  void OnTextChanged();
  void MakeBrush();
  void MakeFont();
};

}  // namespace t7
