/*
 * Copies the screen into a memory DC, covers the virtual screen with a popup that paints from that
 * copy, and turns pointer, key and timer messages into a selection. RunModal creates the window,
 * OnInitDialog takes the copy, and the loop runs until End sets done_. Handlers first change the
 * shared state (selection_, anchor_, lastPointer_, the flags) and then call Refresh, which derives
 * the scene from it. GetCaptureBitmap belongs after a RunModal that returned true, when the
 * overlay no longer covers the screen.
 */
#include "capture/capture_overlay_win.h"

#include <windowsx.h>

#include <vector>

#include "capture/capture_resources.h"
#include "capture/live_screen_win.h"
#include "capture/modal_loop_win.h"
#include "capture/monitors_win.h"
#include "capture/save_bar_win.h"
#include "capture/window_tree_win.h"

namespace t7::capture {

namespace {

constexpr wchar_t kOverlayClass[] = L"T7CaptureOverlay";
constexpr UINT_PTR kDesktopTimer = 3;
constexpr DWORD kRepaintPause = 30;  // lets the screen repaint after the magnifier moved or hid

// LoadCursorW returns shared cursors, so neither result is ever destroyed by the overlay.
HCURSOR LoadCursorOrArrow(int resource) {
  HCURSOR c = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource));
  return c ? c : LoadCursorW(nullptr, IDC_ARROW);
}

}  // namespace

HBITMAP RunCaptureOverlay(HWND owner, int kind) {
  // The cast below would accept any int, so -1 or 3 is turned away before an overlay exists.
  if (kind < 0 || kind > 2) return nullptr;
  CWinCapture overlay(static_cast<CaptureKind>(kind));
  if (!overlay.RunModal(owner)) return nullptr;
  return overlay.GetCaptureBitmap();
}

// The window goes before the picture because DestroyWindow sends WM_DESTROY to Proc, which still
// uses this object. After RunModal hwnd_ is already null and only the GDI handles are left.
CWinCapture::~CWinCapture() {
  if (hwnd_) DestroyWindow(hwnd_);
  ReleaseFrozenPicture();
}

bool CWinCapture::RunModal(HWND owner) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  // Registering the same class name twice fails, so a second overlay in the process reuses the
  // first registration.
  if (!GetClassInfoW(instance, kOverlayClass, &wc)) {
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.lpszClassName = kOverlayClass;
    RegisterClassW(&wc);
  }
  // Created hidden and with no size; AssertTopmost gives it its real rectangle. `this` travels
  // through CREATESTRUCTW to WM_NCCREATE, where Proc stores it.
  hwnd_ = CreateWindowExW(0, kOverlayClass, L"CapturoOverlay", WS_POPUP, 0, 0, 0, 0, owner,
                          nullptr, instance, this);
  // A failed start does not return early: End(false) marks a cancel and the clean-up below still
  // runs on whatever was created.
  if (!hwnd_ || !OnInitDialog()) {
    End(false);
  } else {
    ShowWindow(hwnd_, SW_SHOW);
    // The only time the overlay takes the activation: re-asserting it topmost later must not
    // take it from the save bar.
    SetForegroundWindow(hwnd_);
    SetFocus(hwnd_);
    RunModalLoop(owner, &done_, [this](MSG& msg) { return PreTranslate(msg); });
  }
  // The magnifier goes first, then the overlay; the frozen picture stays selected until the
  // picture is taken.
  canvas_.Release();
  // A bitmap can be selected into only one DC at a time. CopyBitmap later selects the frozen
  // picture into its own DC, which would fail if it were still held here.
  if (memoryDC_ && previousBitmap_) SelectObject(memoryDC_, previousBitmap_);
  previousBitmap_ = nullptr;
  magnifier_.Destroy();
  // This sends WM_DESTROY, whose handler calls End(false). After an OK done_ is already true, so
  // that call returns at once and ok_ survives.
  if (hwnd_) DestroyWindow(hwnd_);
  hwnd_ = nullptr;
  return ok_;
}

// Runs before ShowWindow, so the overlay is not part of its own picture. On false, handles made so
// far stay in the members for ReleaseFrozenPicture.
bool CWinCapture::OnInitDialog() {
  windowTree_ = BuildDesktopWindowTree();
  layout_ = ReadScreenLayout();
  screenWidth_ = layout_.virtualScreen.Width();
  screenHeight_ = layout_.virtualScreen.Height();
  HDC screen = GetDC(nullptr);
  screenPicture_ = CreateCompatibleBitmap(screen, screenWidth_, screenHeight_);
  memoryDC_ = CreateCompatibleDC(screen);
  bool frozen = false;
  if (screenPicture_ && memoryDC_) {
    // The bitmap that came with the DC is kept so it can be put back; GDI does not delete a bitmap
    // that is still selected.
    previousBitmap_ = SelectObject(memoryDC_, screenPicture_);
    // The source origin may be negative. With a 1920-pixel monitor left of the primary,
    // virtualScreen.left is -1920 and that column becomes picture column 0.
    frozen = BitBlt(memoryDC_, 0, 0, screenWidth_, screenHeight_, screen, layout_.virtualScreen.left,
                    layout_.virtualScreen.top, SRCCOPY) != 0;
  }
  if (frozen) {
    canvas_.SetFrameClampWidth(layout_.FrameClampWidth());
    frozen = canvas_.Create(screen, memoryDC_, SceneNow(), style_);
  }
  ReleaseDC(nullptr, screen);
  if (!frozen) return false;

  windowCursor_ = LoadCursorOrArrow(kCursorWindowKind);
  regionCursor_ = LoadCursorOrArrow(kCursorRegionKind);
  if (kind_ == CaptureKind::Desktop) {
    selection_ = layout_.virtualScreen;
    canvas_.Update(SceneNow());
    // The save bar is modal and the overlay's own loop is not running yet, so the question waits
    // for OnTimer. This kind returns here without a magnifier or a pointer move.
    SetTimer(hwnd_, kDesktopTimer, 100, nullptr);
    AssertTopmost();
    return true;
  }
  // The centre of the primary monitor.
  const Point centre{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
  SetCursorPos(centre.x, centre.y);
  AssertTopmost();
  // A magnifier that cannot be created is not a failure; OnMouseMove tests its handle before using
  // it. The window kind creates one too but does not show it here.
  if (magnifier_.Create(hwnd_, layout_.MonitorAt(centre).dpi)) {
    magnifier_.SetZoomSource(memoryDC_, screenWidth_, screenHeight_);
    if (kind_ == CaptureKind::Region && style_.showMagnifier) magnifier_.Show(true);
  }
  return true;
}

bool IsShownTopmostAt(HWND window, const RECT& rect) {
  RECT now{};
  if (!IsWindowVisible(window) || !(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) ||
      !GetWindowRect(window, &now) || !EqualRect(&now, &rect))
    return false;
  // GW_HWNDPREV steps towards the top of the z-order. Only direct ownership is accepted: a visible
  // window owned by the save bar, not by `window`, gives false.
  for (HWND above = GetWindow(window, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
    if (IsWindowVisible(above) && GetWindow(above, GW_OWNER) != window) return false;
  }
  return true;
}

RECT CWinCapture::ScreenRect() const { return ToRECT(layout_.virtualScreen); }

// Holds only while the overlay's client origin lies at the virtual screen's corner, where
// AssertTopmost puts it. With left at -1920, client x 100 is screen x -1820.
Point CWinCapture::ToScreen(Point client) const {
  return {client.x + layout_.virtualScreen.left, client.y + layout_.virtualScreen.top};
}

void CWinCapture::AssertTopmost() {
  const RECT screen = ScreenRect();
  if (IsShownTopmostAt(hwnd_, screen)) return;
  SetWindowPos(hwnd_, HWND_TOPMOST, screen.left, screen.top, screenWidth_, screenHeight_,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

OverlayScene CWinCapture::SceneNow() const {
  // The marks in the frozen picture's coordinates, at the DPI of the monitor they are on.
  OverlayScene scene{kind_, {screenWidth_, screenHeight_}, layout_.ToPicture(selection_),
                     anchored_ || confirming_, {}};
  // Until the first region click the marks follow the pointer, so its monitor sets the DPI;
  // afterwards the selection's monitor does. On the second click anchored_ drops to false but
  // confirming_ is set, so scene.anchored stays true.
  if (kind_ == CaptureKind::Region && !scene.anchored) {
    scene.pointer = layout_.ToPicture(lastPointer_);
    scene.dpi = layout_.MonitorAt(lastPointer_).dpi;
  } else {
    scene.dpi = layout_.MonitorOf(selection_).dpi;
  }
  return scene;
}

void CWinCapture::Refresh(const Rect* uncovered) {
  // The back buffer must be current before anything is invalidated, because Draw only copies from
  // the canvas. Update returns the areas that changed, and with none of them and no `uncovered` no
  // repaint is requested.
  std::vector<Rect> changed = canvas_.Update(SceneNow());
  if (uncovered) changed.push_back(*uncovered);
  if (changed.empty()) return;
  HRGN region = RegionOf(changed);
  // TRUE is essential: painting happens in WM_ERASEBKGND, and without the erase flag that message
  // would not follow. InvalidateRgn does not take the region over, so it is deleted here.
  InvalidateRgn(hwnd_, region, TRUE);
  DeleteObject(region);
}

void CWinCapture::Draw(HDC target) {
  AssertTopmost();
  canvas_.Paint(target);
}

// Takes screen coordinates, from real mouse messages as well as from arrow keys and clicks. The
// magnifier moves first, then lastPointer_ and selection_ change, and Refresh comes last so that
// it sees all of it.
void CWinCapture::OnMouseMove(Point p) {
  AssertTopmost();
  bool magnifierMoved = false;
  RECT magnifierWas{};
  if (kind_ != CaptureKind::Desktop && magnifier_.hwnd()) {
    // The old rectangle has to be read before DodgePointer, which may move the window.
    GetWindowRect(magnifier_.hwnd(), &magnifierWas);
    // It keeps to the pointer's monitor: between the corners of its work area when there are
    // several, of the whole screen on one.
    const Monitor& monitor = layout_.MonitorAt(p);
    magnifierMoved = magnifier_.DodgePointer(kind_ == CaptureKind::Region && !anchored_, p,
                                             layout_.ToPicture(p),
                                             layout_.Several() ? monitor.workArea : monitor.area,
                                             monitor.dpi);
  }
  // Where the magnifier was shown, the overlay has to be painted again.
  const Rect uncovered = layout_.ToPicture(FromRECT(magnifierWas));
  // A hidden magnifier covered nothing, so its move adds no area to repaint.
  const Rect* exposed = magnifierMoved && IsWindowVisible(magnifier_.hwnd()) ? &uncovered : nullptr;
  lastPointer_ = p;
  if (kind_ == CaptureKind::Window) {
    Rect hit = HitTestWindowTree(windowTree_, p);
    // Moves within the same window leave the hit rectangle unchanged and need no repaint, unless
    // the magnifier moved.
    if (hit != selection_ || magnifierMoved) {
      selection_ = hit;
      if (magnifierMoved) Sleep(kRepaintPause);
      Refresh(exposed);
    }
  } else if (kind_ == CaptureKind::Region) {
    // Without an anchor selection_ stays as it was; Refresh still runs because the marks follow
    // lastPointer_.
    if (anchored_) selection_ = SpanRect(anchor_, p);
    Refresh(exposed);
  }
}

// AskSaveBar blocks until the bar is answered. Window and region pictures are copied from the live
// screen afterwards, so the magnifier is hidden and the screen given time to repaint before End.
// If a close request ended the overlay meanwhile, End ignores `save`.
void CWinCapture::AskAndEnd(Point barPosition) {
  bool save = AskSaveBar(barPosition);
  Refresh();
  magnifier_.Show(false);
  Sleep(kRepaintPause);
  Refresh();
  End(save);
}

void CWinCapture::OnLButtonDown(Point p) {
  // A click or Space still queued after the end must not open another save bar.
  if (done_) return;
  // A click takes the window or the corner where it is, even when a pointer move from before
  // it was delivered after the one that brought the pointer here.
  if (p != lastPointer_) OnMouseMove(p);
  if (kind_ == CaptureKind::Window) {
    AskAndEnd(SaveBarPosition(selection_, layout_));
  } else if (kind_ == CaptureKind::Region) {
    // Toggled only after the move above: OnMouseMove spans the selection while anchored_ is true,
    // so the second click needs the old value to include its own corner.
    anchored_ = !anchored_;
    if (anchored_) {
      anchor_ = p;
    } else {
      confirming_ = true;
      AskAndEnd(SaveBarPosition(selection_, layout_));
    }
    Refresh();
  }
}

void CWinCapture::OnTimer(UINT_PTR id) {
  if (id != kDesktopTimer || done_) return;
  // Windows timers repeat, and AskSaveBar stays in a modal call. Left running, the timer could
  // fire again and open a second bar.
  KillTimer(hwnd_, kDesktopTimer);
  Refresh();
  POINT pointer{};
  GetCursorPos(&pointer);
  End(AskSaveBar(DesktopSaveBarPosition(layout_, {pointer.x, pointer.y})));
}

bool CWinCapture::AskSaveBar(Point at) {
  CSaveDlg bar;
  bar.x = at.x;
  bar.y = at.y;
  bar.dpi = layout_.MonitorAt(at).dpi;
  // Points at a local object, so it is valid only during DoModal and cleared before `bar` goes out
  // of scope. WM_CLOSE uses it to reach the open bar.
  saveBar_ = &bar;
  bool save = bar.DoModal(hwnd_) == IDOK;
  saveBar_ = nullptr;
  return save;
}

bool CWinCapture::PreTranslate(MSG& msg) {
  // Messages for other windows, such as the save bar's keys, are left untouched.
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
      // Space stands in for a click. The point equals lastPointer_, so OnLButtonDown adds no extra
      // move.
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
      // Never off the virtual screen: the pointer, and so the selection, stays on it.
      p = ClampToArea(p, layout_.virtualScreen);
      lastPointer_ = p;
      // OnMouseMove is called directly instead of waiting for the mouse message the new cursor
      // position causes. From (960, 540) two quick presses of Left reach (958, 540), since each
      // starts from the updated lastPointer_.
      SetCursorPos(p.x, p.y);
      OnMouseMove(p);
      return false;
    }
  }
  return false;
}

void CWinCapture::End(bool ok) {
  // The first end counts: a close request while the save bar is up stays a cancel.
  if (done_) return;
  ok_ = ok;
  done_ = true;
  // Only hides the window, because End is often called from one of its own handlers; RunModal
  // destroys it after the loop.
  if (hwnd_) {
    KillTimer(hwnd_, kDesktopTimer);
    ShowWindow(hwnd_, SW_HIDE);
  }
}

// Order matters: the canvas was created on memoryDC_, and the bitmap must leave the DC before it
// can be deleted. The handles are nulled, so a second call, as from the destructor after
// GetCaptureBitmap, finds nothing to free.
void CWinCapture::ReleaseFrozenPicture() {
  canvas_.Release();
  if (memoryDC_ && previousBitmap_) SelectObject(memoryDC_, previousBitmap_);
  previousBitmap_ = nullptr;
  if (memoryDC_) DeleteDC(memoryDC_);
  if (screenPicture_) DeleteObject(screenPicture_);
  memoryDC_ = nullptr;
  screenPicture_ = nullptr;
}

HBITMAP CWinCapture::GetCaptureBitmap() {
  if (selection_.IsEmpty()) return nullptr;
  // The caller owns the result, while the destructor deletes screenPicture_, so the caller gets a
  // copy.
  if (kind_ == CaptureKind::Desktop) return draw_.CopyBitmap(screenPicture_);
  // The frozen picture is not needed for a live copy and can be large: 3840 x 2160 at 32 bits
  // takes about 33 MB.
  ReleaseFrozenPicture();
  return CopyLiveScreen(selection_, draw_);
}

LRESULT CALLBACK CWinCapture::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<CWinCapture*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Covers messages that arrive before WM_NCCREATE has stored the pointer, and those during
  // creation, before the picture exists.
  if (!self || !self->memoryDC_) return DefWindowProcW(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_ERASEBKGND:
      // WM_PAINT is left to DefWindowProcW, whose BeginPaint sends this message for areas
      // invalidated with the erase flag. TRUE says the background is done, so no class brush is
      // applied.
      self->Draw(reinterpret_cast<HDC>(wp));
      return TRUE;
    case WM_MOUSEMOVE:
      self->OnMouseMove(self->ToScreen({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}));
      break;
    case WM_LBUTTONDOWN:
      self->OnLButtonDown(self->ToScreen({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}));
      break;
    case WM_TIMER:
      if (wp == kDesktopTimer) {
        self->OnTimer(wp);
        return 0;
      }
      break;
    case WM_CLOSE:
      // Alt+F4 or any other close request: a cancel, which ends the loop and the program. A
      // save bar that is up goes with it.
      if (self->saveBar_ && self->saveBar_->Handle())
        PostMessageW(self->saveBar_->Handle(), WM_CLOSE, 0, 0);
      self->End(false);
      return 0;
    case WM_DESTROY:
      // Also ends the loop when the window is destroyed from outside, for example together with
      // its owner.
      self->End(false);
      break;
    case WM_SETCURSOR:
      if (self->kind_ == CaptureKind::Window) SetCursor(self->windowCursor_);
      if (self->kind_ == CaptureKind::Region) SetCursor(self->regionCursor_);
      // TRUE stops default cursor handling; for the desktop kind the cursor simply stays as it
      // was.
      return TRUE;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace t7::capture
