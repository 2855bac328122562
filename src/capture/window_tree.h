// The visible windows recorded once when the overlay starts, so that the window kind finds the
// window under the pointer without asking the system on every move.
#pragma once

#include <cstdint>
#include <vector>

#include "capture/capture_geometry.h"

namespace t7::capture {

using WindowHandle = uintptr_t;

struct WindowInfo {
  WindowHandle handle = 0;
  Rect rect;  // screen coordinates, as the system gives the window rectangle
  std::vector<WindowInfo> children;  // direct visible children, ordered by OrderChildWindows
};
using WindowList = std::vector<WindowInfo>;

// What the tree is built from; the Windows implementation asks the window manager.
class WindowSource {
 public:
  virtual ~WindowSource() = default;
  virtual std::vector<WindowHandle> TopLevelWindows() = 0;  // z-order, topmost first
  virtual std::vector<WindowHandle> Descendants(WindowHandle parent) = 0;  // all levels
  virtual bool IsVisible(WindowHandle window) = 0;
  virtual WindowHandle Parent(WindowHandle window) = 0;
  virtual Rect WindowRect(WindowHandle window) = 0;
};

// Top-level windows stay in z-order; each child list is ordered with OrderChildWindows.
WindowList BuildWindowTree(WindowSource& source);

// One insertion pass: each window moves ahead of every earlier sibling that it does not
// strictly contain, and stops behind the first that it equals or strictly contains.
void OrderChildWindows(WindowList& children);

// The rectangle of the deepest recorded window under the point, following only the first
// containing window at each level; the empty rectangle when none contains it.
Rect HitTestWindowTree(const WindowList& windows, Point point);

}  // namespace t7::capture
