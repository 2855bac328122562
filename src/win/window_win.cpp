/*
 * Ties each window handle to a C++ object through a window property and routes the window's
 * messages to that object. StaticWindowProc looks the object up; Route then offers the message to
 * the child it concerns, to OnMessage, and last to the replaced or default procedure. Attach and
 * Detach keep hwnd_ and the property in step. Layout works from each child's stored 96-DPI
 * rectangle, never from its current place, so repeated scale changes add no rounding errors.
 */
#include "win/window_win.h"

#include <vector>

namespace t7::win {

namespace {

constexpr wchar_t kObjectProperty[] = L"T7WindowObject";

// Relies on the WM_CTLCOLOR messages having consecutive numbers, 0x0132 to 0x0138.
bool IsCtlColor(UINT message) {
  return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

}  // namespace

const wchar_t* OwnWindowClass() {
  static const wchar_t* name = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // Without CS_DBLCLKS the windows would get no double-click messages.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Window::StaticWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"T7Window";
    RegisterClassExW(&wc);
    return L"T7Window";
  }();
  return name;
}

// Detaches first, because destroying the window sends messages and the derived part of the object
// is already gone. They then go to the previous or default procedure.
Window::~Window() {
  if (hwnd_ != nullptr) {
    HWND hwnd = hwnd_;
    Detach();
    ::DestroyWindow(hwnd);
  }
}

bool Window::Create(const wchar_t* className, const wchar_t* text, DWORD style, const RECT& rect,
                    HWND parent, int controlId, DWORD exStyle) {
  if (hwnd_ != nullptr) return false;
  bool own = className == nullptr;
  // For a child window the menu parameter of CreateWindowExW carries the control id.
  HMENU menuOrId = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId))
                                      : nullptr;
  RECT placed = rect;
  if (style & WS_CHILD) {
    placed = LayoutScaleOf(parent).Rect(rect);
    // Stored before the window exists, so that OnAttached already finds it; taken back below if
    // creation fails.
    designRect_ = rect;
    hasDesignRect_ = true;
  }
  HWND hwnd = CreateWindowExW(exStyle, own ? OwnWindowClass() : className, text ? text : L"",
                              style, placed.left, placed.top, placed.right - placed.left,
                              placed.bottom - placed.top, parent, menuOrId,
                              GetModuleHandleW(nullptr), own ? this : nullptr);
  if (hwnd == nullptr) {
    hasDesignRect_ = false;
    return false;
  }
  // The framework's class attaches during CreateWindowExW, at WM_NCCREATE. A platform control
  // attaches only here, so its object misses the creation messages.
  if (!own) Subclass(hwnd);
  return hwnd_ == hwnd;
}

bool Window::Subclass(HWND hwnd) {
  if (hwnd == nullptr || hwnd_ != nullptr || FromHandle(hwnd) != nullptr) return false;
  // previousProc_ is set before Attach, since OnAttached may cause messages that end in
  // CallDefault.
  previousProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StaticWindowProc)));
  Attach(hwnd);
  return true;
}

// The scale is kept on the top-level window alone; when that has no object, the default scale
// applies.
DpiScale Window::LayoutScaleOf(HWND hwnd) {
  HWND top = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  const Window* window = FromHandle(top);
  return window ? window->layoutScale_ : DpiScale();
}

void Window::MoveToDesignRect(const RECT& rect96, bool repaint) {
  designRect_ = rect96;
  hasDesignRect_ = true;
  const RECT placed = LayoutScale().Rect(rect96);
  MoveWindow(hwnd_, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
             repaint);
}

void Window::ChangeLayoutScale(DpiScale scale) {
  // Must come first: MoveToDesignRect reads the scale back from the top-level window.
  layoutScale_ = scale;
  std::vector<HWND> below;
  EnumChildWindows(hwnd_, &CollectWindow, reinterpret_cast<LPARAM>(&below));
  for (HWND child : below) {
    Window* window = FromHandle(child);
    if (window != nullptr && window->hasDesignRect_) {
      // No repaint for each move; the one RedrawWindow at the end covers all.
      window->MoveToDesignRect(window->designRect_, false);
    }
  }
  // EnumChildWindows lists parents before their children; the children go first here, so a
  // parent that measures its children finds them done.
  for (auto it = below.rbegin(); it != below.rend(); ++it) {
    if (Window* window = FromHandle(*it)) window->OnLayoutScaleChanged();
  }
  OnLayoutScaleChanged();
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Window::DestroyWindow() {
  if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
}

Window* Window::FromHandle(HWND hwnd) {
  return hwnd ? static_cast<Window*>(GetPropW(hwnd, kObjectProperty)) : nullptr;
}

void Window::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  SetPropW(hwnd, kObjectProperty, this);
  OnAttached();
}

// OnDetached comes last and sees a null handle. A second call returns at once.
void Window::Detach() {
  if (hwnd_ == nullptr) return;
  RemovePropW(hwnd_, kObjectProperty);
  if (previousProc_ != nullptr) {
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
  }
  previousProc_ = nullptr;
  hwnd_ = nullptr;
  OnDetached();
}

LRESULT CALLBACK Window::StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* self = FromHandle(hwnd);
  // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object and get the
  // default handling.
  if (self == nullptr && message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    self = static_cast<Window*>(create->lpCreateParams);
    if (self != nullptr) self->Attach(hwnd);
  }
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  LRESULT result = self->Route(message, wParam, lParam);
  // Detached only after routing, so handlers of WM_NCDESTROY still have the handle and the
  // previous procedure.
  if (message == WM_NCDESTROY) self->Detach();
  return result;
}

LRESULT Window::Route(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (ReflectToChild(message, wParam, lParam, result)) return result;
  if (OnMessage(message, wParam, lParam, result)) return result;
  return CallDefault(message, wParam, lParam);
}

LRESULT Window::CallDefault(UINT message, WPARAM wParam, LPARAM lParam) {
  if (previousProc_ != nullptr) return CallWindowProcW(previousProc_, hwnd_, message, wParam, lParam);
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

bool Window::ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  HWND child = nullptr;
  Reflection kind = Reflection::None;
  if (message == WM_DRAWITEM) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    // For a menu, hwndItem holds a menu handle, not a window.
    if (item->CtlType != ODT_MENU) child = item->hwndItem;
    kind = Reflection::DrawItem;
  } else if (message == WM_COMMAND && lParam != 0) {
    // A zero lParam means a menu or an accelerator, which has no child to ask.
    child = reinterpret_cast<HWND>(lParam);
    kind = Reflection::Command;
  } else if (IsCtlColor(message)) {
    child = reinterpret_cast<HWND>(lParam);
    kind = Reflection::CtlColor;
  }
  Window* target = FromHandle(child);
  return target != nullptr && target->OnReflected(kind, message, wParam, lParam, result);
}

bool Window::OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

bool Window::OnReflected(Reflection, UINT, WPARAM, LPARAM, LRESULT&) { return false; }

bool Window::PreTranslateMessage(MSG&) { return false; }

HWND Window::Owner() const {
  if (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD) return GetParent(hwnd_);
  return GetWindow(hwnd_, GW_OWNER);
}

RECT Window::ClientRect() const {
  RECT rect{};
  GetClientRect(hwnd_, &rect);
  return rect;
}

// Without a window there is nothing to draw again (a null window would mean every window).
void Window::Invalidate(bool erase) const {
  if (hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, erase);
}

// Bits are removed before others are added, so a bit in both ends up set: style 5, remove 1, add 2
// gives 6.
void Window::ModifyStyle(DWORD remove, DWORD add) const {
  LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
  SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>((style & ~remove) | add));
}

std::wstring WindowText(HWND window) {
  int length = GetWindowTextLengthW(window);
  // One more for the terminator; the zeroed buffer yields an empty string when nothing is copied.
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
  GetWindowTextW(window, buffer.data(), length + 1);
  return buffer.data();
}

std::wstring Window::Text() const { return WindowText(hwnd_); }

void Window::SetTitle(const std::wstring& text) const { SetWindowTextW(hwnd_, text.c_str()); }

bool Window::SetTimer(UINT_PTR id, UINT milliseconds) const {
  return ::SetTimer(hwnd_, id, milliseconds, nullptr) != 0;
}

void Window::KillTimer(UINT_PTR id) const { ::KillTimer(hwnd_, id); }

bool PreTranslateChain(MSG& message) {
  HWND top = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  for (HWND hwnd = message.hwnd; hwnd != nullptr; hwnd = GetParent(hwnd)) {
    Window* window = Window::FromHandle(hwnd);
    if (window != nullptr && window->PreTranslateMessage(message)) return true;
    // Checked after the top-level window had its turn. Going on would lead from a popup to its
    // owner, as GetParent returns that too.
    if (hwnd == top) break;
  }
  return false;
}

}  // namespace t7::win
