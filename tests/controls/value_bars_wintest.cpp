// The picture slider, the progress bar and the progress window in real windows.
#include <gtest/gtest.h>

#include <functional>

#include "controls/png_progress_bar_win.h"
#include "controls/png_slider_win.h"
#include "controls/progress_dlg_win.h"
#include "fixtures_win.h"

namespace t7 {
namespace {

using fixtures::Host;
using fixtures::Rendering;

// Each colour fills one whole picture, so a single pixel tells whether the filled or the empty
// picture covers that spot.
constexpr COLORREF kEmpty = RGB(10, 20, 40);
constexpr COLORREF kFilled = RGB(21, 139, 185);

// The bar is 200 pixels wide and its thumb 20, which leaves 180 pixels of free track. With the
// range 0..10 each value moves the thumb's left edge by 18 pixels, and the positions expected
// below follow from that.
class SliderBar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Open(L"SliderHost", 100, 100, 300, 100));
    folder = fixtures::TemporaryFolder(L"t7_slider");
    ASSERT_TRUE(win::SavePng(fixtures::RoundThumb(20, RGB(230, 230, 230)).get(), folder + L"thumb.png"));
    host.watched = {kSliderValueMessage};
    // The bar spans owner x 50..250.
    ASSERT_TRUE(bar.Init(folder + L"thumb.png", host, 33, 50, 40, 250, 60));
    bar.thumb.minimum = 0;
    bar.thumb.maximum = 10;
  }
  // Maps the thumb's screen rectangle, as two points, into the bar's client area, so left reads
  // directly as the offset along the track, 0 to 180.
  RECT ThumbInBar() const {
    RECT rect{};
    GetWindowRect(bar.thumb, &rect);
    MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  // Members are destroyed in reverse order, so the bar goes before the host window it was created
  // in.
  Host host;
  std::wstring folder;
  CPngHSliderBar bar;
};

TEST_F(SliderBar, ClickAtTheEdgesGivesTheRangeEndsAndMovesTheThumb) {
  EXPECT_EQ(bar.thumbWidth, 20);
  struct Case {
    int barX;
    int value;
    int thumbLeft;
  };
  // A click's value is its share of the full bar width, rounded down: 199 * 10 / 200 gives 9, not
  // 10. The thumb then goes to the value's own place, 9 * 18 = 162, not to the pointer. The click
  // at 0 comes after that one, so it also shows the thumb moving back.
  const Case cases[] = {{199, 9, 162}, {0, 0, 0}, {100, 5, 90}};
  for (const Case& c : cases) {
    host.Clear();
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.barX, 5));
    ASSERT_TRUE(fixtures::PumpUntil([&] { return host.Count(kSliderValueMessage) == 1; }));
    EXPECT_EQ(host.received.back().wParam, static_cast<WPARAM>(c.value)) << c.barX;
    EXPECT_EQ(host.received.back().lParam, 33);
    EXPECT_EQ(ThumbInBar().left, c.thumbLeft) << c.barX;
  }
}

TEST_F(SliderBar, ValueAboveTheMaximumPutsTheThumbAtTheMinimum) {
  bar.SetSliderValue(10);
  EXPECT_EQ(ThumbInBar().left, 180);
  // One past the maximum falls back to 0 and isn't held at 10. The thumb stood at 180 just before,
  // so a call that did nothing would fail here.
  bar.SetSliderValue(11);
  EXPECT_EQ(ThumbInBar().left, 0);
  EXPECT_EQ(bar.thumb.currentValue, 0u);
}

TEST_F(SliderBar, DragPastAllowedHighShowsTheBoundButReportsThePointer) {
  bar.thumb.allowedLow = 0;
  bar.thumb.allowedHigh = 6;
  host.Clear();
  SendMessageW(bar.thumb, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  // The thumb starts at 0 and is dragged 171 pixels: 171 * 10 / 180 rounds down to 9, above the
  // allowed 6.
  SendMessageW(bar.thumb, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10 + 171, 10));
  ASSERT_TRUE(fixtures::PumpUntil([&] { return host.Count(kSliderValueMessage) == 1; }));
  // The host receives the pointer's 9, while the thumb keeps 6 and stands at 6 * 18 = 108.
  EXPECT_EQ(host.received.back().wParam, 9u);
  EXPECT_EQ(bar.thumb.currentValue, 6u);
  EXPECT_EQ(ThumbInBar().left, 108);
  SendMessageW(bar.thumb, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_FALSE(bar.thumb.dragging);
}

TEST_F(SliderBar, NameTellsWhatItSetsAndTheValueItTookLast) {
  bar.label = L"Speed";
  struct Step {
    const char* what;
    std::function<void()> act;
    const wchar_t* name;
  };
  // The steps share one bar and depend on their order: the click leaves the thumb at 90, and the
  // drag starts from there.
  const Step steps[] = {
      {"set to 7", [&] { bar.SetSliderValue(7); }, L"Speed 7"},
      {"set above the maximum", [&] { bar.SetSliderValue(11); }, L"Speed 0"},
      {"click at the middle", [&] { SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 5)); },
       L"Speed 5"},
      {"drag to the right end", [&] {
         SendMessageW(bar.thumb, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
         // From 90, a move of 100 pixels would reach 190, past the end of the track at 180, so the
         // value stops at 10.
         SendMessageW(bar.thumb, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10 + 100, 10));
         SendMessageW(bar.thumb, WM_LBUTTONUP, 0, MAKELPARAM(10 + 100, 10));
       }, L"Speed 10"},
  };
  for (const Step& step : steps) {
    step.act();
    // A drag reaches the bar as a posted value.
    fixtures::PumpUntil([&] { return win::WindowText(bar) == step.name; });
    // The result of the wait above isn't checked; if it runs out, these comparisons fail and name
    // the step.
    EXPECT_EQ(win::WindowText(bar), step.name) << step.what;
    EXPECT_EQ(win::WindowText(bar.thumb), step.name) << step.what;
  }
}

TEST_F(SliderBar, ThumbCornersOutsideItsShapeBelongToTheBar) {
  RECT thumb{};
  GetWindowRect(bar.thumb, &thumb);
  EXPECT_EQ(WindowFromPoint(POINT{thumb.left + 10, thumb.top + 10}), bar.thumb.Handle());
  // The corner point is about 12.7 pixels from the centre of a thumb of radius 10, so it lies
  // outside the round shape and the hit goes to the bar underneath.
  EXPECT_EQ(WindowFromPoint(POINT{thumb.left + 1, thumb.top + 1}), bar.Handle());
}

TEST_F(SliderBar, DisabledBarIgnoresClicks) {
  EnableWindow(bar, FALSE);
  EXPECT_TRUE(bar.thumb.disabled);
  host.Clear();
  // Windows keeps real mouse input from a disabled window, but a sent message still arrives, so
  // this tests the bar's own refusal.
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 5));
  // Handles whatever is queued first, so a value posted by mistake would be counted.
  fixtures::PumpPending();
  EXPECT_EQ(host.Count(kSliderValueMessage), 0u);
}

TEST(ProgressBar, PostsItsValueOnReleaseUnlessDisabled) {
  Host host;
  ASSERT_TRUE(host.Open(L"ProgressHost", 100, 100, 300, 100));
  host.watched = {kProgressValueMessage};
  for (bool disabled : {false, true}) {
    CPngHProgressBar bar;
    ASSERT_TRUE(bar.Create(RECT{20, 40, 220, 50}, host));
    bar.disabled = disabled;
    host.Clear();
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 5));
    // The move to 150 would read as 7. Only one message with 5 may arrive, so neither the press
    // nor the move may post a value of its own.
    SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 5));
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(100, 5));
    fixtures::PumpPending();
    if (disabled) {
      EXPECT_EQ(host.Count(kProgressValueMessage), 0u);
    } else {
      ASSERT_EQ(host.Count(kProgressValueMessage), 1u);
      EXPECT_EQ(host.received.back().wParam, 5u);  // owner x 120 of 20..220 in 0..10
      EXPECT_EQ(host.received.back().lParam, CPngHProgressBar::kControlId);
    }
  }
}

class ProgressWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    fixtures::App();
    folder = fixtures::TemporaryFolder(L"t7_progress");
    ASSERT_TRUE(fixtures::MakeFolders(folder + L"skins\\Progress_Bar"));
    ASSERT_TRUE(win::SavePng(fixtures::SolidPicture(330, 70, kEmpty).get(),
                             folder + L"skins\\Progress_Bar\\Progress_Normal.png"));
    ASSERT_TRUE(win::SavePng(fixtures::SolidPicture(330, 70, kFilled).get(),
                             folder + L"skins\\Progress_Bar\\Progress_Over.png"));
    // The folder is set and both pictures are on disk before Create, because the window takes its
    // client size from its picture.
    dialog.programFolder = folder;
    ASSERT_TRUE(dialog.Create());
    // Shown without taking activation; the test reads pixels from the screen, so the window has to
    // be visible.
    ShowWindow(dialog, SW_SHOWNOACTIVATE);
  }

  std::wstring folder;
  CProgressDlg dialog{nullptr};
};

TEST_F(ProgressWindow, IsTitledSizedToItsPictureAndTakesOnlyValuesInRange) {
  EXPECT_EQ(dialog.Text(), L"ZelvoT7ProcessDlg");
  RECT client = dialog.ClientRect();
  EXPECT_EQ(client.right, 330);
  EXPECT_EQ(client.bottom, 70);
  struct Case {
    int requested;
    int position;
    COLORREF left, right;
  };
  // Each out-of-range request follows a position above 0, so a bar that ignored it and kept its
  // old position would fail. Columns 2 and 257 lie on either side of the fill's edge at 50.
  const Case cases[] = {
      {100, 100, kFilled, kFilled},
      {150, 0, kEmpty, kEmpty},  // out of range: an empty bar, not a full one
      {50, 50, kFilled, kEmpty},
      {-3, 0, kEmpty, kEmpty},
  };
  win::ClientDC screen(dialog.progressBar);
  for (const Case& c : cases) {
    dialog.SetProgress(c.requested);
    EXPECT_EQ(dialog.progressBar.position, c.position);
    // Repainted at once: the window shows the new position before any message is handled.
    EXPECT_EQ(GetPixel(screen, 2, 4), c.left) << c.requested;
    EXPECT_EQ(GetPixel(screen, 257, 4), c.right) << c.requested;
    Rendering bar(dialog.progressBar);
    EXPECT_EQ(bar.At(2, 4), c.left) << c.requested;
    EXPECT_EQ(bar.At(257, 4), c.right) << c.requested;
  }
}

}  // namespace
}  // namespace t7
