#include "capture/capture_overlay_win.h"

#include <windowsx.h>

#include "capture/capture_resources.h"
#include "capture/modal_loop_win.h"
#include "capture/save_bar_win.h"
#include "capture/window_tree_win.h"

namespace t7::capture {

namespace {

constexpr wchar_t kOverlayClass[] = L"T7CaptureOverlay";
constexpr UINT_PTR kDesktopTimer = 3;
constexpr DWORD kRepaintPause = 30;  // lets the screen repaint after the magnifier moved or hid

HCURSOR LoadCursorOrArrow(int resource) {
  HCURSOR c = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource));
  return c ? c : LoadCursorW(nullptr, IDC_ARROW);
}

}  // namespace

HBITMAP RunCaptureOverlay(HWND owner, int kind) {
  if (kind < 0 || kind > 2) return nullptr;
  CWinCapture overlay(static_cast<CaptureKind>(kind));
  if (!overlay.RunModal(owner)) return nullptr;
  return overlay.GetCaptureBitmap();
}

CWinCapture::~CWinCapture() {
  if (hwnd_) DestroyWindow(hwnd_);
  ReleaseFrozenPicture();
}

bool CWinCapture::RunModal(HWND owner) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  if (!GetClassInfoW(instance, kOverlayClass, &wc)) {
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.lpszClassName = kOverlayClass;
    RegisterClassW(&wc);
  }
  hwnd_ = CreateWindowExW(0, kOverlayClass, L"CapturoOverlay", WS_POPUP, 0, 0, 0, 0, owner,
                          nullptr, instance, this);
  if (!hwnd_ || !OnInitDialog()) {
    End(false);
  } else {
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    SetFocus(hwnd_);
    RunModalLoop(owner, &done_, [this](MSG& msg) { return PreTranslate(msg); });
  }
  // The magnifier goes first, then the overlay; the frozen picture stays selected until the
  // picture is taken.
  if (memoryDC_ && previousBitmap_) SelectObject(memoryDC_, previousBitmap_);
  previousBitmap_ = nullptr;
  magnifier_.Destroy();
  if (hwnd_) DestroyWindow(hwnd_);
  hwnd_ = nullptr;
  return ok_;
}

bool CWinCapture::OnInitDialog() {
  windowTree_ = BuildDesktopWindowTree();
  screenWidth_ = GetSystemMetrics(SM_CXSCREEN);
  screenHeight_ = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  screenPicture_ = CreateCompatibleBitmap(screen, screenWidth_, screenHeight_);
  memoryDC_ = CreateCompatibleDC(screen);
  bool frozen = false;
  if (screenPicture_ && memoryDC_) {
    previousBitmap_ = SelectObject(memoryDC_, screenPicture_);
    frozen = BitBlt(memoryDC_, 0, 0, screenWidth_, screenHeight_, screen, 0, 0, SRCCOPY) != 0;
  }
  ReleaseDC(nullptr, screen);
  if (!frozen) return false;

  windowCursor_ = LoadCursorOrArrow(kCursorWindowKind);
  regionCursor_ = LoadCursorOrArrow(kCursorRegionKind);
  if (kind_ == CaptureKind::Desktop) {
    selection_ = {0, 0, screenWidth_, screenHeight_};
    SetTimer(hwnd_, kDesktopTimer, 100, nullptr);
    AssertTopmost();
    return true;
  }
  SetCursorPos(screenWidth_ / 2, screenHeight_ / 2);
  AssertTopmost();
  if (magnifier_.Create(hwnd_)) {
    magnifier_.SetZoomSource(memoryDC_, screenWidth_, screenHeight_);
    if (kind_ == CaptureKind::Region && style_.showMagnifier) magnifier_.Show(true);
  }
  return true;
}

void CWinCapture::AssertTopmost() {
  SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, screenWidth_, screenHeight_, SWP_SHOWWINDOW);
}

void CWinCapture::Invalidate() { InvalidateRect(hwnd_, nullptr, TRUE); }

void DrawOverlayScene(HDC target, HDC frozenPicture, const OverlayScene& scene,
                      const OverlayStyle& style, const CDrawUtil& draw) {
  CMyMemDC memory(target);
  HDC dc = memory.dc();
  BitBlt(dc, 0, 0, scene.screen.cx, scene.screen.cy, frozenPicture, 0, 0, SRCCOPY);
  switch (scene.kind) {
    case CaptureKind::Desktop:
    case CaptureKind::Window:
      draw.DrawFrame(dc, style.windowFrameSizeText, style.windowFramePenWidth,
                     style.windowFrameColour, scene.selection);
      break;
    case CaptureKind::Region:
      if (scene.anchored) {
        draw.DrawFrame(dc, style.regionFrameSizeText, style.regionFramePenWidth,
                       style.regionFrameColour, scene.selection);
      } else {
        draw.DrawCrossLines(dc, false, 1, false, style.crossLineColour, scene.pointer.x,
                            scene.pointer.y, scene.screen.cx, scene.screen.cy);
      }
      break;
  }
}

void CWinCapture::Draw(HDC target) {
  AssertTopmost();
  DrawOverlayScene(target, memoryDC_,
                   {kind_, {screenWidth_, screenHeight_}, selection_, anchored_ || confirming_,
                    lastPointer_},
                   style_, draw_);
}

void CWinCapture::OnMouseMove(Point p) {
  AssertTopmost();
  bool magnifierMoved = false;
  if (kind_ != CaptureKind::Desktop && magnifier_.hwnd())
    magnifierMoved = magnifier_.DodgePointer(kind_ == CaptureKind::Region && !anchored_, p.x, p.y);
  if (kind_ == CaptureKind::Window) {
    Rect hit = HitTestWindowTree(windowTree_, p);
    if (hit != selection_ || magnifierMoved) {
      selection_ = hit;
      if (magnifierMoved) Sleep(kRepaintPause);
      Invalidate();
    }
  } else if (kind_ == CaptureKind::Region) {
    if (anchored_) selection_ = SpanRect(anchor_, p);
    Invalidate();
  }
  lastPointer_ = p;
}

void CWinCapture::AskAndEnd(Point barPosition) {
  bool save = RunSaveBar(hwnd_, barPosition);
  Invalidate();
  magnifier_.Show(false);
  Sleep(kRepaintPause);
  Invalidate();
  End(save);
}

void CWinCapture::OnLButtonDown(Point p) {
  if (done_) return;
  if (kind_ == CaptureKind::Window) {
    AskAndEnd(SaveBarPosition(selection_, screenHeight_));
  } else if (kind_ == CaptureKind::Region) {
    anchored_ = !anchored_;
    if (anchored_) {
      anchor_ = p;
    } else {
      confirming_ = true;
      AskAndEnd(SaveBarPosition(selection_, screenHeight_));
    }
    Invalidate();
  }
}

void CWinCapture::OnTimer(UINT_PTR id) {
  if (id != kDesktopTimer || done_) return;
  KillTimer(hwnd_, kDesktopTimer);
  Invalidate();
  End(RunSaveBar(hwnd_, DesktopSaveBarPosition(screenWidth_)));
}

bool CWinCapture::PreTranslate(MSG& msg) {
  if (!IsMessageFor(msg, hwnd_) && !IsMessageFor(msg, magnifier_.hwnd())) return false;
  if (msg.message == WM_RBUTTONUP) {
    End(false);
    return true;
  }
  if (msg.message != WM_KEYDOWN) return false;
  switch (msg.wParam) {
    case VK_RETURN:
      return true;
    case VK_ESCAPE:
      End(false);
      return true;
    case VK_SPACE:
      OnLButtonDown(lastPointer_);
      return false;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      Point p = lastPointer_;
      if (msg.wParam == VK_LEFT) --p.x;
      if (msg.wParam == VK_UP) --p.y;
      if (msg.wParam == VK_RIGHT) ++p.x;
      if (msg.wParam == VK_DOWN) ++p.y;
      lastPointer_ = p;
      SetCursorPos(p.x, p.y);
      OnMouseMove(p);
      return false;
    }
  }
  return false;
}

void CWinCapture::End(bool ok) {
  ok_ = ok;
  done_ = true;
  if (hwnd_) {
    KillTimer(hwnd_, kDesktopTimer);
    ShowWindow(hwnd_, SW_HIDE);
  }
}

void CWinCapture::ReleaseFrozenPicture() {
  if (memoryDC_ && previousBitmap_) SelectObject(memoryDC_, previousBitmap_);
  previousBitmap_ = nullptr;
  if (memoryDC_) DeleteDC(memoryDC_);
  if (screenPicture_) DeleteObject(screenPicture_);
  memoryDC_ = nullptr;
  screenPicture_ = nullptr;
}

HBITMAP CWinCapture::GetCaptureBitmap() {
  if (selection_.IsEmpty()) return nullptr;
  if (kind_ == CaptureKind::Desktop) return draw_.CopyBitmap(screenPicture_);
  ReleaseFrozenPicture();
  const Rect& s = selection_;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP live = CreateCompatibleBitmap(screen, s.Width(), s.Height());
  HBITMAP result = nullptr;
  if (memory && live) {
    HGDIOBJ old = SelectObject(memory, live);
    bool copied = BitBlt(memory, 0, 0, s.Width(), s.Height(), screen, s.left, s.top, SRCCOPY) != 0;
    SelectObject(memory, old);
    if (copied) result = draw_.CopyBitmap(live);
  }
  if (live) DeleteObject(live);
  if (memory) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return result;
}

LRESULT CALLBACK CWinCapture::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<CWinCapture*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self || !self->memoryDC_) return DefWindowProcW(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_ERASEBKGND:
      self->Draw(reinterpret_cast<HDC>(wp));
      return TRUE;
    case WM_MOUSEMOVE:
      self->OnMouseMove({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      break;
    case WM_LBUTTONDOWN:
      self->OnLButtonDown({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      break;
    case WM_TIMER:
      if (wp == kDesktopTimer) {
        self->OnTimer(wp);
        return 0;
      }
      break;
    case WM_SETCURSOR:
      if (self->kind_ == CaptureKind::Window) SetCursor(self->windowCursor_);
      if (self->kind_ == CaptureKind::Region) SetCursor(self->regionCursor_);
      return TRUE;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace t7::capture
