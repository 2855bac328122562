// The full-screen overlay in which the user picks what to capture: it freezes the screen,
// covers the virtual screen (every monitor) with that picture and lets the user take the
// desktop, pick a window or mark a region with two clicks. It works in the screen's physical
// pixels; what it draws for the user scales with the DPI of the monitor it is drawn on.
#pragma once

#include <windows.h>

#include "capture/capture_geometry.h"
#include "capture/draw_util_win.h"
#include "capture/magnifier_win.h"
#include "capture/overlay_canvas_win.h"
#include "capture/overlay_marks.h"
#include "capture/window_tree.h"

namespace t7::capture {

class CSaveDlg;

// The window is shown, topmost, exactly at `rect`, and nothing is above it but windows it owns
// (the magnifier, the save bar) or hidden ones: re-asserting it would change nothing.
bool IsShownTopmostAt(HWND window, const RECT& rect);

// Runs the overlay of `kind` modally over `owner`; the picture the user chose, owned by the
// caller, or nullptr for a cancel, an empty selection or a failure.
HBITMAP RunCaptureOverlay(HWND owner, int kind);

class CWinCapture {
 public:
  explicit CWinCapture(CaptureKind kind) : kind_(kind) {}
  ~CWinCapture();
  CWinCapture(const CWinCapture&) = delete;
  CWinCapture& operator=(const CWinCapture&) = delete;

  // True when it ended with OK.
  bool RunModal(HWND owner);
  // After an OK, once the window is gone: the selection from the frozen picture (desktop) or
  // from the live screen (window, region); nullptr for an empty selection.
  HBITMAP GetCaptureBitmap();

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  bool OnInitDialog();
  void Draw(HDC dc);
  // Re-asserts the overlay as topmost over the whole screen, without taking the activation
  // from the save bar. Only when something changed: the window call costs more than the
  // drawing of a pointer move.
  void AssertTopmost();
  OverlayScene SceneNow() const;
  // Brings the back buffer to the present state and repaints what changed, and `uncovered`
  // (where the magnifier was) when given.
  void Refresh(const Rect* uncovered = nullptr);
  void OnMouseMove(Point p);
  void OnLButtonDown(Point p);
  void OnTimer(UINT_PTR id);
  bool PreTranslate(MSG& msg);
  // Shows the save bar for the selection and ends the overlay with its answer.
  void AskAndEnd(Point barPosition);
  // Runs the save bar at `at`: true for Save.
  bool AskSaveBar(Point at);
  void End(bool ok);
  void ReleaseFrozenPicture();
  // The virtual screen in screen coordinates.
  RECT ScreenRect() const;
  // Client coordinates of the overlay to screen coordinates.
  Point ToScreen(Point client) const;

  const CaptureKind kind_;
  const OverlayStyle style_;

  HWND hwnd_ = nullptr;
  ScreenLayout layout_;
  int screenWidth_ = 0;   // of the virtual screen, the size of the frozen picture
  int screenHeight_ = 0;
  HDC memoryDC_ = nullptr;
  HBITMAP screenPicture_ = nullptr;
  HGDIOBJ previousBitmap_ = nullptr;
  OverlayCanvas canvas_;
  Rect selection_;     // screen coordinates, as the anchor and the pointer
  Point anchor_;
  Point lastPointer_;
  bool anchored_ = false;
  // The save bar is up for the region: its frame stays drawn, even on a repaint.
  bool confirming_ = false;
  CDrawUtil draw_;
  WindowList windowTree_;
  CWinCaptureHelper magnifier_;
  HCURSOR windowCursor_ = nullptr;
  HCURSOR regionCursor_ = nullptr;
  CSaveDlg* saveBar_ = nullptr;  // while the save bar is up
  bool done_ = false;
  bool ok_ = false;
};

}  // namespace t7::capture
