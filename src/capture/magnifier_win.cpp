/*
 * Shows an enlarged part of a source picture in a small topmost popup that takes neither
 * activation nor mouse hits. CWinCaptureHelper owns the popup and places it; its CCtrZoom child
 * does the drawing. Create comes first, then SetZoomSource supplies the DC to read from, and until
 * then the child paints nothing. Each call of DodgePointer adapts the popup to the DPI, moves it
 * to another corner if needed and hands the new point to the child, which is invalidated and draws
 * it at its next WM_PAINT.
 */
#include "capture/magnifier_win.h"

namespace t7::capture {

namespace {

constexpr wchar_t kHelperClass[] = L"T7CaptureMagnifier";
constexpr wchar_t kZoomClass[] = L"T7CaptureZoom";
constexpr int kZoomControlId = 1001;
// Without WS_VISIBLE the popup starts hidden, until Show. FrameSize computes from these same
// styles, so a border added here also enters the outer size.
constexpr DWORD kHelperStyle = WS_POPUP | WS_BORDER;
constexpr DWORD kHelperExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;

void RegisterClassOnce(const wchar_t* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSW wc{};
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // A class name can be registered once per module, so a later magnifier finds the class and keeps
  // the procedure and brush of the first registration.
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
  // The class has no background brush, and Proc claims WM_ERASEBKGND as done, so the old picture
  // stays until Paint draws over it and does not flicker.
  RegisterClassOnce(kZoomClass, Proc, nullptr);
  hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, kZoomClass, L"", WS_CHILD | WS_VISIBLE, rect.left,
                          rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kZoomControlId)),
                          GetModuleHandleW(nullptr), this);
  return hwnd_ != nullptr;
}

// Keeps the DC itself, so the DC must stay valid as long as the control may paint. The client area
// is measured at the time of the call, which is why SetPlace calls this again, with the stored
// values, after it has resized the window.
void CCtrZoom::SetZoomSource(HDC source, int screenWidth, int screenHeight) {
  screen_ = {screenWidth, screenHeight};
  source_ = source;
  // Inside the sunken edge: the window less 2 pixels on every side at 96 DPI.
  RECT r{};
  GetClientRect(hwnd_, &r);
  drawing_ = {r.right - r.left, r.bottom - r.top};
}

void CCtrZoom::SetPlace(const RECT& rect, int dpi) {
  dpi_ = dpi;
  SetWindowPos(hwnd_, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetZoomSource(source_, screen_.cx, screen_.cy);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void CCtrZoom::SetPointer(Point point, bool showCoordinates) {
  point_ = point;
  showCoordinates_ = showCoordinates;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void CCtrZoom::Paint() {
  // BeginPaint and EndPaint run even without a source: they validate the update region, and
  // without them WM_PAINT would keep coming.
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  if (source_)
    draw_.DrawMagnified(dc, source_, ScaleForDpi(kZoomSteps[stepIndex_], dpi_), showCoordinates_,
                        drawing_, screen_, point_, dpi_);
  EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK CCtrZoom::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Null for a message that arrives before WM_NCCREATE has stored the pointer, so WM_PAINT tests
  // it.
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
      // Hands the hit on to the window beneath in the same thread, here the popup, which answers
      // the same way.
      return HTTRANSPARENT;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

CWinCaptureHelper::~CWinCaptureHelper() { Destroy(); }

SIZE CWinCaptureHelper::FrameSize(int dpi) {
  const Size client = ScaleForDpi(kMagnifierClientSize, dpi);
  RECT frame{0, 0, client.cx, client.cy};
  // The rectangle grows outwards from the client area, so its size is the difference of the edges:
  // a 1-pixel border turns a client width of 100 into -1 to 101, which is 102.
  AdjustWindowRectEx(&frame, kHelperStyle, FALSE, kHelperExStyle & ~WS_EX_NOACTIVATE);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

bool CWinCaptureHelper::Create(HWND owner, int dpi) {
  // The class outlives every magnifier of the process: its brush is the stock one, which
  // nobody deletes.
  RegisterClassOnce(kHelperClass, Proc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  dpi_ = dpi;
  const SIZE frame = FrameSize(dpi);
  hwnd_ = CreateWindowExW(kHelperExStyle, kHelperClass, L"CapturoZoom", kHelperStyle, 0, 0,
                          frame.cx, frame.cy, owner, nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd_) return false;
  // On a failure the popup stays in hwnd_ until Destroy or the destructor removes it.
  if (!zoom_.Create(hwnd_, ToRECT(ScaleForDpi(kZoomControlRect, dpi)))) return false;
  // The rectangle is the one just used; the call passes on the DPI, which the control's Create
  // does not take.
  zoom_.SetPlace(ToRECT(ScaleForDpi(kZoomControlRect, dpi)), dpi);
  return true;
}

void CWinCaptureHelper::Resize(int dpi) {
  if (dpi == dpi_) return;
  dpi_ = dpi;
  const SIZE frame = FrameSize(dpi);
  // SWP_NOMOVE keeps the top-left corner, so the window grows to the right and down; DodgePointer
  // corrects the position afterwards.
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  zoom_.SetPlace(ToRECT(ScaleForDpi(kZoomControlRect, dpi)), dpi);
}

void CWinCaptureHelper::Destroy() {
  // This destroys the zoom control with its parent. Clearing hwnd_ makes a second call, such as
  // the destructor's, do nothing.
  if (hwnd_) DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

void CWinCaptureHelper::SetZoomSource(HDC source, int screenWidth, int screenHeight) {
  zoom_.SetZoomSource(source, screenWidth, screenHeight);
}

bool CWinCaptureHelper::DodgePointer(bool showCoordinates, Point screenPoint, Point picturePoint,
                                     const Rect& corners, int dpi) {
  RECT before{};
  GetWindowRect(hwnd_, &before);
  Resize(dpi);
  RECT r{};
  GetWindowRect(hwnd_, &r);
  Rect window = FromRECT(r);
  if (!EqualRect(&before, &r) && window.left != corners.left) {
    // Resized away from the top-left corner: it keeps to the bottom-right one.
    window = {corners.right - window.Width(), corners.bottom - window.Height(), corners.right,
              corners.bottom};
    // With corners ending at 1920, 1080 and a new size of 300 by 200, the window goes to 1620,
    // 880.
    SetWindowPos(hwnd_, nullptr, window.left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The qualified name reaches the free function, which the member of the same name hides. It
  // gives a new position, or nothing when the window can stay.
  auto to = t7::capture::DodgePointer(window, corners, screenPoint.x, ScaleForDpi(kMagnifierDodgeMargin, dpi));
  if (to) {
    SetWindowPos(hwnd_, nullptr, to->x, to->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  zoom_.SetPointer(picturePoint, showCoordinates);
  // A resize counts as a move too, since before was taken ahead of Resize.
  return to.has_value() || !EqualRect(&before, &r);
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
      // DefWindowProcW has to answer WM_NCCREATE: returning 0 here would make CreateWindowExW
      // fail.
      break;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace t7::capture
