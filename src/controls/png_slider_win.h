// The picture slider: CPngHSliderBar, a track whose backdrop is a piece of the owner's page
// picture, and CPngHSlider, the thumb shaped by its PNG that slides on it. Changes reach the
// owner as message 2048 (value, bar's control number). Every measure the owner gives or reads
// (tracks, value rectangle, picture sizes) is in 96-DPI pixels; the slider places, draws and
// hit-tests at its layout scale, with the thumb's picture read for that scale.
#pragma once

#include <windows.h>

#include <climits>
#include <cstdint>
#include <string>

#include "win/gdiplus_win.h"
#include "win/skin_picture_win.h"
#include "win/window_win.h"

namespace t7 {

inline constexpr UINT kSliderValueMessage = 0x800;

class CPngHSlider : public win::Window {
 public:
  // Creates the thumb as a visible child of `bar` with the bar's control number, the track
  // (0, 0, bar width, bar height), range 1..10, shaped by the picture; value 0 (the minimum).
  // Its size comes from the picture file's header; the picture is decoded and the shape made
  // at once when the thumb is on the screen, else when it is first drawn or hit-tested.
  bool CreateThumb(HWND bar, int controlId, const std::wstring& pictureFile);
  void SetSliderValue(uint32_t value);
  // Drops the picture read from the file; it is read again when next drawn. The shape stays.
  void ReleasePicture();
  // The thumb's size on the screen: the picture's at the layout scale.
  SIZE PlacedSize() const;

  int controlId = 0;
  win::Picture picture;  // at the layout scale
  int pictureWidth = 0;
  int pictureHeight = 0;
  int trackLeft = 0;
  int trackTop = 0;
  int trackRight = 0;
  int trackBottom = 0;
  bool topAligned = false;
  uint32_t minimum = 1;
  uint32_t maximum = 10;
  // Until the owner narrows it, the allowed range is the whole range.
  int allowedLow = 0;
  int allowedHigh = INT_MAX;
  bool keepInsideAllowedRange = false;
  // Left and right used on release; until the owner sets it, the free track of the thumb.
  RECT valueRect{};
  bool valueRectGiven = false;
  uint32_t currentValue = 1;
  bool dragAllowed = false;
  bool dragging = false;
  POINT dragStart{};
  bool disabled = false;

 protected:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void OnLayoutScaleChanged() override;

 private:
  // The free track's ends and the value rectangle's in the bar at the layout scale.
  int PlacedTrackLeft() const { return LayoutScale().Px(trackLeft); }
  int PlacedTrackRight() const { return LayoutScale().Px(trackRight); }
  void ApplyShape();
  // Decodes the picture if needed and gives the window its shape, once.
  void EnsureShaped();
  // Reads the picture from the file again after it was let go.
  void EnsurePicture();
  std::wstring pictureFile_;
  bool shaped_ = false;  // the window has the picture's shape
  RECT RectInBar() const;
  LRESULT OnPaint(WPARAM, LPARAM);
  LRESULT OnHitTest(WPARAM, LPARAM);
  LRESULT OnPrintClient(WPARAM, LPARAM);
  void Paint(HDC dc);
  LRESULT OnEraseBackground(WPARAM, LPARAM) { return TRUE; }
  LRESULT OnLeftButtonDown(WPARAM, LPARAM);
  LRESULT OnMouseMove(WPARAM, LPARAM);
  LRESULT OnLeftButtonUp(WPARAM, LPARAM);
};

class CPngHSliderBar : public win::Window {
 public:
  // Creates the bar as a visible child of `owner` at `rect` with its thumb.
  bool Init(const std::wstring& thumbPictureFile, HWND owner, int controlId, int left, int top,
            int right, int bottom);
  void SetSliderValue(uint32_t value);

  int controlId = 0;
  // What the slider sets: with the value, the accessible name of the bar and of its thumb
  // ("Pointer speed 10"), kept up to date with every move.
  std::wstring label;
  std::wstring thumbPictureFile;
  int thumbWidth = 0;
  int thumbHeight = 0;
  RECT barRect{};
  // The bar's extent in the owner's client coordinates; the bar's rectangle until set.
  int trackLeft = 0;
  int trackTop = 0;
  int trackRight = 0;
  int trackBottom = 0;
  HWND owner = nullptr;
  int minimum = 0;
  int maximum = 10;
  win::Picture backdrop;
  // Where the backdrop comes from when it is not set: a piece of the owner's page picture,
  // copied when the bar is first drawn.
  win::PictureArea backdropSource;
  CPngHSlider thumb;

  // Drops a backdrop taken from `backdropSource` and the thumb's picture; each comes back
  // when next drawn.
  void ReleasePictures() {
    if (backdropSource) backdrop.reset();
    thumb.ReleasePicture();
  }

 protected:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void OnLayoutScaleChanged() override;

 private:
  LRESULT OnCreate(WPARAM, LPARAM);
  LRESULT OnPaint(WPARAM, LPARAM);
  LRESULT OnHitTest(WPARAM, LPARAM);
  LRESULT OnPrintClient(WPARAM, LPARAM);
  void Paint(HDC dc);
  LRESULT OnEraseBackground(WPARAM, LPARAM) { return TRUE; }
  LRESULT OnLeftButtonDown(WPARAM, LPARAM);
  LRESULT OnEnable(WPARAM, LPARAM);
  LRESULT OnThumbValue(WPARAM, LPARAM);
  void ShowValueInName(uint32_t value);
};

// The region of a picture drawn onto black, without every pixel of its top-left pixel's colour.
win::Region PictureShape(Gdiplus::Bitmap* picture);

}  // namespace t7
