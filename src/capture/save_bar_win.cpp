/*
 * Shows the Save / Cancel bar as a topmost tool window whose background and buttons come from the
 * same two pictures. OnInitDialog loads or draws the pictures, scales them to the monitor's DPI,
 * places the window and cuts the button looks from them. OnMessage then paints the normal picture
 * as background and turns button clicks into OnOK or OnCancel. The position and `dpi` are read
 * during initialisation, so they must be set before that.
 */
#include "capture/save_bar_win.h"

#include "capture/capture_geometry.h"
#include "capture/capture_resources.h"
#include "capture/capture_texts.h"
#include "capture/draw_util_win.h"
#include "win/gdiplus_win.h"
#include "win/text_win.h"

namespace t7::capture {

namespace {

constexpr int kSaveBarTemplate = 142;

// The bar as the artwork shows it, for a build without the bar pictures: a dark bar in two
// halves with a disk on the left and a cross on the right, in `symbol` colour.
HBITMAP DrawBarPicture(COLORREF symbol) {
  HDC screen = GetDC(nullptr);
  HBITMAP bar = CreateCompatibleBitmap(screen, kSaveBarSize.cx, kSaveBarSize.cy);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bar);
  RECT all{0, 0, kSaveBarSize.cx, kSaveBarSize.cy};
  HBRUSH surface = CreateSolidBrush(RGB(14, 16, 18));
  FillRect(dc, &all, surface);
  // The brush was only passed to FillRect and never selected, so it can be deleted at once, unlike
  // the pens below.
  DeleteObject(surface);
  HPEN edge = CreatePen(PS_SOLID, 1, RGB(21, 139, 185));
  HPEN mark = CreatePen(PS_SOLID, 2, symbol);
  HGDIOBJ oldPen = SelectObject(dc, edge);
  // With the null brush, Rectangle draws outlines only and leaves the dark surface visible inside.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 0, 0, kSaveBarSize.cx, kSaveBarSize.cy);
  MoveToEx(dc, 77, 5, nullptr);
  LineTo(dc, 77, 24);
  SelectObject(dc, mark);
  Rectangle(dc, 9, 9, 20, 21);  // disk
  Rectangle(dc, 12, 9, 17, 13);
  MoveToEx(dc, 88, 10, nullptr);  // cross
  LineTo(dc, 97, 19);
  MoveToEx(dc, 96, 10, nullptr);
  LineTo(dc, 87, 19);
  SelectObject(dc, oldBrush);
  // A pen that is still selected must not be deleted, so the old one goes back first.
  SelectObject(dc, oldPen);
  DeleteObject(edge);
  DeleteObject(mark);
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bar;
}

win::Bitmap LoadBarPicture(int resource, COLORREF fallbackSymbol) {
  // LoadBitmapW returns null when the program has no such resource, and the drawn bar takes its
  // place.
  HBITMAP loaded = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource));
  return win::Bitmap(loaded ? loaded : DrawBarPicture(fallbackSymbol));
}

// The picture stretched to `size` with a bicubic filter, its edge pixels repeated outward so
// that the border does not fade; the picture itself when it already has the size or the
// stretch fails.
win::Bitmap ScaledPicture(win::Bitmap picture, Size size) {
  BITMAP info{};
  // A null picture, a failed query or a size that already fits returns the input unchanged. This
  // also avoids blurring the artwork with a needless resample.
  if (!picture.Get() || !GetObjectW(picture.Get(), sizeof info, &info) ||
      (info.bmWidth == size.cx && info.bmHeight == size.cy))
    return picture;
  win::Picture source = win::PictureFromBitmap(picture.Get());
  if (!source) return picture;
  Gdiplus::Bitmap scaled(size.cx, size.cy, PixelFormat32bppARGB);
  {
    // The inner block destroys the Graphics object before the pixels are read out below, so that
    // no drawing is still pending.
    Gdiplus::Graphics g(&scaled);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    // Half-pixel offset samples at pixel centres; otherwise the enlarged picture would sit
    // slightly up and to the left.
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    Gdiplus::ImageAttributes edges;
    edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    g.DrawImage(source.get(), Gdiplus::Rect(0, 0, size.cx, size.cy), 0, 0, info.bmWidth,
                info.bmHeight, Gdiplus::UnitPixel, &edges);
  }
  HBITMAP result = nullptr;
  // GetHBITMAP creates a new GDI bitmap that does not depend on `scaled`, so it can be returned
  // after `scaled` is gone.
  if (scaled.GetHBITMAP(Gdiplus::Color(0, 0, 0), &result) != Gdiplus::Ok || !result) return picture;
  return win::Bitmap(result);
}

}  // namespace

CSaveDlg::CSaveDlg() : Dialog(kSaveBarTemplate, {kSaveBarSize.cx, kSaveBarSize.cy}) {}

bool CSaveDlg::OnInitDialog() {
  const Size size = ScaleForDpi(kSaveBarSize, dpi);
  // Both pictures must be ready before the window is shown and the buttons are cut, because
  // WM_PAINT and CutPictures read them.
  barNormal_ = ScaledPicture(LoadBarPicture(kBitmapSaveBar, RGB(128, 134, 140)), size);
  barLit_ = ScaledPicture(LoadBarPicture(kBitmapSaveBarLit, RGB(21, 139, 185)), size);
  LONG exStyle = GetWindowLongW(hwnd_, GWL_EXSTYLE);
  // WS_EX_APPWINDOW would force a taskbar button; WS_EX_TOOLWINDOW keeps the bar off the taskbar
  // and out of Alt+Tab.
  SetWindowLongW(hwnd_, GWL_EXSTYLE, (exStyle & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
  SetWindowTextW(hwnd_, L"CapturoSaveBar");
  SetWindowPos(hwnd_, HWND_TOPMOST, x, y, size.cx, size.cy, SWP_SHOWWINDOW);

  // The list holds pointers to the two members, so the loop sets up the real buttons although the
  // pairs are copied.
  for (auto [button, rect96] : {std::pair{&save_, kSaveButtonRect}, {&cancel_, kCancelButtonRect}}) {
    const Rect rect = ScaleForDpi(rect96, dpi);
    button->captionHeight = ScaleForDpi(kSaveButtonFontHeight, dpi);
    button->CreateButton(hwnd_, 0, ToRECT(rect));
    // The rectangle scales with the same DPI as the pictures, so each piece lines up with the
    // background around it. Hover and pressed share the lit picture, and below also the text
    // colour.
    button->CutPictures(barNormal_.Get(), barLit_.Get(), barLit_.Get(), nullptr, ToRECT(rect));
    button->normalTextColour = RGB(159, 165, 176);
    button->hoverTextColour = RGB(78, 161, 177);
    button->pressedTextColour = RGB(78, 161, 177);
  }
  const CaptureTexts& texts = TextsFor(GetSystemDefaultLangID());
  save_.SetText(win::Wide(texts.save));
  cancel_.SetText(win::Wide(texts.cancel));
  SetForegroundWindow(hwnd_);
  SetFocus(hwnd_);
  // The window has taken the focus itself; by the WM_INITDIALOG convention, false keeps the dialog
  // manager from moving it to a control.
  return false;
}

bool CSaveDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_ERASEBKGND:
      // WM_PAINT copies the full bar, so the background needs no erasing.
      result = TRUE;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      HDC source = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(source, barNormal_.Get());
      const Size size = ScaleForDpi(kSaveBarSize, dpi);
      BitBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
      SelectObject(source, old);
      DeleteDC(source);
      EndPaint(hwnd_, &ps);
      result = 0;
      return true;
    }
    case WM_COMMAND: {
      // Both buttons have number 0: the sender's handle tells them apart.
      HWND from = reinterpret_cast<HWND>(lParam);
      // Menu and accelerator commands carry no sender handle. Those, and clicks once handled here,
      // go on to the base class.
      if (from != nullptr && HIWORD(wParam) == BN_CLICKED) {
        if (from == save_.Handle()) OnOK();
        if (from == cancel_.Handle()) OnCancel();
      }
      break;
    }
  }
  return Dialog::OnMessage(message, wParam, lParam, result);
}

}  // namespace t7::capture
