/*
 * Builds a slider from two windows: a bar that paints a backdrop, and a child thumb shaped by its
 * picture. Init creates the bar, whose WM_CREATE handler creates the thumb. A drag makes the thumb
 * post its value to the bar, which updates the accessible names and passes the value on to the
 * owner; a click on the bar moves the thumb and posts to the owner directly. The thumb's picture
 * and window region are made late, on first paint or hit test unless already visible, and made
 * anew after a scale change.
 */
#include "controls/png_slider_win.h"

#include <windowsx.h>

#include <vector>

#include "controls/accessible_name_win.h"
#include "controls/accessible_names.h"
#include "controls/value_bar_math.h"
#include "win/gdi_win.h"
#include "win/skin_file_win.h"
#include "win/text_win.h"

namespace t7 {

win::Region PictureShape(Gdiplus::Bitmap* picture) {
  if (picture == nullptr) return win::Region();
  int width = static_cast<int>(picture->GetWidth());
  int height = static_cast<int>(picture->GetHeight());
  win::Region shape(CreateRectRgn(0, 0, width, height));
  win::Bitmap onBlack = win::BitmapFromPicture(picture, 0xFF000000);
  if (!onBlack || width == 0 || height == 0) return shape;
  BITMAPINFO info = win::TopDown32BitInfo(width, height);
  // 32-bit pixels need no padding at row ends, so row y starts at y * width.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  win::ClientDC screen(nullptr);
  GetDIBits(screen, onBlack.Get(), 0, height, pixels.data(), &info, DIB_RGB_COLORS);
  // The top-left pixel, taken without its top byte, gives the colour to cut. Pixels of that colour
  // go wherever they lie, inside the picture as well as at its edge.
  uint32_t key = pixels[0] & 0xFFFFFF;
  // Runs of key pixels per row, each taken out of the full rectangle.
  for (int y = 0; y < height; ++y) {
    int x = 0;
    while (x < width) {
      if ((pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF) != key) {
        ++x;
        continue;
      }
      int start = x;
      while (x < width && (pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF) == key) ++x;
      win::Region run(CreateRectRgn(start, y, x, y + 1));
      // XOR removes the run because it lies wholly inside the shape and no two runs overlap. Key
      // pixels 0 to 2 of row 5 take out the rectangle (0, 5, 3, 6).
      CombineRgn(shape.Get(), shape.Get(), run.Get(), RGN_XOR);
    }
  }
  return shape;
}

bool CPngHSlider::CreateThumb(HWND bar, int number, const std::wstring& pictureFile) {
  controlId = number;
  // Only the size is read now, from the file's header: the picture is decoded, and the thumb
  // shaped by it, when the thumb is first drawn (its page is shown). A picture let go with the
  // page's pictures is read again when the thumb is next drawn; the shape stays.
  pictureFile_ = pictureFile;
  const SIZE size = win::PictureFileSize(pictureFile);
  pictureWidth = size.cx;
  pictureHeight = size.cy;
  // The track is the bar's rectangle as its owner gave it.
  RECT barClient{};
  const win::Window* barWindow = win::Window::FromHandle(bar);
  if (barWindow != nullptr && barWindow->HasDesignRect()) {
    const RECT& design = barWindow->DesignRect();
    // Moved to start at zero, since the thumb is placed in the bar's client area, and kept in
    // 96-DPI pixels: a bar from 20 to 220 gives a track of 0 to 200.
    barClient = RECT{0, 0, design.right - design.left, design.bottom - design.top};
  } else {
    GetClientRect(bar, &barClient);
  }
  trackLeft = 0;
  trackTop = 0;
  trackRight = barClient.right;
  trackBottom = barClient.bottom;
  minimum = 1;
  maximum = 10;
  RECT rect{0, 0, pictureWidth, pictureHeight};
  if (!CreateOwnClass(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, bar, number)) return false;
  if (IsWindowVisible(hwnd_)) EnsureShaped();  // on the screen already: shaped before it is seen
  SetSliderValue(0);
  dragAllowed = true;
  return true;
}

void CPngHSlider::ApplyShape() {
  win::Region shape = PictureShape(picture.get());
  if (shape && SetWindowRgn(hwnd_, shape.Get(), TRUE)) shape.Release();  // the window owns it now
}

void CPngHSlider::EnsurePicture() {
  if (!picture && !pictureFile_.empty()) picture = win::LoadSkinFile(pictureFile_, LayoutScale());
}

SIZE CPngHSlider::PlacedSize() const { return LayoutScale().Size(SIZE{pictureWidth, pictureHeight}); }

void CPngHSlider::OnLayoutScaleChanged() {
  // The picture and its shape of the old scale go; the thumb takes its place on the new track.
  ReleasePicture();
  if (!pictureFile_.empty()) shaped_ = false;
  if (IsWindowVisible(hwnd_)) EnsureShaped();
  SetSliderValue(currentValue);
}

void CPngHSlider::ReleasePicture() {
  // A picture without a file name is kept, because EnsurePicture couldn't read it again.
  if (!pictureFile_.empty()) picture.reset();
}

void CPngHSlider::SetSliderValue(uint32_t value) {
  const SIZE size = PlacedSize();
  controls::ThumbPlacement placed = controls::PlaceSliderThumb(
      value, minimum, maximum, PlacedTrackLeft(), PlacedTrackRight(), size.cx);
  // Takes the value that PlaceSliderThumb settled on, which callers read back instead of the one
  // they passed.
  currentValue = placed.value;
  const win::DpiScale scale = LayoutScale();
  // Without topAligned the thumb stands on the track's lower edge: a track bottom of 30 and a
  // height of 20 give y = 10.
  int y = topAligned ? scale.Px(trackTop) : scale.Px(trackBottom) - size.cy;
  SetWindowPos(hwnd_, nullptr, placed.left, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  Invalidate();
}

RECT CPngHSlider::RectInBar() const {
  RECT rect{};
  GetWindowRect(hwnd_, &rect);
  MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool CPngHSlider::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  static constexpr win::MessageEntry<CPngHSlider> table[] = {
      {WM_PAINT, &CPngHSlider::OnPaint},
      {WM_NCHITTEST, &CPngHSlider::OnHitTest},
      {WM_PRINTCLIENT, &CPngHSlider::OnPrintClient},
      {WM_ERASEBKGND, &CPngHSlider::OnEraseBackground},
      {WM_LBUTTONDOWN, &CPngHSlider::OnLeftButtonDown},
      {WM_MOUSEMOVE, &CPngHSlider::OnMouseMove},
      {WM_LBUTTONUP, &CPngHSlider::OnLeftButtonUp},
  };
  return win::DispatchMessageTable(*this, table, message, wParam, lParam, result) ||
         Window::OnMessage(message, wParam, lParam, result);
}

void CPngHSlider::EnsureShaped() {
  EnsurePicture();
  if (picture && !shaped_) {
    // Set first, so a handler that comes back here while the region is being set doesn't build it
    // twice. ReleasePicture leaves the flag alone, so a picture read again doesn't reshape the
    // window.
    shaped_ = true;
    ApplyShape();
  }
}

// A point is first asked about before the thumb was drawn: the shape is made now, and a point
// outside it belongs to what lies under the thumb.
LRESULT CPngHSlider::OnHitTest(WPARAM wParam, LPARAM lParam) {
  const bool wasShaped = shaped_;
  EnsureShaped();
  // Only the call that made the shape tests the point itself, because the system chose this window
  // by its full rectangle. For later points the system applies the window region before asking.
  if (!wasShaped && shaped_) {
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT window{};
    GetWindowRect(hwnd_, &window);
    win::Region shape(CreateRectRgn(0, 0, 0, 0));
    // A window region is relative to the window's top-left corner, while the hit point is in
    // screen coordinates, hence the subtraction. ERROR means no region is set, and the default
    // answer applies.
    if (GetWindowRgn(hwnd_, shape.Get()) != ERROR &&
        !PtInRegion(shape.Get(), at.x - window.left, at.y - window.top)) {
      return HTTRANSPARENT;
    }
  }
  return CallDefault(WM_NCHITTEST, wParam, lParam);
}

LRESULT CPngHSlider::OnPaint(WPARAM, LPARAM) {
  // Before BeginPaint, so that the paint is already clipped to the new region.
  EnsureShaped();
  win::PaintDC dc(hwnd_);
  Paint(dc);
  return 0;
}

LRESULT CPngHSlider::OnPrintClient(WPARAM wParam, LPARAM) {
  Paint(reinterpret_cast<HDC>(wParam));
  return 0;
}

void CPngHSlider::Paint(HDC dc) {
  EnsurePicture();
  if (picture) {
    const SIZE size = PlacedSize();
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(picture.get(), 0, 0, size.cx, size.cy);
  }
}

LRESULT CPngHSlider::OnLeftButtonDown(WPARAM, LPARAM lParam) {
  if (disabled || !dragAllowed) return 0;
  SetCapture(hwnd_);
  dragging = true;
  dragStart = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return 0;
}

LRESULT CPngHSlider::OnMouseMove(WPARAM, LPARAM lParam) {
  if (disabled || !dragging) return 0;
  // Both points are in the thumb's own client coordinates, which move with it, so the difference
  // is the distance still to go. Grabbed at 8 with the pointer now at 13, the thumb has 5 pixels
  // to move; distance lost when it settles on a value shows up in the next move.
  int deltaX = GET_X_LPARAM(lParam) - dragStart.x;
  if (controls::IgnoreDragMove(keepInsideAllowedRange, static_cast<int>(currentValue), allowedLow,
                               allowedHigh, deltaX)) {
    return 0;
  }
  RECT rect = RectInBar();
  const int width = PlacedSize().cx;
  int left = controls::DraggedThumbLeft(rect.left, deltaX, PlacedTrackLeft(), PlacedTrackRight(), width);
  int value = controls::SliderValueOfThumb(left, PlacedTrackLeft(), PlacedTrackRight(), width,
                                           static_cast<int>(minimum), static_cast<int>(maximum));
  // The allowed range holds back only where the thumb rests; the message below carries the value
  // before that limit.
  SetSliderValue(static_cast<uint32_t>(controls::HoldInAllowedRange(value, allowedLow, allowedHigh)));
  PostMessageW(GetParent(hwnd_), kSliderValueMessage, static_cast<WPARAM>(value), controlId);
  return 0;
}

LRESULT CPngHSlider::OnLeftButtonUp(WPARAM, LPARAM) {
  if (!dragging) return 0;
  dragging = false;
  ReleaseCapture();
  RECT rect = RectInBar();
  const win::DpiScale scale = LayoutScale();
  int valueLeft = valueRectGiven ? scale.Px(valueRect.left) : PlacedTrackLeft();
  // The thumb's left edge can travel only to the track's end less its own width: a track of 0 to
  // 200 with a thumb of 20 gives 0 to 180.
  int valueRight = valueRectGiven ? scale.Px(valueRect.right) : PlacedTrackRight() - PlacedSize().cx;
  currentValue = static_cast<uint32_t>(controls::SliderReleaseValue(
      rect.left, valueLeft, valueRight, static_cast<int>(minimum), static_cast<int>(maximum)));
  return 0;
}

bool CPngHSliderBar::Init(const std::wstring& pictureFile, HWND ownerWindow, int number, int left,
                          int top, int right, int bottom) {
  // These fields are filled before the window is created, because WM_CREATE arrives inside that
  // call and OnCreate needs the number and the picture file.
  controlId = number;
  minimum = 0;
  maximum = 10;
  thumbPictureFile = pictureFile;
  SIZE thumbSize = win::PictureFileSize(pictureFile);
  thumbWidth = thumbSize.cx;
  thumbHeight = thumbSize.cy;
  owner = ownerWindow;
  barRect = RECT{left, top, right, bottom};
  trackLeft = left;
  trackTop = top;
  trackRight = right;
  trackBottom = bottom;
  // Clipping the thumb out lets the backdrop show only through its shape's holes.
  return CreateOwnClass(L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, barRect, ownerWindow, number);
}

bool CPngHSliderBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  static constexpr win::MessageEntry<CPngHSliderBar> table[] = {
      {WM_CREATE, &CPngHSliderBar::OnCreate},
      {WM_PAINT, &CPngHSliderBar::OnPaint},
      {WM_PRINTCLIENT, &CPngHSliderBar::OnPrintClient},
      {WM_ERASEBKGND, &CPngHSliderBar::OnEraseBackground},
      {WM_LBUTTONDOWN, &CPngHSliderBar::OnLeftButtonDown},
      {WM_ENABLE, &CPngHSliderBar::OnEnable},
      {kSliderValueMessage, &CPngHSliderBar::OnThumbValue},
  };
  return win::DispatchMessageTable(*this, table, message, wParam, lParam, result) ||
         Window::OnMessage(message, wParam, lParam, result);
}

void CPngHSliderBar::SetSliderValue(uint32_t value) {
  thumb.SetSliderValue(value);
  // Reads the value back from the thumb, so the name tells what was placed.
  ShowValueInName(thumb.currentValue);
}

void CPngHSliderBar::ShowValueInName(uint32_t value) {
  const std::wstring name =
      win::Wide(controls::LabelledValue(win::Utf16(label), static_cast<long long>(value)));
  // Both windows get the name, so either one tells the label and the value.
  controls::SetAccessibleName(hwnd_, name);
  controls::SetAccessibleName(thumb.Handle(), name);
}

LRESULT CPngHSliderBar::OnCreate(WPARAM, LPARAM) {
  // Answering WM_CREATE with -1 cancels the creation, so no bar is left without its thumb.
  return thumb.CreateThumb(hwnd_, controlId, thumbPictureFile) ? 0 : -1;
}

LRESULT CPngHSliderBar::OnPaint(WPARAM, LPARAM) {
  win::PaintDC dc(hwnd_);
  Paint(dc);
  return 0;
}

LRESULT CPngHSliderBar::OnPrintClient(WPARAM wParam, LPARAM) {
  Paint(reinterpret_cast<HDC>(wParam));
  return 0;
}

void CPngHSliderBar::Paint(HDC dc) {
  RECT client = ClientRect();
  win::MemoryDC memory(dc);
  win::Bitmap canvas(CreateCompatibleBitmap(dc, client.right, client.bottom));
  win::Selection selection(memory, canvas.Get());
  FillRect(memory, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Cut on first need and reused until the scale changes. With no backdrop at all the bar stays
  // black.
  if (!backdrop && backdropSource) backdrop = win::CloneArea(backdropSource);
  if (backdrop) {
    Gdiplus::Graphics graphics(memory.Get());
    graphics.DrawImage(backdrop.get(), Gdiplus::Rect(0, 0, client.right, client.bottom), 0, 0,
                       client.right, client.bottom, Gdiplus::UnitPixel);
  }
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
}

LRESULT CPngHSliderBar::OnLeftButtonDown(WPARAM, LPARAM lParam) {
  if (thumb.disabled) return 0;
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // The track edges are in the owner's coordinates, so the point is mapped there first: at 96 DPI,
  // x 30 in a bar placed at 50 becomes 80.
  MapWindowPoints(hwnd_, owner, &point, 1);
  const win::DpiScale scale = LayoutScale();
  int value = controls::SliderValueAtPoint(point.x, scale.Px(trackLeft), scale.Px(trackRight), minimum, maximum);
  thumb.SetSliderValue(static_cast<uint32_t>(value));
  ShowValueInName(static_cast<uint32_t>(value));
  PostMessageW(owner, kSliderValueMessage, static_cast<WPARAM>(value), controlId);
  return 0;
}

void CPngHSliderBar::OnLayoutScaleChanged() {
  // A backdrop cut from the owner's picture is cut again at the new scale when next drawn.
  if (backdropSource) backdrop.reset();
  Invalidate();
}

LRESULT CPngHSliderBar::OnEnable(WPARAM wParam, LPARAM) {
  // The thumb's flag is the one switch for both ways of setting a value: its drag handlers and the
  // bar's click handler test it.
  thumb.disabled = wParam == FALSE;
  return 0;
}

LRESULT CPngHSliderBar::OnThumbValue(WPARAM wParam, LPARAM) {
  // The owner takes the value under the pointer, so the name tells that one.
  ShowValueInName(static_cast<uint32_t>(wParam));
  // The owner gets the same message and control number from a drag as from a click on the bar.
  PostMessageW(owner, kSliderValueMessage, wParam, controlId);
  return 0;
}

}  // namespace t7
