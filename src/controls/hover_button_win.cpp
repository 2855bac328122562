/*
 * Tracks the pointer over an owner-drawn button by holding the mouse capture, and runs the tooltip
 * for such buttons. The first move over the button sets the hover flag and takes the capture, so
 * that later moves outside it still arrive and can end the hover. Drawing is left to the derived
 * class through the reflected draw request. The tooltip stores its text until a mouse message is
 * relayed, and only then makes its window.
 */
#include "controls/hover_button_win.h"

#include <commctrl.h>
#include <windowsx.h>

#include "win/application_win.h"

namespace t7::controls {

bool HoverButton::CreateButton(HWND owner, int controlId, const RECT& rect, const wchar_t* text) {
  return Create(L"BUTTON", text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, owner, controlId);
}

void HoverButton::OnAttached() { ModifyStyle(WS_TABSTOP, 0); }

bool HoverButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // A message found here goes no further; its handler calls CallDefault itself where the standard
  // button behaviour is still wanted.
  static constexpr win::MessageEntry<HoverButton> table[] = {
      {WM_MOUSEMOVE, &HoverButton::OnMouseMove},
      {WM_KILLFOCUS, &HoverButton::OnKillFocus},
      {WM_CAPTURECHANGED, &HoverButton::OnCaptureChanged},
      {WM_ERASEBKGND, &HoverButton::OnEraseBackground},
  };
  return win::DispatchMessageTable(*this, table, message, wParam, lParam, result) ||
         Window::OnMessage(message, wParam, lParam, result);
}

bool HoverButton::OnReflected(win::Reflection kind, UINT, WPARAM, LPARAM lParam,
                              LRESULT& result) {
  if (kind != win::Reflection::DrawItem) return false;
  DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  result = TRUE;
  return true;
}

LRESULT HoverButton::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  LRESULT result = CallDefault(WM_MOUSEMOVE, wParam, lParam);
  // A drag that began elsewhere, or that has already left the button, does not start a hover.
  if ((wParam & MK_LBUTTON) && !hover) return result;
  HWND owner = Owner();
  if (GetCapture() != hwnd_) {
    if (GetActiveWindow() != nullptr && owner != nullptr) {
      hover = true;
      SetCapture(hwnd_);
      Invalidate();
    }
  } else {
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd_, &screen);
    if (WindowFromPoint(screen) != hwnd_) {
      if (hover) {
        hover = false;
        Invalidate();
      }
      // While the left button is down the capture stays, because the standard button needs it to
      // receive the release. The hover flag is cleared first, as ReleaseCapture sends
      // WM_CAPTURECHANGED before it returns.
      if (!(wParam & MK_LBUTTON)) ReleaseCapture();
    }
  }
  Invalidate();
  if (owner != nullptr) {
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The owner gets the move in its own coordinates: with the button at (100, 40), a pointer at
    // (5, 6) is posted as (105, 46).
    MapWindowPoints(hwnd_, owner, &point, 1);
    PostMessageW(owner, WM_MOUSEMOVE, wParam, MAKELPARAM(point.x, point.y));
  }
  return result;
}

LRESULT HoverButton::OnKillFocus(WPARAM wParam, LPARAM lParam) {
  LRESULT result = CallDefault(WM_KILLFOCUS, wParam, lParam);
  hover = false;
  Invalidate();
  return result;
}

LRESULT HoverButton::OnCaptureChanged(WPARAM wParam, LPARAM lParam) {
  // Only our own capture is given up: the window that took it over keeps it.
  if (hover) {
    if (GetCapture() == hwnd_) ReleaseCapture();
    Invalidate();
  }
  return CallDefault(WM_CAPTURECHANGED, wParam, lParam);
}

// Reports the background as erased, since erasing before DrawItem paints would flicker.
LRESULT HoverButton::OnEraseBackground(WPARAM, LPARAM) { return TRUE; }

ButtonToolTip::~ButtonToolTip() {
  // The tip is an owned popup, so the system may already have destroyed it together with its
  // owner.
  if (tip_ != nullptr && IsWindow(tip_)) DestroyWindow(tip_);
}

void ButtonToolTip::Create(HWND button) {
  win::UseCommonControls();
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, button,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tip_ == nullptr) return;
  SendMessageW(tip_, TTM_ACTIVATE, FALSE, 0);
  if (hasText_) PutText(button, text_.c_str());
}

// Without a window the text is not even stored, so it must be set after the button is created.
void ButtonToolTip::SetText(HWND button, const wchar_t* text) {
  if (button == nullptr) return;
  hasText_ = true;
  text_ = text;
  if (tip_ != nullptr) PutText(button, text);
}

void ButtonToolTip::PutText(HWND button, const wchar_t* text) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = button;
  tool.uId = 1;
  tool.lpszText = const_cast<wchar_t*>(text);
  // The first text adds the tool with its rectangle, later ones only replace the text. No flags
  // are set, so the control does not subclass the button and depends on Relay for its mouse
  // messages.
  if (SendMessageW(tip_, TTM_GETTOOLCOUNT, 0, 0) == 0) {
    GetClientRect(button, &tool.rect);
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  SendMessageW(tip_, TTM_ACTIVATE, TRUE, 0);
}

void ButtonToolTip::FitTool(HWND button) {
  // With no tool yet there is nothing to fit; PutText reads the client area when it adds one.
  if (tip_ == nullptr || SendMessageW(tip_, TTM_GETTOOLCOUNT, 0, 0) == 0) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = button;
  tool.uId = 1;
  GetClientRect(button, &tool.rect);
  SendMessageW(tip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ButtonToolTip::Relay(HWND button, MSG& message) {
  if (message.message < WM_MOUSEFIRST || message.message > WM_MOUSELAST) return;
  // The message that creates the control is also relayed to it below, so the first move is not
  // lost.
  if (tip_ == nullptr && hasText_ && button != nullptr) Create(button);
  if (tip_ != nullptr) SendMessageW(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
}

}  // namespace t7::controls
