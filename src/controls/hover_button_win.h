// The owner-drawn push button that tracks the pointer itself: hover with the mouse capture,
// pointer moves passed on to the owner, no tab stop. The bitmap and colour buttons build on it.
#pragma once

#include <windows.h>

#include "win/window_win.h"

namespace t7::controls {

class HoverButton : public win::Window {
 public:
  // Creates the visible owner-drawn child button at `rect` of the owner's client area.
  bool CreateButton(HWND owner, int controlId, const RECT& rect, const wchar_t* text = L"");

  bool hover = false;  // the pointer is over the button

 protected:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool OnReflected(win::Reflection kind, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) override;
  void OnAttached() override;
  virtual void DrawItem(const DRAWITEMSTRUCT& item) = 0;

 private:
  LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
  LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
  LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam);
};

// The tooltip of a skinned button: one tool (number 1) over the button's client area, fed
// with the mouse messages of the button before they are dispatched.
class ButtonToolTip {
 public:
  ButtonToolTip() = default;
  ButtonToolTip(const ButtonToolTip&) = delete;
  ButtonToolTip& operator=(const ButtonToolTip&) = delete;
  ~ButtonToolTip();

  // Creates the control, inactive, if there is none.
  void EnsureCreated(HWND button);
  void SetText(HWND button, const wchar_t* text);
  // The tool takes the button's client area again (after the button changed its size).
  void FitTool(HWND button);
  void Relay(MSG& message);
  HWND Handle() const { return tip_; }

 private:
  HWND tip_ = nullptr;
};

}  // namespace t7::controls
