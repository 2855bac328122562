// Times the overlay's drawing work for one pointer move against one plain full-screen BitBlt,
// in the same run, at 1920 x 1080 and 3840 x 2160: the back buffer brought to the new state
// and the changed areas copied to the target (clipped as a paint would be), for the moves of
// each kind; and, for comparison, one whole repaint through a fresh memory DC. Off-screen DCs
// stand in for the screen, so the sizes do not depend on the display. Prints the median of
// each, their ratio and the goal as a table, then the same results as one JSON object per
// line ({"size", "work", "oursMs", "anchorMs", "goalRatio"}; goalRatio null where none), which
// is what scripts/bench reads.
//
// Run under Wine: wine build/win32/bin/capture_overlay_bench.exe [iterations]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "capture/capture_overlay_win.h"
#include "capture/overlay_canvas_win.h"

namespace {

using namespace t7::capture;

struct Surface {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  Surface(HDC reference, int w, int h) {
    dc = CreateCompatibleDC(reference);
    bitmap = CreateCompatibleBitmap(reference, w, h);
    old = SelectObject(dc, bitmap);
  }
  ~Surface() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

double MedianMs(int iterations, const std::function<void()>& once) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  once();  // warm-up
  std::vector<double> times;
  for (int i = 0; i < iterations; ++i) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    once();
    GdiFlush();
    QueryPerformanceCounter(&end);
    times.push_back(1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                    static_cast<double>(frequency.QuadPart));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int iterations = argc > 1 ? std::max(1, _wtoi(argv[1])) : 30;
  HDC screen = GetDC(nullptr);
  const SIZE sizes[] = {{1920, 1080}, {3840, 2160}};
  CDrawUtil draw;
  OverlayStyle style;
  std::printf("%-10s %-34s %10s %10s %7s %5s\n", "size", "work", "ours ms", "BitBlt ms", "ratio",
              "goal");
  std::vector<std::string> results;
  for (SIZE size : sizes) {
    Surface frozen(screen, size.cx, size.cy);
    Surface target(screen, size.cx, size.cy);
    PatBlt(frozen.dc, 0, 0, size.cx, size.cy, WHITENESS);
    double blit = MedianMs(iterations, [&] {
      BitBlt(target.dc, 0, 0, size.cx, size.cy, frozen.dc, 0, 0, SRCCOPY);
    });
    auto row = [&](const char* name, double ms, const char* goal) {
      std::printf("%4ldx%-5ld %-34s %10.3f %10.3f %7.3f %5s\n", size.cx, size.cy, name, ms, blit,
                  blit > 0 ? ms / blit : 0.0, goal);
      char line[256];
      std::snprintf(line, sizeof(line),
                    "{\"size\": \"%ldx%ld\", \"work\": \"%s\", \"oursMs\": %.4f, "
                    "\"anchorMs\": %.4f, \"goalRatio\": %s}",
                    size.cx, size.cy, name, ms, blit, std::strcmp(goal, "-") ? goal : "null");
      results.push_back(line);
    };
    const Size screenSize{size.cx, size.cy};
    const Point centre{size.cx / 2, size.cy / 2};
    const Rect middle{size.cx / 4, size.cy / 4, size.cx * 3 / 4, size.cy * 3 / 4};
    const Rect child{size.cx / 3, size.cy / 3, size.cx / 3 + 123, size.cy / 3 + 37};
    const Rect magnifier{0, 0, 207, 203};
    // Each move goes back and forth between two states, so that every one changes something.
    struct Move {
      const char* name;
      OverlayScene a, b;
      bool magnifierJumps;
    } moves[] = {
        {"move: region aiming (cross)",
         {CaptureKind::Region, screenSize, {}, false, centre},
         {CaptureKind::Region, screenSize, {}, false, {centre.x + 1, centre.y + 1}}, false},
        {"move: region aiming, magnifier jumps",
         {CaptureKind::Region, screenSize, {}, false, centre},
         {CaptureKind::Region, screenSize, {}, false, {centre.x + 1, centre.y + 1}}, true},
        {"move: region anchored (frame)",
         {CaptureKind::Region, screenSize, middle, true, {}},
         {CaptureKind::Region, screenSize, {middle.left, middle.top, middle.right + 1, middle.bottom + 1}, true, {}},
         false},
        {"move: window frame to a child",
         {CaptureKind::Window, screenSize, middle, false, {}},
         {CaptureKind::Window, screenSize, child, false, {}}, false},
    };
    for (const Move& m : moves) {
      OverlayCanvas canvas;
      if (!canvas.Create(screen, frozen.dc, m.a, style)) return 1;
      bool toB = true;
      double ms = MedianMs(iterations, [&] {
        std::vector<Rect> areas = canvas.Update(toB ? m.b : m.a);
        toB = !toB;
        if (m.magnifierJumps) areas.push_back(magnifier);
        HRGN region = RegionOf(areas);
        SelectClipRgn(target.dc, region);
        canvas.Paint(target.dc);
        SelectClipRgn(target.dc, nullptr);
        DeleteObject(region);
      });
      row(m.name, ms, "1.0");
    }
    const OverlayScene whole{CaptureKind::Region, screenSize, {}, false, centre};
    row("whole repaint (fresh memory DC)",
        MedianMs(iterations, [&] { DrawOverlayScene(target.dc, frozen.dc, whole, style, draw); }), "-");
  }
  // Beside the drawing, each move makes sure twice that the overlay is topmost (on the move
  // and on the repaint): a window call whose cost does not grow with the screen. Re-asserting
  // it costs more than all the drawing; checking that it is so already, far less.
  {
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 640, 480, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    double ms = MedianMs(iterations, [&] {
      for (int i = 0; i < 2; ++i)
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 640, 480, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    });
    std::printf("%-10s %-34s %10.3f\n", "any", "topmost re-asserted twice", ms);
    const RECT where{0, 0, 640, 480};
    ms = MedianMs(iterations, [&] {
      for (int i = 0; i < 2; ++i) IsShownTopmostAt(window, where);
    });
    std::printf("%-10s %-34s %10.3f %s\n", "any", "topmost checked twice", ms,
                IsShownTopmostAt(window, where) ? "" : "(found not topmost)");
    DestroyWindow(window);
  }
  ReleaseDC(nullptr, screen);
  for (const std::string& line : results) std::printf("%s\n", line.c_str());
  return 0;
}
