// The shipped Capturo on scaled displays and on two monitors, under Wine. Run by scripts/test
// on displays of their own: the scale suite once per LogPixels (96, 144, 192, named by
// T7_CAPTURE_DPI), the monitor suite on a two-monitor Xephyr display.
//
// Sizes and places are measured from the pixels of the X server's picture of the screen over
// a known pattern, which no mark of the overlay shares a colour with: the red of a frame or a
// cross line, the black and white of the size label, the save bar's and magnifier's own.
#include <cstdlib>
#include <memory>

#include "tests/capture/capture_pattern_session.h"

namespace {

using namespace t7::capture_test;

// The screen as the X server shows it.
class Shot {
 public:
  bool Grab(const Folder& folder) {
    if (!GrabScreen(folder, L"screen.png")) return false;
    t7::win::GdiplusSession session;
    Gdiplus::Bitmap picture((folder / L"screen.png").c_str());
    if (picture.GetLastStatus() != Gdiplus::Ok) return false;
    w_ = static_cast<int>(picture.GetWidth());
    h_ = static_cast<int>(picture.GetHeight());
    Gdiplus::Rect all(0, 0, w_, h_);
    Gdiplus::BitmapData data{};
    if (picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
      return false;
    pixels_.resize(static_cast<size_t>(w_) * h_);
    for (int y = 0; y < h_; ++y) {
      auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) + y * data.Stride);
      for (int x = 0; x < w_; ++x) pixels_[static_cast<size_t>(y) * w_ + x] = row[x] & 0xFFFFFF;
    }
    picture.UnlockBits(&data);
    return true;
  }
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0xFFFFFFFF;
    return pixels_[static_cast<size_t>(y) * w_ + x];
  }
  bool IsPattern(int x, int y) const { return At(x, y) == PatternAt(x, y); }
  // How many pixels from (x, y) on, a step (dx, dy) at a time, are `colour`.
  int Run(int x, int y, int dx, int dy, uint32_t colour) const {
    int n = 0;
    while (At(x + n * dx, y + n * dy) == colour) ++n;
    return n;
  }
  // How far from (x, y), a step at a time, the pattern begins again (eight pattern pixels in
  // a row): the extent of what covers it there.
  int Extent(int x, int y, int dx, int dy) const {
    for (int n = 0; n < 5000; ++n) {
      int same = 0;
      while (same < 8 && IsPattern(x + (n + same) * dx, y + (n + same) * dy)) ++same;
      if (same == 8) return n;
    }
    return -1;
  }
  // The height of the label under (x, y): the column of pixels there that are not the pattern.
  int CoverHeight(int x, int y) const {
    int top = y, bottom = y;
    while (top > 0 && !IsPattern(x, top - 1)) --top;
    while (bottom + 1 < h_ && !IsPattern(x, bottom + 1)) ++bottom;
    return IsPattern(x, y) ? 0 : bottom - top + 1;
  }

 private:
  int w_ = 0, h_ = 0;
  std::vector<uint32_t> pixels_;
};

constexpr uint32_t kRed = 0xFF0000;

// Sends a pointer move and waits until the overlay has painted it. The system's pointer goes
// there first, so that a move the system reports itself (when the window under the pointer
// changes) agrees with the sent one. The overlay's client coordinates are screen coordinates.
bool MoveAndPaint(HWND overlay, POINT p) {
  SetCursorPos(p.x, p.y);
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(overlay, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y), SMTO_NORMAL, kWindowMs, &result))
    return false;
  return WaitUntil([&] { return GetUpdateRect(overlay, nullptr, FALSE) == FALSE; }, kWindowMs);
}

// A click there: with `wait`, handled before this returns (the anchor of a region); without,
// posted (a click that brings up the modal save bar).
bool ClickAt(HWND overlay, POINT p, bool wait) {
  SetCursorPos(p.x, p.y);
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(overlay, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y), SMTO_NORMAL, kWindowMs, &result))
    return false;
  if (wait) {
    if (!SendMessageTimeoutW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y), SMTO_NORMAL,
                             kWindowMs, &result))
      return false;
  } else {
    PostMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  }
  PostMessageW(overlay, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  return true;
}

// Grabs the screen until `ready` holds for it (bounded); false on time-out.
bool GrabUntil(Shot& shot, const Folder& folder, const std::function<bool(const Shot&)>& ready) {
  return WaitUntil([&] { return shot.Grab(folder) && ready(shot); }, kWindowMs);
}

RECT WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

// What the capture tool draws at one scale, in pixels: literal, the 96-DPI measures scaled.
struct Scale {
  int dpi;
  SIZE bar;          // 154 x 29 at 96
  int barGap;        // below the selection: 2 at 96
  POINT desktopBar;  // ((1280 - 148) / 2, 2) at 96
  SIZE magnifier;    // the window: 205 x 201 and its one-pixel border at 96
  int windowPen;     // 3 at 96
  int regionPen;     // 1 at 96
  int crossLine;     // 1 at 96
  int labelMin, labelMax;  // the label's cell height: the system font's 16 pixels at 96
};

const Scale kScales[] = {
    {96, {154, 29}, 2, {566, 2}, {207, 203}, 3, 1, 1, 16, 16},
    {144, {231, 44}, 3, {529, 3}, {310, 304}, 5, 2, 2, 23, 24},
    {192, {308, 58}, 4, {492, 4}, {412, 404}, 6, 2, 2, 31, 32},
};

const Scale& ScaleOfThisRun() {
  const char* named = std::getenv("T7_CAPTURE_DPI");
  const int dpi = named ? std::atoi(named) : 96;
  for (const Scale& s : kScales)
    if (s.dpi == dpi) return s;
  return kScales[0];
}

class CaptureAtScale : public testing::Test {
 protected:
  CaptureAtScale() : scale_(ScaleOfThisRun()) {}
  void SetUp() override {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(dpi, scale_.dpi) << "the display is not at the DPI this run is for";
    pattern_ = std::make_unique<PatternWindow>(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    ASSERT_TRUE(WaitUntil([&] { return pattern_->Painted(); }, 5000));
  }
  // The save bar of `run` at `at`, its size as the pixels show it.
  void ExpectSaveBar(CaptureRun& run, HWND bar, POINT at) {
    RECT r = WindowRect(bar);
    EXPECT_EQ(r.left, at.x);
    EXPECT_EQ(r.top, at.y);
    EXPECT_EQ(r.right - r.left, scale_.bar.cx);
    EXPECT_EQ(r.bottom - r.top, scale_.bar.cy);
    Shot shot;
    int width = -1, height = -1;
    EXPECT_TRUE(GrabUntil(shot, run.folder(), [&](const Shot& s) {
      width = s.Extent(at.x, at.y + scale_.bar.cy / 2, 1, 0);
      height = s.Extent(at.x + scale_.bar.cx / 2, at.y, 0, 1);
      return width == scale_.bar.cx && height == scale_.bar.cy;
    })) << "the bar shows " << width << " x " << height;
  }
  const Scale& scale_;
  std::unique_ptr<PatternWindow> pattern_;
};

TEST_F(CaptureAtScale, RegionCrossLinesMagnifierFrameLabelAndBar) {
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t region"));
  HWND overlay = run.Overlay();
  ASSERT_NE(overlay, nullptr);
  HWND magnifier = run.Wait(L"CapturoZoom");
  ASSERT_NE(magnifier, nullptr);
  // The overlay covers the screen in its physical pixels.
  RECT covered = WindowRect(overlay);
  EXPECT_EQ(covered.right - covered.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(covered.bottom - covered.top, GetSystemMetrics(SM_CYSCREEN));
  ASSERT_TRUE(MoveAndPaint(overlay, {500, 400}));
  Shot shot;
  ASSERT_TRUE(GrabUntil(shot, run.folder(), [&](const Shot& s) {
    return s.At(900, 400) == kRed && s.At(500, 800) == kRed && s.Extent(0, 40, 1, 0) == scale_.magnifier.cx;
  })) << "cross lines " << shot.Run(900, 400, 0, 1, kRed) << ", magnifier " << shot.Extent(0, 40, 1, 0);
  EXPECT_EQ(shot.Run(900, 400, 0, 1, kRed), scale_.crossLine);
  EXPECT_NE(shot.At(900, 399), kRed);
  EXPECT_EQ(shot.Run(500, 800, 1, 0, kRed), scale_.crossLine);
  EXPECT_NE(shot.At(499, 800), kRed);
  // The magnifier in the top-left corner, at its scaled size.
  RECT zoom = WindowRect(magnifier);
  EXPECT_EQ(zoom.left, 0);
  EXPECT_EQ(zoom.top, 0);
  EXPECT_EQ(zoom.right - zoom.left, scale_.magnifier.cx);
  EXPECT_EQ(zoom.bottom - zoom.top, scale_.magnifier.cy);
  EXPECT_EQ(shot.Extent(0, 40, 1, 0), scale_.magnifier.cx);
  EXPECT_EQ(shot.Extent(40, 0, 0, 1), scale_.magnifier.cy);
  CopyFileW((run.folder() / L"screen.png").c_str(),
            JoinPath(ScreensDir(), L"capture_region_" + std::to_wstring(scale_.dpi) + L"dpi.png").c_str(), FALSE);

  // Anchored: the frame and its centred label "401x301".
  ASSERT_TRUE(ClickAt(overlay, {300, 300}, true));
  ASSERT_TRUE(MoveAndPaint(overlay, {700, 600}));
  ASSERT_TRUE(GrabUntil(shot, run.folder(), [&](const Shot& s) { return s.At(300, 450) == kRed && s.At(900, 400) != kRed; }));
  EXPECT_EQ(shot.Run(300, 450, 1, 0, kRed), scale_.regionPen);
  EXPECT_EQ(shot.Run(699, 450, -1, 0, kRed), scale_.regionPen);
  const int label = shot.CoverHeight(500, 450);
  EXPECT_GE(label, scale_.labelMin);
  EXPECT_LE(label, scale_.labelMax);

  ASSERT_TRUE(ClickAt(overlay, {700, 600}, false));
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  ExpectSaveBar(run, bar, {300, 600 + scale_.barGap});
  ASSERT_TRUE(run.SaveAsPng(bar, L"region"));
  EXPECT_EQ(CompareWithPattern(run.folder() / L"region.png", {300, 300}, {400, 300}), "");
}

TEST_F(CaptureAtScale, WindowFrameLabelAndBar) {
  PatternWindow target({400, 300, 1000, 700});
  ASSERT_TRUE(WaitUntil([&] { return target.Painted(); }, 5000));
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t window"));
  HWND overlay = run.Overlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(MoveAndPaint(overlay, {700, 500}));
  Shot shot;
  ASSERT_TRUE(GrabUntil(shot, run.folder(), [&](const Shot& s) { return s.At(400, 400) == kRed; }));
  EXPECT_EQ(shot.Run(400, 400, 1, 0, kRed), scale_.windowPen);
  EXPECT_EQ(shot.Run(700, 300, 0, 1, kRed), scale_.windowPen);
  const int label = shot.CoverHeight(700, 500);
  EXPECT_GE(label, scale_.labelMin);
  EXPECT_LE(label, scale_.labelMax);
  ASSERT_TRUE(ClickAt(overlay, {700, 500}, false));
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  ExpectSaveBar(run, bar, {400, 700 + scale_.barGap});
  ASSERT_TRUE(run.SaveAsPng(bar, L"window"));
  EXPECT_EQ(CompareWithPattern(run.folder() / L"window.png", {400, 300}, {600, 400}), "");
}

TEST_F(CaptureAtScale, DesktopFrameLabelAndBar) {
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t desktop"));
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  Shot shot;
  ASSERT_TRUE(GrabUntil(shot, run.folder(), [&](const Shot& s) { return s.At(0, 500) == kRed; }));
  EXPECT_EQ(shot.Run(0, 500, 1, 0, kRed), scale_.windowPen);
  const int label = shot.CoverHeight(640, 512);
  EXPECT_GE(label, scale_.labelMin);
  EXPECT_LE(label, scale_.labelMax);
  ExpectSaveBar(run, bar, scale_.desktopBar);
  ASSERT_TRUE(run.SaveAsPng(bar, L"desktop"));
  EXPECT_EQ(CompareWithPattern(run.folder() / L"desktop.png", {0, 0},
                               {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}),
            "");
}

// Two monitors side by side: the primary 1920 x 1080 at (0, 0), the second 1280 x 1024 at
// (1920, 0), both at 96 DPI; the virtual screen 3200 x 1080.
struct MonitorList {
  std::vector<RECT> areas;
  static BOOL CALLBACK Add(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) reinterpret_cast<MonitorList*>(param)->areas.push_back(info.rcMonitor);
    return TRUE;
  }
};

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

constexpr RECT kPrimary{0, 0, 1920, 1080};
constexpr RECT kSecond{1920, 0, 3200, 1024};

class CaptureOnTwoMonitors : public testing::Test {
 protected:
  void SetUp() override {
    MonitorList list;
    EnumDisplayMonitors(nullptr, nullptr, MonitorList::Add, reinterpret_cast<LPARAM>(&list));
    ASSERT_EQ(list.areas.size(), 2u) << "this run needs the two-monitor display";
    ASSERT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
    ASSERT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1080);
    pattern_ = std::make_unique<PatternWindow>(RECT{0, 0, 3200, 1080});
    ASSERT_TRUE(WaitUntil([&] { return pattern_->Painted(); }, 5000));
  }
  std::unique_ptr<PatternWindow> pattern_;
};

TEST_F(CaptureOnTwoMonitors, TheOverlayCoversBothAndTheMagnifierKeepsToThePointersMonitor) {
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t region"));
  HWND overlay = run.Overlay();
  ASSERT_NE(overlay, nullptr);
  HWND magnifier = run.Wait(L"CapturoZoom");
  ASSERT_NE(magnifier, nullptr);
  RECT covered = WindowRect(overlay);
  EXPECT_EQ(covered.left, 0);
  EXPECT_EQ(covered.top, 0);
  EXPECT_EQ(covered.right, 3200);
  EXPECT_EQ(covered.bottom, 1080);
  // The cross lines through a point of the second monitor run across both.
  ASSERT_TRUE(MoveAndPaint(overlay, {2500, 500}));
  Shot shot;
  EXPECT_TRUE(GrabUntil(shot, run.folder(), [&](const Shot& s) {
    return s.At(300, 500) == kRed && s.At(1919, 500) == kRed && s.At(3100, 500) == kRed && s.At(2500, 900) == kRed;
  })) << std::hex << shot.At(300, 500) << " " << shot.At(1919, 500) << " " << shot.At(3100, 500) << " "
      << shot.At(2500, 900);
  CopyFileW((run.folder() / L"screen.png").c_str(), JoinPath(ScreensDir(), L"capture_two_monitors.png").c_str(), FALSE);
  // The magnifier comes over to the second monitor's top-left corner, then jumps between its
  // corners, and goes back to the primary with the pointer.
  struct Step {
    POINT pointer;
    POINT corner;
  } steps[] = {
      {{2500, 500}, {1920, 0}},
      {{1950, 100}, {3200 - 207, 1024 - 203}},
      {{2500, 500}, {3200 - 207, 1024 - 203}},
      {{3000, 900}, {1920, 0}},
      {{100, 100}, {1920 - 207, 1080 - 203}},
      {{1800, 900}, {0, 0}},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(MoveAndPaint(overlay, step.pointer));
    EXPECT_TRUE(WaitUntil([&] {
      RECT r = WindowRect(magnifier);
      return r.left == step.corner.x && r.top == step.corner.y;
    }, kWindowMs)) << step.pointer.x << "," << step.pointer.y << ": at " << WindowRect(magnifier).left << ","
                   << WindowRect(magnifier).top;
    const RECT r = WindowRect(magnifier);
    EXPECT_TRUE(Inside(r, step.pointer.x >= 1920 ? kSecond : kPrimary));
    EXPECT_EQ(r.right - r.left, 207);
  }
  PostKey(overlay, VK_ESCAPE);
  EXPECT_TRUE(run.ExitsWithoutDialog());
}

TEST_F(CaptureOnTwoMonitors, AWindowOnTheSecondMonitorIsPickedAndSaved) {
  PatternWindow target({2200, 200, 2800, 600});
  ASSERT_TRUE(WaitUntil([&] { return target.Painted(); }, 5000));
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t window"));
  HWND overlay = run.Overlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(MoveAndPaint(overlay, {2500, 400}));
  Shot shot;
  ASSERT_TRUE(GrabUntil(shot, run.folder(), [&](const Shot& s) { return s.At(2200, 400) == kRed; }));
  EXPECT_EQ(shot.Run(2200, 400, 1, 0, kRed), 3);
  ASSERT_TRUE(ClickAt(overlay, {2500, 400}, false));
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  RECT barRect = WindowRect(bar);
  EXPECT_EQ(barRect.left, 2200);
  EXPECT_EQ(barRect.top, 602);
  EXPECT_TRUE(Inside(barRect, kSecond));
  ASSERT_TRUE(run.SaveAsPng(bar, L"second"));
  EXPECT_EQ(CompareWithPattern(run.folder() / L"second.png", {2200, 200}, {600, 400}), "");
}

// The size of a picture file, or 0 x 0 when it cannot be read.
SIZE PictureSize(const std::wstring& file) {
  t7::win::GdiplusSession session;
  Gdiplus::Bitmap picture(file.c_str());
  if (picture.GetLastStatus() != Gdiplus::Ok) return {0, 0};
  return {static_cast<LONG>(picture.GetWidth()), static_cast<LONG>(picture.GetHeight())};
}

TEST_F(CaptureOnTwoMonitors, ARegionAcrossTheBoundaryHoldsBothHalvesInEachFormat) {
  struct Case {
    int filter;
    const wchar_t* written;
    bool lossless;  // JPEG and GIF (256 colours) cannot hold the pattern's pixels exactly
  } cases[] = {{1, L"across.png", true}, {2, L"across.jpg", false}, {3, L"across.bmp", true}, {4, L"across.gif", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    CaptureRun run;
    ASSERT_TRUE(run.Start(L"-t region"));
    HWND overlay = run.Overlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(ClickAt(overlay, {1700, 300}, true));
    ASSERT_TRUE(MoveAndPaint(overlay, {2200, 500}));
    ASSERT_TRUE(ClickAt(overlay, {2200, 500}, false));
    HWND bar = run.SaveBar();
    ASSERT_NE(bar, nullptr);
    // The larger part is on the second monitor: the bar below it, inside that monitor.
    RECT barRect = WindowRect(bar);
    EXPECT_EQ(barRect.left, 1920);
    EXPECT_EQ(barRect.top, 502);
    EXPECT_TRUE(Inside(barRect, kSecond));
    PostKey(bar, VK_RETURN);
    HWND dialog = run.SaveDialog();
    ASSERT_NE(dialog, nullptr);
    CaptureRun::SaveAs(dialog, run.folder() / L"across", c.filter);
    ASSERT_TRUE(WaitForFile(run.folder() / c.written, kExitMs));
    ASSERT_TRUE(run.Exits());
    const std::wstring file = run.folder() / c.written;
    if (c.lossless) {
      EXPECT_EQ(CompareWithPattern(file, {1700, 300}, {500, 200}), "");
    } else {
      const SIZE size = PictureSize(file);
      EXPECT_EQ(size.cx, 500);
      EXPECT_EQ(size.cy, 200);
    }
  }
}

// The picture of the desktop is the whole virtual screen; the bar shows on the pointer's
// monitor.
TEST_F(CaptureOnTwoMonitors, TheDesktopIsTheWholeVirtualScreen) {
  SetCursorPos(2500, 500);
  CaptureRun run;
  ASSERT_TRUE(run.Start(L"-t desktop"));
  HWND bar = run.SaveBar();
  ASSERT_NE(bar, nullptr);
  RECT barRect = WindowRect(bar);
  EXPECT_EQ(barRect.left, 1920 + (1280 - 148) / 2);
  EXPECT_EQ(barRect.top, 2);
  EXPECT_TRUE(Inside(barRect, kSecond));
  ASSERT_TRUE(run.SaveAsPng(bar, L"desktop"));
  // Both monitors' areas hold the pattern (below the shorter second monitor lies no monitor).
  for (const RECT& area : {kPrimary, kSecond}) {
    EXPECT_EQ(ComparePicture(run.folder() / L"desktop.png", {3200, 1080}, area, {0, 0}, PatternAt), "")
        << area.left;
  }
}

}  // namespace
