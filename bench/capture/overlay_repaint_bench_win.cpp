// Times one repaint of the capture overlay against one plain BitBlt of the same size, in the
// same run, at 1920 x 1080 and 3840 x 2160. Off-screen DCs stand in for the screen, so the
// sizes do not depend on the display. Prints the median of each and their ratio.
//
// Run under Wine: wine build/win32/bin/capture_overlay_bench.exe [iterations]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <vector>

#include "capture/capture_overlay_win.h"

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
  std::printf("%-10s %-28s %10s %10s %7s\n", "size", "scene", "repaint ms", "BitBlt ms", "ratio");
  for (SIZE size : sizes) {
    Surface frozen(screen, size.cx, size.cy);
    Surface target(screen, size.cx, size.cy);
    PatBlt(frozen.dc, 0, 0, size.cx, size.cy, WHITENESS);
    double blit = MedianMs(iterations, [&] {
      BitBlt(target.dc, 0, 0, size.cx, size.cy, frozen.dc, 0, 0, SRCCOPY);
    });
    const Rect middle{size.cx / 4, size.cy / 4, size.cx * 3 / 4, size.cy * 3 / 4};
    struct Scene {
      const char* name;
      OverlayScene scene;
    } scenes[] = {
        {"region anchored (frame)", {CaptureKind::Region, {size.cx, size.cy}, middle, true, {}}},
        {"region aiming (cross)", {CaptureKind::Region, {size.cx, size.cy}, {}, false, {size.cx / 2, size.cy / 2}}},
        {"desktop (full frame)", {CaptureKind::Desktop, {size.cx, size.cy}, {0, 0, size.cx, size.cy}, false, {}}},
    };
    for (const Scene& s : scenes) {
      double repaint = MedianMs(iterations, [&] {
        DrawOverlayScene(target.dc, frozen.dc, s.scene, style, draw);
      });
      std::printf("%4ldx%-5ld %-28s %10.3f %10.3f %7.2f\n", size.cx, size.cy, s.name, repaint,
                  blit, blit > 0 ? repaint / blit : 0.0);
    }
  }
  ReleaseDC(nullptr, screen);
  return 0;
}
