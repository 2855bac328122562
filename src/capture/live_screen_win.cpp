/*
 * Copies a part of the live screen after giving the windows there time to redraw. CopyLiveScreen
 * first calls LetScreenSettle, which invalidates the area and waits in two stages: until no window
 * in it has an update region, then until two successive reads of its pixels match. Both stages
 * share one time limit, so a screen that keeps changing is copied all the same.
 */
#include "capture/live_screen_win.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace t7::capture {

namespace {

constexpr DWORD kSettleLimitMs = 1500;
constexpr DWORD kSettlePollMs = 20;

bool IntersectsArea(HWND window, const RECT& area) {
  RECT r{}, common{};
  return IsWindowVisible(window) && GetWindowRect(window, &r) && IntersectRect(&common, &r, &area);
}

struct PendingPaint {
  RECT area;
  bool pending = false;
};

// Returning FALSE ends the enumeration at the first hit. GetUpdateRect only queries here: with
// FALSE as its last argument it does not make the window erase its background.
BOOL CALLBACK FindPendingChild(HWND window, LPARAM param) {
  auto* p = reinterpret_cast<PendingPaint*>(param);
  if (IntersectsArea(window, p->area) && GetUpdateRect(window, nullptr, FALSE)) p->pending = true;
  return !p->pending;
}

BOOL CALLBACK FindPendingTopLevel(HWND window, LPARAM param) {
  auto* p = reinterpret_cast<PendingPaint*>(param);
  if (!IntersectsArea(window, p->area)) return TRUE;
  if (GetUpdateRect(window, nullptr, FALSE)) p->pending = true;
  // EnumChildWindows also visits the children of children, so this one call covers all
  // descendants.
  if (!p->pending) EnumChildWindows(window, FindPendingChild, param);
  return !p->pending;
}

// A window under the area has not painted yet what it is asked to.
bool PaintPending(const RECT& area) {
  PendingPaint p{area};
  EnumWindows(FindPendingTopLevel, reinterpret_cast<LPARAM>(&p));
  return p.pending;
}

// The screen's pixels in the area, top-down, 32 bits each.
std::vector<uint32_t> ReadScreen(const RECT& area) {
  const int w = area.right - area.left, h = area.bottom - area.top;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  BITMAPINFO info = TopDown32BitInfo(w, h);
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(screen);
  if (dib && memory && bits) {
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
    // GDI may batch its calls; the flush makes the BitBlt complete before the bits are read
    // directly.
    GdiFlush();
    std::copy_n(static_cast<const uint32_t*>(bits), pixels.size(), pixels.begin());
    SelectObject(memory, old);
  }
  if (memory) DeleteDC(memory);
  if (dib) DeleteObject(dib);
  ReleaseDC(nullptr, screen);
  return pixels;
}

}  // namespace

void LetScreenSettle(const Rect& selection) {
  RECT area = ToRECT(selection);
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  RECT screen{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
              top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  // A selection wholly off the virtual screen has nothing to wait for.
  if (!IntersectRect(&area, &area, &screen)) return;
  // This only marks the area as invalid. The windows paint when they handle WM_PAINT themselves,
  // hence the polling below.
  RedrawWindow(nullptr, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  const DWORD start = GetTickCount();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
  // 32 ms.
  auto inTime = [&] { return GetTickCount() - start < kSettleLimitMs; };
  while (inTime() && PaintPending(area)) Sleep(kSettlePollMs);
  std::vector<uint32_t> before = ReadScreen(area);
  while (inTime()) {
    Sleep(kSettlePollMs);
    std::vector<uint32_t> now = ReadScreen(area);
    if (now == before) break;
    before = std::move(now);
  }
}


HBITMAP CopyLiveScreen(const Rect& s, const CDrawUtil& draw) {
  LetScreenSettle(s);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP live = CreateCompatibleBitmap(screen, s.Width(), s.Height());
  HBITMAP result = nullptr;
  if (memory && live) {
    HGDIOBJ old = SelectObject(memory, live);
    bool copied = BitBlt(memory, 0, 0, s.Width(), s.Height(), screen, s.left, s.top, SRCCOPY) != 0;
    // A bitmap can be selected into only one DC at a time, so live leaves this one before
    // CopyBitmap gets it.
    SelectObject(memory, old);
    if (copied) result = draw.CopyBitmap(live);
  }
  if (live) DeleteObject(live);
  if (memory) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return result;
}

}  // namespace t7::capture
