/*
 * Checks how a snapshot of windows is built, ordered and searched for the rectangle under a point.
 * BuildWindowTree reads windows through a WindowSource, faked here by a map, and nests the visible
 * ones. OrderChildWindows sets the order of siblings, and HitTestWindowTree depends on that order
 * because it follows the first window containing the point at each level. The last test runs
 * building and searching together.
 */
#include <gtest/gtest.h>

#include <map>

#include "capture/window_tree.h"

namespace {

using namespace t7::capture;

WindowInfo W(WindowHandle h, Rect r, WindowList children = {}) { return {h, r, std::move(children)}; }

std::vector<WindowHandle> Handles(const WindowList& list) {
  std::vector<WindowHandle> handles;
  for (const auto& w : list) handles.push_back(w.handle);
  return handles;
}

// The results match inserting each window from the back, passing siblings until one equals it or
// lies strictly inside it. In the "first contained one" case, 1, 2 and 3 become 3, 2, 1; then 4
// passes 1 and stops behind 2, giving 3, 2, 4, 1.
TEST(OrderChildWindows, MovesEachWindowAheadOfSiblingsItDoesNotContain) {
  struct Case {
    const char* name;
    WindowList children;
    std::vector<WindowHandle> order;
  } cases[] = {
      {"disjoint siblings reverse",
       {W(1, {0, 0, 10, 10}), W(2, {20, 0, 30, 10}), W(3, {40, 0, 50, 10})},
       {3, 2, 1}},
      {"equal rectangle stays behind", {W(1, {0, 0, 10, 10}), W(2, {0, 0, 10, 10})}, {1, 2}},
      {"inner one moves ahead of its container", {W(1, {0, 0, 100, 100}), W(2, {10, 10, 20, 20})},
       {2, 1}},
      {"container stays behind what it strictly contains",
       {W(1, {10, 10, 20, 20}), W(2, {0, 0, 100, 100})},
       {1, 2}},
      {"sharing an edge is not strictly inside",
       {W(1, {0, 10, 20, 20}), W(2, {0, 0, 100, 100})},
       {2, 1}},
      {"stops at the first contained one",
       {W(1, {200, 0, 210, 10}), W(2, {10, 10, 20, 20}), W(3, {300, 0, 310, 10}),
        W(4, {0, 0, 100, 100})},
       {3, 2, 4, 1}},
      {"empty", {}, {}},
  };
  for (auto& c : cases) {
    OrderChildWindows(c.children);
    EXPECT_EQ(Handles(c.children), c.order) << c.name;
  }
}

// At (160, 160) both button and group contain the point and the button wins by coming first. At
// (110, 110) no child of the dialog matches, so the dialog itself is the answer. A point outside
// everything gives an empty Rect.
TEST(HitTestWindowTree, FindsTheDeepestFirstContainingWindow) {
  const Rect desktop{0, 0, 1280, 1024};
  const Rect dialog{100, 100, 400, 300}, button{150, 150, 250, 180}, group{120, 120, 380, 280};
  const Rect upper{200, 200, 500, 500}, lowerChild{450, 450, 480, 480};
  WindowList tree = {
      W(1, dialog, {W(2, button), W(3, group)}),
      W(4, upper),
      W(5, {300, 250, 700, 700}, {W(6, lowerChild)}),
      W(7, {-32000, -32000, -31840, -31976}),  // minimised
      W(8, desktop),
  };
  struct Case {
    Point p;
    Rect hit;
  } cases[] = {
      {{160, 160}, button},
      {{110, 110}, dialog},
      {{130, 130}, group},
      {{399, 299}, dialog},
      {{400, 300}, upper},      // right and bottom are exclusive
      {{460, 460}, upper},      // only the first containing window at a level is examined
      {{650, 650}, {300, 250, 700, 700}},
      {{900, 900}, desktop},
      {{-31900, -31990}, {-32000, -32000, -31840, -31976}},
      {{1280, 10}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(HitTestWindowTree(tree, c.p), c.hit) << c.p.x << "," << c.p.y;
}

// Holds windows as a flat map with parent links. Every non-zero parent must be in the map too,
// because at() throws for an unknown handle.
class FakeWindows : public WindowSource {
 public:
  struct Window {
    WindowHandle parent;
    bool visible;
    Rect rect;
  };
  std::vector<WindowHandle> topLevel;
  std::map<WindowHandle, Window> windows;  // child windows in enumeration order by handle

  std::vector<WindowHandle> TopLevelWindows() override { return topLevel; }
  std::vector<WindowHandle> Descendants(WindowHandle parent) override {
    std::vector<WindowHandle> all;
    for (const auto& [h, w] : windows) {
      // Climbs the parent links until it meets the wanted window or 0, so grandchildren are
      // returned as well. For window 10 the list is 11, 12, 13, 14, 15.
      for (WindowHandle p = w.parent; p != 0; p = Parent(p)) {
        if (p == parent) {
          all.push_back(h);
          break;
        }
      }
    }
    return all;
  }
  bool IsVisible(WindowHandle h) override { return windows.at(h).visible; }
  WindowHandle Parent(WindowHandle h) override { return windows.at(h).parent; }
  Rect WindowRect(WindowHandle h) override { return windows.at(h).rect; }
};

TEST(BuildWindowTree, KeepsVisibleWindowsAsATreeAndOrdersOnlyChildren) {
  FakeWindows fake;
  fake.topLevel = {10, 20, 30};
  fake.windows = {
      {10, {0, true, {0, 0, 100, 100}}},
      {20, {0, false, {0, 0, 500, 500}}},
      {30, {0, true, {0, 0, 1280, 1024}}},
      {11, {10, true, {10, 10, 30, 30}}},
      {12, {10, true, {40, 10, 60, 30}}},
      {13, {10, false, {50, 50, 90, 90}}},  // hidden: it and its children are skipped
      {14, {13, true, {60, 60, 70, 70}}},
      {15, {11, true, {12, 12, 20, 20}}},
      {21, {20, true, {1, 1, 2, 2}}},
  };
  WindowList tree = BuildWindowTree(fake);
  // Hidden 20 is dropped along with its child 21. The order 10, 30 is the enumeration order:
  // sorted like children, 30 would move ahead, since 10 shares its left and top edges and is not
  // strictly inside.
  ASSERT_EQ(Handles(tree), (std::vector<WindowHandle>{10, 30}));
  EXPECT_EQ(tree[0].rect, (Rect{0, 0, 100, 100}));
  // 11 and 12 are disjoint, so the later one comes first.
  ASSERT_EQ(Handles(tree[0].children), (std::vector<WindowHandle>{12, 11}));
  EXPECT_EQ(Handles(tree[0].children[1].children), (std::vector<WindowHandle>{15}));
  EXPECT_TRUE(tree[1].children.empty());
  // The point lies in 13 and 14. Though 14 is visible, its hidden parent takes it out of the tree,
  // and the hit falls back to window 10.
  EXPECT_EQ(HitTestWindowTree(tree, {65, 65}), (Rect{0, 0, 100, 100}));
  EXPECT_EQ(HitTestWindowTree(tree, {15, 15}), (Rect{12, 12, 20, 20}));
}

}  // namespace
