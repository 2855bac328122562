// The owner-drawn push button that tracks the pointer itself: hover with the mouse capture,
// pointer moves passed on to the owner, no tab stop. The bitmap and colour buttons build on it.
#pragma once

#include <windows.h>

#include <string>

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
// with the mouse messages of the button before they are dispatched. The control is a window
// of its own, and a window costs start-up time and memory, so it is made when the pointer
// first reaches the button; a text set before that waits for it.
class ButtonToolTip {
 public:
  ButtonToolTip() = default;
  ButtonToolTip(const ButtonToolTip&) = delete;
  ButtonToolTip& operator=(const ButtonToolTip&) = delete;
  ~ButtonToolTip();

  void SetText(HWND button, const wchar_t* text);
  // The tool takes the button's client area again (after the button changed its size).
  void FitTool(HWND button);
  // Before `button` dispatches `message`: a pointer message makes the control if there is
  // none and a text was set, and is passed on to it. A button without a tip makes none.
  void Relay(HWND button, MSG& message);
  // The control, or null while the pointer has not reached the button or it has no tip.
  HWND Handle() const { return tip_; }

 private:
  void Create(HWND button);
  void PutText(HWND button, const wchar_t* text);

  HWND tip_ = nullptr;
  bool hasText_ = false;
  std::wstring text_;  // what the tool shows once the control exists
};

}  // namespace t7::controls
