// Runs every scene of the control gallery, checks each on the screen at pixels whose colours
// the scene fixes, and keeps a screenshot of each in build/screens/.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/harness/harness.h"

namespace {

using namespace t7::harness;

struct Pixel {
  POINT at;  // in the window
  COLORREF colour;
  int tolerance;
};

// The pixels that differ from what they should show, as text; empty when all match.
std::string Mismatches(HWND window, const std::vector<Pixel>& pixels) {
  RECT rect{};
  GetWindowRect(window, &rect);
  HDC screen = GetDC(nullptr);
  std::string out;
  for (const Pixel& p : pixels) {
    COLORREF seen = GetPixel(screen, rect.left + p.at.x, rect.top + p.at.y);
    auto within = [&](int a, int b) { return std::abs(a - b) <= p.tolerance; };
    if (seen != CLR_INVALID && within(GetRValue(seen), GetRValue(p.colour)) &&
        within(GetGValue(seen), GetGValue(p.colour)) && within(GetBValue(seen), GetBValue(p.colour)))
      continue;
    char line[96];
    std::snprintf(line, sizeof line, " (%ld,%ld) shows %06lx, not %06lx;", p.at.x, p.at.y,
                  static_cast<unsigned long>(seen), static_cast<unsigned long>(p.colour));
    out += line;
  }
  ReleaseDC(nullptr, screen);
  return out;
}

constexpr COLORREF kAccent = RGB(21, 139, 185);
constexpr COLORREF kGroove = RGB(4, 5, 6);       // the empty bar picture
constexpr COLORREF kBarFill = RGB(27, 148, 192);  // the filled bar picture's gradient at its row 4

TEST(Gallery, EveryScenePaintsAndIsKept) {
  const int infoLeft = (GetSystemMetrics(SM_CXFULLSCREEN) - 330) / 2;
  const int infoTop = (GetSystemMetrics(SM_CYFULLSCREEN) - 160) / 2;
  const int progressLeft = (GetSystemMetrics(SM_CXFULLSCREEN) - 330) / 2;
  const int progressTop = (GetSystemMetrics(SM_CYFULLSCREEN) - 70) / 2;
  struct Scene {
    const wchar_t* argument;
    const wchar_t* title;
    RECT rect;  // where the window stands on the screen
    std::vector<Pixel> pixels;
  };
  const Scene scenes[] = {
      {L"buttons", L"T7 Gallery - buttons", {40, 40, 900, 370},
       {{{173, 167}, RGB(255, 0, 0), 0},      // colour buttons filled with their colours,
        {{213, 167}, RGB(0, 255, 0), 0},      // hovered,
        {{253, 167}, RGB(0, 0, 255), 0},      // pressed,
        {{293, 167}, kAccent, 0},             // selected,
        {{373, 167}, RGB(255, 255, 255), 0}}},  // and without a frame
      {L"bars", L"T7 Gallery - bars", {40, 40, 680, 290},
       {{{380, 50}, kGroove, 2},    // progress 0: empty
        {{380, 100}, kBarFill, 8},  // progress 5 of 10: filled on the left half,
        {{620, 100}, kGroove, 2},   // empty on the right
        {{380, 150}, kBarFill, 8},  // progress 10: filled to the end
        {{620, 150}, kBarFill, 8}}},
      {L"list", L"T7 Gallery - list", {40, 40, 680, 340},
       {{{200, 90}, kAccent, 0},                // the selected row "A up"
        {{200, 180}, RGB(0, 0, 0), 0},          // the list's own background below the rows
        {{590, 52}, RGB(219, 216, 209), 0},     // a menu item
        {{590, 74}, RGB(177, 185, 207), 0}}},   // the selected menu item
      {L"info1", L"ZelvoT7InfoDlg", {infoLeft, infoTop, infoLeft + 330, infoTop + 160},
       {{{200, 128}, RGB(23, 25, 27), 6},     // one button: nothing where the second OK sits,
        {{241, 150}, RGB(52, 60, 66), 10}}},  // the edge of its OK
      {L"info2", L"ZelvoT7InfoDlg", {infoLeft, infoTop, infoLeft + 330, infoTop + 160},
       {{{200, 128}, kAccent, 6},               // two buttons: OK under the pointer, lit,
        {{260, 150}, RGB(16, 112, 151), 12}}},  // Cancel held down
      {L"progress", L"ZelvoT7ProcessDlg",
       {progressLeft, progressTop, progressLeft + 330, progressTop + 70},
       {{{40, 51}, kBarFill, 8},     // position 60 of 100: the bar's 260 pixels filled to 156
        {{185, 51}, kBarFill, 8},
        {{197, 51}, kGroove, 2},
        {{290, 51}, kGroove, 2}}},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(std::string(scene.argument, scene.argument + wcslen(scene.argument)));
    Process gallery;
    ASSERT_TRUE(gallery.Start(JoinPath(BinDir(), L"T7ControlGallery.exe"), scene.argument));
    ASSERT_NE(WaitForWindow(L"T7 Gallery ready", 20000, false, gallery.Id()), nullptr);
    HWND window = FindTopLevel(scene.title, true, gallery.Id());
    ASSERT_NE(window, nullptr);
    Placement placement = ReadPlacement(window);
    EXPECT_EQ(scene.rect.left, placement.rect.left);
    EXPECT_EQ(scene.rect.top, placement.rect.top);
    EXPECT_EQ(scene.rect.right, placement.rect.right);
    EXPECT_EQ(scene.rect.bottom, placement.rect.bottom);
    // Another program's painting reaches the screen a little later than its window shows.
    std::string wrong;
    EXPECT_TRUE(WaitUntil([&] { return (wrong = Mismatches(window, scene.pixels)).empty(); }, 10000))
        << wrong;
    EXPECT_FALSE(Screenshot(window, std::wstring(L"gallery_") + scene.argument).empty());
    gallery.Terminate();
  }
}

}  // namespace
