/*
 * Records visible windows as a tree of rectangles and finds the one under a point. The first match
 * at each level wins, so sibling order decides the result.
 */
#include "capture/window_tree.h"

#include <utility>

namespace t7::capture {

namespace {

bool StrictlyInside(const Rect& inner, const Rect& outer) {
  return inner.left > outer.left && inner.top > outer.top && inner.right < outer.right &&
         inner.bottom < outer.bottom;
}

WindowList ChildList(WindowSource& source, WindowHandle parent) {
  WindowList children;
  for (WindowHandle h : source.Descendants(parent)) {
    // Descendants lists all levels, so only direct children are kept here and the recursion adds
    // the rest. A hidden window takes its whole subtree with it.
    if (!source.IsVisible(h) || source.Parent(h) != parent) continue;
    children.push_back({h, source.WindowRect(h), ChildList(source, h)});
  }
  OrderChildWindows(children);
  return children;
}

}  // namespace

WindowList BuildWindowTree(WindowSource& source) {
  WindowList top;
  for (WindowHandle h : source.TopLevelWindows()) {
    if (!source.IsVisible(h)) continue;
    top.push_back({h, source.WindowRect(h), ChildList(source, h)});
  }
  return top;
}

void OrderChildWindows(WindowList& children) {
  for (size_t i = 1; i < children.size(); ++i) {
    WindowInfo q = std::move(children[i]);
    size_t j = i;
    while (j > 0) {
      const Rect& s = children[j - 1].rect;
      // A small window listed after a large sibling around it moves ahead, so the hit test meets
      // the small one first.
      if (s == q.rect || StrictlyInside(s, q.rect)) break;
      children[j] = std::move(children[j - 1]);
      --j;
    }
    children[j] = std::move(q);
  }
}

Rect HitTestWindowTree(const WindowList& windows, Point point) {
  for (const WindowInfo& w : windows) {
    if (!w.rect.Contains(point)) continue;
    Rect inner = HitTestWindowTree(w.children, point);
    // An empty result means that no child contains the point, so the window itself is the answer.
    return inner == Rect{} ? w.rect : inner;
  }
  return {};
}

}  // namespace t7::capture
