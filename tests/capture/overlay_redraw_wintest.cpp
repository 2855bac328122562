// The capture tool's windows on their own, under Wine: the overlay's back buffer after a long
// pointer path against a whole repaint, the live picture taken once the windows under it have
// repainted, the magnifier's class brush, the save file dialog's fall-back to the classic one.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "capture/file_save_dialog_win.h"
#include "capture/live_screen_win.h"
#include "capture/magnifier_win.h"
#include "capture/overlay_canvas_win.h"

namespace {

using namespace t7::capture;

// A 32-bit top-down DIB section with its own DC.
class Surface {
 public:
  Surface(int w, int h) : w_(w), h_(h) {
    BITMAPINFO info = TopDown32BitInfo(w, h);
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Surface() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  uint32_t* bits() const { return static_cast<uint32_t*>(bits_); }
  std::vector<uint32_t> Pixels() const {
    GdiFlush();
    return std::vector<uint32_t>(bits(), bits() + static_cast<size_t>(w_) * h_);
  }
  // A pattern in which no two neighbours are alike and no pixel is pure red, white or black.
  void FillPattern() {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        bits()[y * w_ + x] = (((x * 7 + y * 3) & 0x7F) + 40) << 16 | (((x * 5) ^ y) & 0x7F) << 8 |
                             (((y * 11 + x) & 0x7F) + 60);
  }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  void* bits_ = nullptr;
};

// Where the shown and the whole-repaint pictures differ, for the failure message.
std::string Difference(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& full, int w) {
  size_t count = 0, first = 0;
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i] != full[i] && count++ == 0) first = i;
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first % w) + ", " +
         std::to_string(first / w) + ")";
}

// A small deterministic walk.
class Walk {
 public:
  explicit Walk(uint32_t seed) : state_(seed) {}
  int Next(int below) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 8) % static_cast<uint32_t>(below));
  }

 private:
  uint32_t state_;
};

class OverlayRepaint : public testing::Test {
 protected:
  static constexpr int W = 640, H = 480;
  OverlayRepaint() : frozen_(W, H), shown_(W, H) { frozen_.FillPattern(); }

  void Start(const OverlayScene& scene) {
    ASSERT_TRUE(canvas_.Create(frozen_.dc(), frozen_.dc(), scene, style_));
    canvas_.Paint(shown_.dc());  // the first paint covers the whole window
  }

  // One state change as the overlay makes it: the areas that changed (and `uncovered`, where
  // the magnifier stood over the window and left its own picture) are repainted, and only
  // they, from the back buffer.
  void Step(const OverlayScene& scene, const Rect* uncovered = nullptr) {
    std::vector<Rect> areas = canvas_.Update(scene);
    if (uncovered) {
      RECT r{uncovered->left, uncovered->top, uncovered->right, uncovered->bottom};
      HBRUSH magnifier = CreateSolidBrush(RGB(255, 255, 255));
      FillRect(shown_.dc(), &r, magnifier);
      DeleteObject(magnifier);
      areas.push_back(*uncovered);
    }
    if (areas.empty()) return;
    HRGN region = RegionOf(areas);
    SelectClipRgn(shown_.dc(), region);
    canvas_.Paint(shown_.dc());
    SelectClipRgn(shown_.dc(), nullptr);
    DeleteObject(region);
  }

  std::string DifferenceFromWholeRepaint() {
    Surface full(W, H);
    DrawOverlayScene(full.dc(), frozen_.dc(), canvas_.scene(), style_, draw_);
    return Difference(shown_.Pixels(), full.Pixels(), W);
  }

  Surface frozen_, shown_;
  OverlayStyle style_;
  CDrawUtil draw_;
  OverlayCanvas canvas_;
};

TEST_F(OverlayRepaint, ARegionPathShowsWhatAWholeRepaintShows) {
  OverlayScene scene{CaptureKind::Region, {W, H}, {}, false, {W / 2, H / 2}};
  Start(scene);
  Walk walk(7);
  const Rect magnifierCorners[] = {{0, 0, 207, 203}, {W - 207, H - 203, W, H}};
  Point anchor;
  for (int step = 0; step < 600; ++step) {
    Point& p = scene.pointer;
    if (walk.Next(10) == 0) {
      p = {walk.Next(W), walk.Next(H)};  // a jump
    } else {
      p = ClampToScreen({p.x + walk.Next(41) - 20, p.y + walk.Next(41) - 20}, {W, H});
    }
    if (step == 250) {  // the first click
      scene.anchored = true;
      anchor = p;
    }
    if (step == 400) {  // back onto the anchor: an empty selection
      p = anchor;
    }
    if (scene.anchored) scene.selection = SpanRect(anchor, p);
    Step(scene, step % 37 == 0 ? &magnifierCorners[(step / 37) % 2] : nullptr);
    if (step % 50 == 49) {
      ASSERT_EQ(DifferenceFromWholeRepaint(), "") << "after step " << step;
    }
  }
  EXPECT_EQ(DifferenceFromWholeRepaint(), "");
}

TEST_F(OverlayRepaint, AWindowPathShowsWhatAWholeRepaintShows) {
  const Rect windows[] = {
      {0, 0, W, H},          {-8, -8, W + 8, H + 8}, {100, 80, 400, 300}, {110, 120, 233, 157},
      {300, 200, 302, 203},  {0, 0, 0, 0},           {500, 400, 700, 600}, {20, 20, 90, 40},
      {101, 81, 399, 299},
  };
  OverlayScene scene{CaptureKind::Window, {W, H}, windows[0], false, {}};
  Start(scene);
  Walk walk(11);
  for (int step = 0; step < 300; ++step) {
    scene.selection = windows[walk.Next(9)];
    Step(scene);
  }
  EXPECT_EQ(DifferenceFromWholeRepaint(), "");
}

TEST_F(OverlayRepaint, NothingChangesNothingIsRepainted) {
  OverlayScene scene{CaptureKind::Region, {W, H}, {}, false, {30, 40}};
  Start(scene);
  EXPECT_TRUE(canvas_.Update(scene).empty());
  scene.pointer = {31, 40};
  EXPECT_FALSE(canvas_.Update(scene).empty());
}

// A window of one colour on a thread of its own, which can be told to paint another colour
// and to be busy for a while, as a program that is slow to repaint what was uncovered.
class SlowWindow {
 public:
  explicit SlowWindow(RECT rect) {
    thread_ = std::thread([this, rect] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"CaptureSlowWindow";
      RegisterClassW(&wc);
      HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, wc.lpszClassName, L"slow", WS_POPUP,
                                  rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                  nullptr, nullptr, wc.hInstance, nullptr);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
      ShowWindow(hwnd, SW_SHOWNOACTIVATE);
      UpdateWindow(hwnd);
      hwnd_ = hwnd;
      MSG m;
      while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
    });
    while (!hwnd_) Sleep(5);
  }
  ~SlowWindow() {
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  HWND hwnd() const { return hwnd_; }
  void SetColour(COLORREF c) { colour_ = c; }
  void BusyFor(DWORD ms) { PostMessageW(hwnd_, WM_APP, ms, 0); }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<SlowWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
      case WM_APP:
        Sleep(static_cast<DWORD>(wp));
        return 0;
      case WM_ERASEBKGND:
        return TRUE;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH brush = CreateSolidBrush(self ? self->colour_.load() : RGB(0, 0, 0));
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
      }
      case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }

  std::atomic<COLORREF> colour_{RGB(0, 160, 0)};
  std::atomic<HWND> hwnd_{nullptr};
  std::thread thread_;
};

// The colours of a bitmap, as 0x00RRGGBB.
std::vector<uint32_t> ColoursOf(HBITMAP bitmap, int w, int h) {
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  BITMAPINFO info = TopDown32BitInfo(w, h);
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, bitmap, 0, h, pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

TEST(LiveScreen, IsTakenOnceTheWindowsUnderItHaveRepainted) {
  const RECT area{300, 200, 420, 290};
  SlowWindow window(area);
  const Rect selection{320, 210, 400, 270};
  CDrawUtil draw;
  auto allOf = [&](uint32_t colour) {
    HBITMAP live = CopyLiveScreen(selection, draw);
    if (!live) return false;
    std::vector<uint32_t> pixels = ColoursOf(live, selection.Width(), selection.Height());
    DeleteObject(live);
    return std::count(pixels.begin(), pixels.end(), colour) == static_cast<std::ptrdiff_t>(pixels.size());
  };
  ASSERT_TRUE(allOf(0x00A000));  // green, as painted at first
  // Uncovered, it has something else to show and is slow about it.
  window.SetColour(RGB(0, 0, 200));
  window.BusyFor(400);
  InvalidateRect(window.hwnd(), nullptr, TRUE);
  EXPECT_TRUE(allOf(0x0000C8));  // blue
}

TEST(Magnifier, ItsWindowClassKeepsAWorkingBrushAfterAMagnifierIsGone) {
  HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(owner, nullptr);
  {
    CWinCaptureHelper first;
    ASSERT_TRUE(first.Create(owner));
  }
  CWinCaptureHelper second;
  ASSERT_TRUE(second.Create(owner));
  auto brush = reinterpret_cast<HGDIOBJ>(GetClassLongPtrW(second.hwnd(), GCLP_HBRBACKGROUND));
  EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  LOGBRUSH look{};
  ASSERT_NE(GetObjectW(brush, sizeof look, &look), 0);
  EXPECT_EQ(look.lbColor, RGB(255, 255, 255));
  second.Destroy();
  DestroyWindow(owner);
}

// Drives the file dialogs of this process from a second thread: the first visible dialog box
// that shows up gets `name` in its file name field and OK, or Cancel when `name` is empty.
class DialogDriver {
 public:
  explicit DialogDriver(std::wstring name) : name_(std::move(name)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~DialogDriver() { thread_.join(); }
  std::wstring title() const { return title_; }
  int dialogsSeen() const { return seen_; }

 private:
  static BOOL CALLBACK Find(HWND window, LPARAM param) {
    auto* self = reinterpret_cast<DialogDriver*>(param);
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == GetCurrentProcessId() && IsWindowVisible(window) && std::wstring(cls) == L"#32770") {
      self->found_ = window;
      return FALSE;
    }
    return TRUE;
  }
  void Run() {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 20000) {
      found_ = nullptr;
      EnumWindows(Find, reinterpret_cast<LPARAM>(this));
      if (found_) break;
      Sleep(20);
    }
    if (!found_) return;
    ++seen_;
    wchar_t title[128] = {};
    GetWindowTextW(found_, title, 128);
    title_ = title;
    if (name_.empty()) {
      PostMessageW(found_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(found_, IDCANCEL)));
      return;
    }
    // The name field: edit 1152 in the Vista-style dialog, combo box 1148 in the classic one.
    for (int field : {1152, 1148}) {
      if (HWND edit = GetDlgItem(found_, field))
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name_.c_str()));
    }
    PostMessageW(found_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(found_, IDOK)));
  }

  std::wstring name_;
  std::atomic<HWND> found_{nullptr};
  std::wstring title_;
  std::atomic<int> seen_{0};
  std::thread thread_;
};

class SaveDialog : public testing::Test {
 protected:
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"capture-dialog-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder_.c_str(), nullptr);
  }
  void TearDown() override {
    RemoveDirectoryW(folder_.c_str());
    CoUninitialize();
  }
  std::wstring folder_;
};

HRESULT NoVistaDialog(IFileSaveDialog** dialog) {
  *dialog = nullptr;
  return REGDB_E_CLASSNOTREG;
}

TEST_F(SaveDialog, AVistaDialogThatCannotBeMadeGivesWayToTheClassicOne) {
  SaveDialogResult result;
  {
    DialogDriver driver(folder_ + L"\\classic");
    result = ShowSaveFileDialog(nullptr, {folder_, L"Image202403050709", 3}, NoVistaDialog);
    EXPECT_EQ(driver.dialogsSeen(), 1);
  }
  ASSERT_EQ(result.outcome, DialogOutcome::Chosen);
  EXPECT_EQ(result.choice.path, folder_ + L"\\classic");
  EXPECT_EQ(result.choice.filterIndex, 3);
}

TEST_F(SaveDialog, ACancelIsACancelAndNoSecondDialog) {
  for (CreateSaveDialogObject create : {NoVistaDialog, CreateSystemSaveDialog}) {
    int seenAfter = 0;
    SaveDialogResult result;
    {
      DialogDriver driver(L"");
      result = ShowSaveFileDialog(nullptr, {folder_, L"shot", 1}, create);
      seenAfter = driver.dialogsSeen();
    }
    EXPECT_EQ(result.outcome, DialogOutcome::Cancelled);
    EXPECT_EQ(seenAfter, 1);
  }
}

TEST_F(SaveDialog, OpensInTheFolderItIsGiven) {
  SaveDialogResult result;
  {
    DialogDriver driver(L"again");  // a bare name: it lands in the folder the dialog shows
    result = ShowSaveFileDialog(nullptr, {folder_, L"shot", 2});
  }
  ASSERT_EQ(result.outcome, DialogOutcome::Chosen);
  EXPECT_EQ(result.choice.path, folder_ + L"\\again");
  EXPECT_EQ(result.choice.filterIndex, 2);
}

TEST(FolderOf, TheFolderPartOfAPath) {
  EXPECT_EQ(FolderOf(L"Z:\\tmp\\a\\shot"), L"Z:\\tmp\\a");
  EXPECT_EQ(FolderOf(L"C:\\shot"), L"C:\\");
  EXPECT_EQ(FolderOf(L"shot"), L"");
  EXPECT_EQ(FileNameOf(L"Z:\\tmp\\a\\shot.png"), L"shot.png");
  EXPECT_EQ(FileNameOf(L"shot"), L"shot");
}

}  // namespace
