#include "capture/magnifier_win.h"

namespace t7::capture {

namespace {

constexpr wchar_t kHelperClass[] = L"T7CaptureMagnifier";
constexpr wchar_t kZoomClass[] = L"T7CaptureZoom";
constexpr int kZoomControlId = 1001;
// 137 x 124 and 135 x 122 dialog units of the 8-point dialog font, in pixels.
constexpr SIZE kClientSize{205, 201};
constexpr RECT kZoomRect{1, 1, 203, 199};

void RegisterClassOnce(const wchar_t* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSW wc{};
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (GetClassInfoW(instance, name, &wc)) return;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClassW(&wc);
}

}  // namespace

bool CCtrZoom::Create(HWND parent, const RECT& rect) {
  RegisterClassOnce(kZoomClass, Proc, nullptr);
  hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, kZoomClass, L"", WS_CHILD | WS_VISIBLE, rect.left,
                          rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kZoomControlId)),
                          GetModuleHandleW(nullptr), this);
  return hwnd_ != nullptr;
}

void CCtrZoom::SetZoomSource(HDC source, int screenWidth, int screenHeight) {
  screen_ = {screenWidth, screenHeight};
  source_ = source;
  RECT r{};
  GetWindowRect(hwnd_, &r);
  drawing_ = {r.right - r.left - 4, r.bottom - r.top - 4};
}

void CCtrZoom::SetPointer(Point point, bool showCoordinates) {
  point_ = point;
  showCoordinates_ = showCoordinates;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void CCtrZoom::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  if (source_)
    draw_.DrawMagnified(dc, source_, kZoomSteps[stepIndex_], showCoordinates_, drawing_, screen_,
                        point_);
  EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK CCtrZoom::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<CCtrZoom*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      if (self) {
        self->Paint();
        return 0;
      }
      break;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

CWinCaptureHelper::~CWinCaptureHelper() { Destroy(); }

bool CWinCaptureHelper::Create(HWND owner) {
  // The class outlives every magnifier of the process: its brush is the stock one, which
  // nobody deletes.
  RegisterClassOnce(kHelperClass, Proc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECT frame{0, 0, kClientSize.cx, kClientSize.cy};
  AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
  hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kHelperClass,
                          L"CapturoZoom", WS_POPUP | WS_BORDER, 0, 0, frame.right - frame.left,
                          frame.bottom - frame.top, owner, nullptr, GetModuleHandleW(nullptr),
                          this);
  if (!hwnd_) return false;
  return zoom_.Create(hwnd_, kZoomRect);
}

void CWinCaptureHelper::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

void CWinCaptureHelper::SetZoomSource(HDC source, int screenWidth, int screenHeight) {
  screen_ = {screenWidth, screenHeight};
  zoom_.SetZoomSource(source, screenWidth, screenHeight);
}

bool CWinCaptureHelper::DodgePointer(bool showCoordinates, int x, int y) {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  auto to = t7::capture::DodgePointer(FromRECT(r), screen_.cx, screen_.cy, x);
  if (to) {
    SetWindowPos(hwnd_, nullptr, to->x, to->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  zoom_.SetPointer({x, y}, showCoordinates);
  return to.has_value();
}

void CWinCaptureHelper::Show(bool show) {
  ShowWindow(hwnd_, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

LRESULT CALLBACK CWinCaptureHelper::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // The pointer passes through to the overlay beneath, so a pointer that lands on the
    // magnifier still moves the selection and makes it jump away.
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_CTLCOLORSTATIC: {
      SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
      SetTextColor(reinterpret_cast<HDC>(wp), RGB(41, 41, 41));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace t7::capture
