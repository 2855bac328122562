#include "capture/save_bar_win.h"

#include "capture/capture_geometry.h"
#include "capture/capture_resources.h"
#include "capture/capture_texts.h"
#include "capture/draw_util_win.h"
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
  DeleteObject(surface);
  HPEN edge = CreatePen(PS_SOLID, 1, RGB(21, 139, 185));
  HPEN mark = CreatePen(PS_SOLID, 2, symbol);
  HGDIOBJ oldPen = SelectObject(dc, edge);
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
  SelectObject(dc, oldPen);
  DeleteObject(edge);
  DeleteObject(mark);
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bar;
}

win::Bitmap LoadBarPicture(int resource, COLORREF fallbackSymbol) {
  HBITMAP loaded = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource));
  return win::Bitmap(loaded ? loaded : DrawBarPicture(fallbackSymbol));
}

}  // namespace

CSaveDlg::CSaveDlg() : Dialog(kSaveBarTemplate, {kSaveBarSize.cx, kSaveBarSize.cy}) {}

bool CSaveDlg::OnInitDialog() {
  barNormal_ = LoadBarPicture(kBitmapSaveBar, RGB(128, 134, 140));
  barLit_ = LoadBarPicture(kBitmapSaveBarLit, RGB(21, 139, 185));
  LONG exStyle = GetWindowLongW(hwnd_, GWL_EXSTYLE);
  SetWindowLongW(hwnd_, GWL_EXSTYLE, (exStyle & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
  SetWindowTextW(hwnd_, L"CapturoSaveBar");
  SetWindowPos(hwnd_, HWND_TOPMOST, x, y, kSaveBarSize.cx, kSaveBarSize.cy, SWP_SHOWWINDOW);

  for (auto [button, rect] : {std::pair{&save_, kSaveButtonRect}, {&cancel_, kCancelButtonRect}}) {
    button->CreateButton(hwnd_, 0, ToRECT(rect));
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
  return false;
}

bool CSaveDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_ERASEBKGND:
      result = TRUE;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      HDC source = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(source, barNormal_.Get());
      BitBlt(dc, 0, 0, kSaveBarSize.cx, kSaveBarSize.cy, source, 0, 0, SRCCOPY);
      SelectObject(source, old);
      DeleteDC(source);
      EndPaint(hwnd_, &ps);
      result = 0;
      return true;
    }
    case WM_COMMAND: {
      // Both buttons have number 0: the sender's handle tells them apart.
      HWND from = reinterpret_cast<HWND>(lParam);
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
