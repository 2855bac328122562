#include "capture/save_bar_win.h"

#include "capture/capture_geometry.h"
#include "capture/capture_resources.h"
#include "capture/draw_util_win.h"
#include "capture/modal_loop_win.h"

namespace t7::capture {

namespace {

constexpr wchar_t kBarClass[] = L"T7CaptureSaveBar";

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

HBITMAP LoadBarPicture(int resource, COLORREF fallbackSymbol) {
  HBITMAP loaded = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource));
  return loaded ? loaded : DrawBarPicture(fallbackSymbol);
}

}  // namespace

CSaveDlg::~CSaveDlg() {
  if (hwnd_) DestroyWindow(hwnd_);
  if (barNormal_) DeleteObject(barNormal_);
  if (barLit_) DeleteObject(barLit_);
}

bool CSaveDlg::Run(HWND owner) {
  WNDCLASSW wc{};
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!GetClassInfoW(instance, kBarClass, &wc)) {
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kBarClass;
    RegisterClassW(&wc);
  }
  hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kBarClass, L"CapturoSaveBar",
                          WS_POPUP, x, y, kSaveBarSize.cx, kSaveBarSize.cy, owner, nullptr,
                          instance, this);
  if (!hwnd_ || !Initialise()) {
    End(false);
  } else {
    RunModalLoop(owner, &done_, [this](MSG& msg) {
      if (msg.message != WM_KEYDOWN || !IsMessageFor(msg, hwnd_)) return false;
      if (msg.wParam == VK_RETURN) End(true);
      else if (msg.wParam == VK_ESCAPE) End(false);
      else return false;
      return true;
    });
  }
  if (hwnd_) DestroyWindow(hwnd_);
  hwnd_ = nullptr;
  return saved_;
}

bool CSaveDlg::Initialise() {
  barNormal_ = LoadBarPicture(kBitmapSaveBar, RGB(128, 134, 140));
  barLit_ = LoadBarPicture(kBitmapSaveBarLit, RGB(21, 139, 185));
  if (!save_.Create(hwnd_, ToRECT(kSaveButtonRect)) ||
      !cancel_.Create(hwnd_, ToRECT(kCancelButtonRect)))
    return false;
  for (auto [button, rect] : {std::pair{&save_, kSaveButtonRect}, {&cancel_, kCancelButtonRect}}) {
    button->CutPictures(barNormal_, barLit_, barLit_, ToRECT(rect));
    button->normalTextColour = RGB(159, 165, 176);
    button->hoverTextColour = RGB(78, 161, 177);
    button->pressedTextColour = RGB(78, 161, 177);
  }
  bool chinese = GetSystemDefaultLangID() == 0x0804;
  save_.SetText(chinese ? L"\u4fdd\u5b58" : L"Save");
  cancel_.SetText(chinese ? L"\u53d6\u6d88" : L"Cancel");
  SetWindowPos(hwnd_, HWND_TOPMOST, x, y, kSaveBarSize.cx, kSaveBarSize.cy, SWP_SHOWWINDOW);
  SetForegroundWindow(hwnd_);
  SetFocus(hwnd_);
  return true;
}

void CSaveDlg::End(bool save) {
  saved_ = save;
  done_ = true;
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

LRESULT CALLBACK CSaveDlg::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<CSaveDlg*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      HDC source = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(source, self->barNormal_);
      BitBlt(dc, 0, 0, kSaveBarSize.cx, kSaveBarSize.cy, source, 0, 0, SRCCOPY);
      SelectObject(source, old);
      DeleteDC(source);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (item->hwndItem == self->save_.hwnd()) self->save_.Draw(*item);
      else if (item->hwndItem == self->cancel_.hwnd()) self->cancel_.Draw(*item);
      return TRUE;
    }
    case WM_COMMAND: {
      // Both buttons have number 0: the sender's handle tells them apart.
      HWND from = reinterpret_cast<HWND>(lp);
      if (HIWORD(wp) == BN_CLICKED && from == self->save_.hwnd()) self->End(true);
      else if (HIWORD(wp) == BN_CLICKED && from == self->cancel_.hwnd()) self->End(false);
      return 0;
    }
    case WM_CLOSE:
      self->End(false);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace t7::capture
