// The save bar's owner-drawn push button: its normal, hover and pressed looks are pieces cut
// from the bar's pictures at the button's own rectangle, with the caption drawn over them.
#pragma once

#include <windows.h>

#include <string>

namespace t7::capture {

class SaveBarButton {
 public:
  SaveBarButton() = default;
  ~SaveBarButton();
  SaveBarButton(const SaveBarButton&) = delete;
  SaveBarButton& operator=(const SaveBarButton&) = delete;

  // A visible owner-drawn child with control number 0 and an empty window caption.
  bool Create(HWND parent, const RECT& rect);
  HWND hwnd() const { return hwnd_; }
  // Copies the area `rect` of each source that holds a bitmap; a null source keeps the slot.
  void CutPictures(HBITMAP normal, HBITMAP hover, HBITMAP pressed, const RECT& rect);
  void SetText(const std::wstring& caption);
  // For the owner's WM_DRAWITEM.
  void Draw(const DRAWITEMSTRUCT& item);

  COLORREF normalTextColour = RGB(83, 97, 103);
  COLORREF hoverTextColour = RGB(255, 255, 255);
  COLORREF pressedTextColour = RGB(38, 29, 5);

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void SetHover(bool hover);

  HWND hwnd_ = nullptr;
  WNDPROC buttonProc_ = nullptr;
  HBITMAP normal_ = nullptr;
  HBITMAP hover_ = nullptr;
  HBITMAP pressed_ = nullptr;
  std::wstring caption_;
  bool hovering_ = false;
};

}  // namespace t7::capture
