// The window base of the framework: one C++ object per window handle, a message table per
// class, subclassing of the platform's own controls, reflection of child notifications, timers
// and the pre-translate walk that every message loop of the programs runs before dispatch.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "win/dpi_win.h"

namespace t7::win {

class Window;

// One row of a class's message table: the handler runs for `message` and its result is the
// message's result. A handler that wants the platform's own behaviour calls CallDefault.
template <class T>
struct MessageEntry {
  UINT message;
  LRESULT (T::*handler)(WPARAM, LPARAM);
};

template <class T, std::size_t N>
bool DispatchMessageTable(T& self, const MessageEntry<T> (&table)[N], UINT message,
                          WPARAM wParam, LPARAM lParam, LRESULT& result) {
  for (const MessageEntry<T>& entry : table) {
    if (entry.message == message) {
      result = (self.*entry.handler)(wParam, lParam);
      return true;
    }
  }
  return false;
}

// Notifications that a parent hands back to the child that sent them, so that a control
// handles its own drawing, colours and notifications (as the `Reflected*` hooks below).
enum class Reflection { None, DrawItem, CtlColor, Command };

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND Handle() const { return hwnd_; }
  operator HWND() const { return hwnd_; }

  // Creates a window of the framework's own class ("T7Window") or, for any other class name
  // (BUTTON, EDIT, LISTBOX, ...), the platform's window, subclassed at once. `rect` is in the
  // parent's client coordinates (left, top, right, bottom; right and bottom exclusive), in
  // 96-DPI pixels under a top-level window that lays out at a scale (see SetLayoutScale): the
  // child is then placed at the rectangle mapped by that scale.
  bool Create(const wchar_t* className, const wchar_t* text, DWORD style, const RECT& rect,
              HWND parent, int controlId, DWORD exStyle = 0);
  // Creates a window of the framework's own class with this object behind it.
  bool CreateOwnClass(const wchar_t* text, DWORD style, const RECT& rect, HWND parent,
                      int controlId, DWORD exStyle = 0) {
    return Create(nullptr, text, style, rect, parent, controlId, exStyle);
  }
  // Puts this object behind an existing window (a control of a dialog template, or one made
  // by the platform); false when the window already has an object.
  bool Subclass(HWND hwnd);
  void DestroyWindow();

  // The object behind a window, or nullptr.
  static Window* FromHandle(HWND hwnd);

  // Runs before the message is dispatched, for the target and every ancestor up to its
  // top-level window; true swallows the message.
  virtual bool PreTranslateMessage(MSG& message);

  // The scale a top-level window lays its children out at. Windows that never set one lay out
  // in their own pixels (the design scale). A dialog takes its owner's scale when created.
  void SetLayoutScale(DpiScale scale) { layoutScale_ = scale; }
  // The layout scale of this window's top-level window.
  DpiScale LayoutScale() const { return LayoutScaleOf(hwnd_); }
  static DpiScale LayoutScaleOf(HWND hwnd);
  // The child's rectangle in 96-DPI pixels as created; false for a window made otherwise.
  bool HasDesignRect() const { return hasDesignRect_; }
  const RECT& DesignRect() const { return designRect_; }
  // Moves this child to `rect96` (96-DPI pixels) mapped by its layout scale.
  void MoveToDesignRect(const RECT& rect96, bool repaint = true);
  // Takes a new layout scale for this top-level window and every window below it: each child
  // made through the framework moves to its mapped rectangle, then every window object below
  // (and this one) hears OnLayoutScaleChanged, children before their parents.
  void ChangeLayoutScale(DpiScale scale);

  int ControlId() const { return GetDlgCtrlID(hwnd_); }
  HWND Owner() const;  // the parent of a child, else the owner
  RECT ClientRect() const;
  void Invalidate(bool erase = false) const;
  void ModifyStyle(DWORD remove, DWORD add) const;
  std::wstring Text() const;
  void SetTitle(const std::wstring& text) const;
  bool SetTimer(UINT_PTR id, UINT milliseconds) const;
  void KillTimer(UINT_PTR id) const;

 protected:
  // The class's message handling; returns true when handled (with `result` set). Derived
  // classes dispatch their own table and fall back to their base class.
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // A notification this window sent to its parent, handed back; true when handled here
  // (the parent then does not see it).
  virtual bool OnReflected(Reflection kind, UINT message, WPARAM wParam, LPARAM lParam,
                           LRESULT& result);
  // Called once the object is behind its window (after creation or subclassing).
  virtual void OnAttached() {}
  // Called after WM_NCDESTROY, when the handle is gone.
  virtual void OnDetached() {}
  // The window's layout scale changed and its children sit at their new places: fonts,
  // regions and pictures of the old scale are made again.
  virtual void OnLayoutScaleChanged() {}

  // The platform's behaviour for the message being handled (the subclassed control's own
  // procedure, or the default window procedure).
  LRESULT CallDefault(UINT message, WPARAM wParam, LPARAM lParam);

  // Hands a notification from a child back to it; used by the window and dialog procedures.
  static bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  HWND hwnd_ = nullptr;
  friend class Dialog;

 public:
  // The procedure of the framework's class and of every subclassed window.
  static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void Attach(HWND hwnd);
  void Detach();
  LRESULT Route(UINT message, WPARAM wParam, LPARAM lParam);

  WNDPROC previousProc_ = nullptr;
  DpiScale layoutScale_;
  RECT designRect_{};
  bool hasDesignRect_ = false;
};

// The text of a window of this process.
std::wstring WindowText(HWND window);

// The framework's window class name, registered on first use.
const wchar_t* OwnWindowClass();

// Runs the pre-translate walk for one message: target first, then each parent up to the
// top-level window. True when some window swallowed it.
bool PreTranslateChain(MSG& message);

// Gets, pre-translates and dispatches messages until `done` is true or WM_QUIT arrives (which
// is posted again for the outer loop). Returns false on WM_QUIT.
template <class Done>
bool PumpMessagesUntil(Done done) {
  MSG message;
  while (!done()) {
    BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    if (got < 0) return false;
    if (!PreTranslateChain(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

}  // namespace t7::win
