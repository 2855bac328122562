// The skinned controls in a window laid out at 144 and 192 DPI (the owner's layout scale set
// in the 96-DPI test prefix): each control sits at its 96-DPI rectangle mapped by the one
// rounding rule, draws, hit-tests and measures at that scale, and follows a change of scale.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "controls/bitmap_edit_win.h"
#include "controls/color_btn_win.h"
#include "controls/gdi_bitmap_btn_win.h"
#include "controls/irr_button_win.h"
#include "controls/list_box_ex_win.h"
#include "controls/painted_labels_win.h"
#include "controls/png_progress_bar_win.h"
#include "controls/png_slider_win.h"
#include "fixtures_win.h"
#include "text/language.h"

namespace t7 {
namespace {

using fixtures::Host;
using fixtures::Rendering;
using win::DpiScale;

constexpr COLORREF kInside = RGB(20, 30, 200);
constexpr COLORREF kOutside = RGB(250, 250, 0);
constexpr COLORREF kTwin = RGB(0, 200, 90);

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Where a child sits in its parent's client area.
RECT PlacedIn(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

int FontHeight(HFONT font) {
  LOGFONTW made{};
  return GetObjectW(font, sizeof made, &made) == static_cast<int>(sizeof made) ? made.lfHeight : 0;
}

// A picture of the host's size at a scale, `inside` colour within `area` (the host's pixels),
// the other colour elsewhere: a cut at the wrong place shows the other colour.
win::Bitmap MarkedBitmap(int width, int height, const RECT& area, COLORREF inside) {
  win::Bitmap bitmap = fixtures::SolidBitmap(width, height, kOutside);
  win::ClientDC screen(nullptr);
  win::MemoryDC dc(screen);
  win::Selection keep(dc, bitmap.Get());
  win::Brush brush(CreateSolidBrush(inside));
  FillRect(dc, &area, brush.Get());
  return bitmap;
}

// A host window whose children lay out at `dpi`.
class ScaledHost : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Open(L"ScaledHost", 20, 20, 620, 460));
    host.SetLayoutScale(DpiScale(GetParam()));
  }
  bool At144() const { return GetParam() == 144; }
  Host host;
};

INSTANTIATE_TEST_SUITE_P(Dpi, ScaledHost, ::testing::Values(144, 192));

// A probe of the bitmap button's caption font.
class ProbedButton : public CGDIBitmapBtn {
 public:
  using CGDIBitmapBtn::CaptionFont;
};

TEST_P(ScaledHost, BitmapButtonSitsAtItsScaledRectangleCutsThereAndHasAScaledCaptionFont) {
  const RECT rect96{40, 30, 106, 62};
  const RECT placed = At144() ? RECT{60, 45, 159, 93} : RECT{80, 60, 212, 124};
  ProbedButton button;
  ASSERT_TRUE(button.CreateButton(host, 7, rect96));
  win::Bitmap normal = MarkedBitmap(620, 460, placed, kInside);
  button.CutPictures(normal.Get(), normal.Get(), normal.Get(), normal.Get(), rect96);
  EXPECT_TRUE(Same(PlacedIn(button), placed)) << Text(PlacedIn(button));
  const RECT client = button.ClientRect();
  EXPECT_EQ(client.right, At144() ? 99 : 132);
  EXPECT_EQ(client.bottom, At144() ? 48 : 64);
  Rendering drawn(button);
  EXPECT_EQ(drawn.At(0, 0), kInside);
  EXPECT_EQ(drawn.At(client.right - 1, client.bottom - 1), kInside);
  EXPECT_EQ(FontHeight(button.CaptionFont().Get()), At144() ? 21 : 28);
  button.largeCaption = true;
  EXPECT_EQ(FontHeight(button.CaptionFont().Get()), At144() ? 30 : 40);
}

TEST_P(ScaledHost, ColourSwatchIsScaledWithAFrameOfTheScaledWidth) {
  CColorBtn swatch;
  swatch.red = 21;
  swatch.green = 139;
  swatch.blue = 185;
  swatch.border = true;
  ASSERT_TRUE(swatch.CreateButton(host, 8, RECT{10, 10, 30, 30}));
  const RECT placed = At144() ? RECT{15, 15, 45, 45} : RECT{20, 20, 60, 60};
  EXPECT_TRUE(Same(PlacedIn(swatch), placed)) << Text(PlacedIn(swatch));
  // One pixel at 96 DPI is two at both scales.
  Rendering drawn(swatch);
  const COLORREF frame = RGB(0x31, 0x34, 0x39);
  const int last = placed.right - placed.left - 1;
  EXPECT_EQ(drawn.At(1, 10), frame);
  EXPECT_EQ(drawn.At(last - 1, 10), frame);
  EXPECT_EQ(drawn.At(10, 1), frame);
  EXPECT_EQ(drawn.At(2, 10), RGB(21, 139, 185));
  EXPECT_EQ(drawn.At(10, last - 2), RGB(21, 139, 185));
}

// The profile tab of the shaped button tests: a diamond over (40, 20)..(200, 180) at 96 DPI.
const POINT kDiamond[] = {{120, 20}, {200, 100}, {120, 180}, {40, 100}};

class ScaledShapedButton : public ScaledHost {
 protected:
  void SetUp() override {
    ScaledHost::SetUp();
    below.watched = {WM_LBUTTONDOWN};
    ASSERT_TRUE(below.CreateOwnClass(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 250}, host, 1));
  }
  void Finish(CIrrButton& button) {
    button.SetPictures(normal.Get(), normal.Get(), normal.Get(), normal.Get());
    SetWindowPos(button, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    host.Clear();
  }
  size_t ClicksOn(const CIrrButton& button) const {
    size_t count = 0;
    for (const fixtures::Received& r : host.received) {
      count += r.message == WM_COMMAND && reinterpret_cast<HWND>(r.lParam) == button.Handle();
    }
    return count;
  }
  // A real click at a point of the host; true when the button reported it, false when the
  // window below got it instead.
  bool ClickHits(CIrrButton& button, POINT at) {
    host.Clear();
    below.Clear();
    fixtures::PointerTo(host, at);
    fixtures::PointerButton(true);
    fixtures::PointerButton(false);
    const bool reported = fixtures::PumpUntil(
        [&] { return ClicksOn(button) > 0 || below.Count(WM_LBUTTONDOWN) > 0; });
    fixtures::PumpUntil([&] { return !button.buttonHeld; });
    fixtures::ParkPointer();
    return reported && ClicksOn(button) > 0;
  }

  Host below;
  win::Bitmap normal = fixtures::SolidBitmap(620, 460, kInside);
};

TEST_P(ScaledShapedButton, RegionAndClicksAreTheScaledShapeWhetherGivenAsPolygonOrRegion) {
  struct Point {
    POINT at;
    bool hits;
  };
  // Host pixels at 144 and at 192: the centre, a point inside near the right slant that the
  // 96-DPI shape would miss, a corner of the box outside the shape.
  const Point points144[] = {{{180, 150}, true}, {{285, 150}, true}, {{75, 45}, false}};
  const Point points192[] = {{{240, 200}, true}, {{380, 200}, true}, {{100, 60}, false}};
  for (bool polygon : {true, false}) {
    SCOPED_TRACE(polygon ? "polygon" : "region");
    CIrrButton button;
    if (polygon) {
      ASSERT_TRUE(button.CreateFromPolygon(L"Profile 1", kDiamond, 4, host));
    } else {
      win::Region region(CreatePolygonRgn(kDiamond, 4, WINDING));
      ASSERT_TRUE(button.CreateFromRegion(L"Profile 1", region.Get(), host));
    }
    Finish(button);
    // The polygon's button spans its points; the region's, its rows (the top vertex is a row
    // of no pixels, so it starts at y 21 at 96 DPI). The shape at 144 starts at y 31 (its top
    // vertex at 30), at 192 at 41.
    const RECT placed = polygon ? (At144() ? RECT{60, 30, 300, 270} : RECT{80, 40, 400, 360})
                                : (At144() ? RECT{60, 32, 300, 270} : RECT{80, 42, 400, 360});
    const RECT shapeBox = polygon ? (At144() ? RECT{0, 1, 240, 240} : RECT{0, 1, 320, 320})
                                  : (At144() ? RECT{0, 0, 240, 238} : RECT{0, 0, 320, 318});
    EXPECT_TRUE(Same(PlacedIn(button), placed)) << Text(PlacedIn(button));
    win::Region shape(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(button, shape.Get()), ERROR);
    RECT box{};
    GetRgnBox(shape.Get(), &box);
    EXPECT_TRUE(Same(box, shapeBox)) << Text(box);
    for (const Point& p : At144() ? points144 : points192) {
      EXPECT_EQ(ClickHits(button, p.at), p.hits) << p.at.x << "," << p.at.y;
    }
    button.DestroyWindow();
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScaledShapedButton, ::testing::Values(144, 192));

// A round thumb of 20 x 20 whose 200 % twin is another colour; the 96-DPI file's path.
std::wstring ThumbFiles() {
  const std::wstring folder = fixtures::TemporaryFolder(L"t7_scaled_slider");
  const bool made = fixtures::MakeFolders(folder + L"Icon") && fixtures::MakeFolders(folder + L"Icon200") &&
                    win::SavePng(fixtures::RoundThumb(20, RGB(230, 230, 230)).get(), folder + L"Icon\\thumb.png") &&
                    win::SavePng(fixtures::RoundThumb(40, kTwin).get(), folder + L"Icon200\\thumb.png");
  return made ? folder + L"Icon\\thumb.png" : std::wstring();
}

// The slider of the slider tests at a scale: the bar at owner 50..250 (96 DPI).
class ScaledSlider : public ScaledHost {
 protected:
  void SetUp() override {
    ScaledHost::SetUp();
    const std::wstring thumb = ThumbFiles();
    ASSERT_FALSE(thumb.empty());
    host.watched = {kSliderValueMessage};
    ASSERT_TRUE(bar.Init(thumb, host, 33, 50, 40, 250, 60));
    bar.thumb.minimum = 0;
    bar.thumb.maximum = 10;
  }
  int LastValue() const { return static_cast<int>(host.received.back().wParam); }

  CPngHSliderBar bar;
};

TEST_P(ScaledSlider, BarAndThumbAreScaledAndTheThumbIsTheTwinPicture) {
  EXPECT_TRUE(Same(PlacedIn(bar), At144() ? RECT{75, 60, 375, 90} : RECT{100, 80, 500, 120}))
      << Text(PlacedIn(bar));
  EXPECT_EQ(bar.thumbWidth, 20);  // the owner's measures stay those of 96 DPI
  const RECT thumb = PlacedIn(bar.thumb);
  EXPECT_EQ(thumb.right - thumb.left, At144() ? 30 : 40);
  EXPECT_EQ(thumb.bottom - thumb.top, At144() ? 30 : 40);
  const int middle = At144() ? 15 : 20;
  EXPECT_EQ(Rendering(bar.thumb).At(middle, middle), kTwin);
  // Shaped when first painted: the scaled picture's shape, a corner outside it.
  UpdateWindow(bar.thumb);
  win::Region shape(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(bar.thumb, shape.Get()), ERROR);
  EXPECT_TRUE(PtInRegion(shape.Get(), middle, middle));
  EXPECT_TRUE(PtInRegion(shape.Get(), middle, 2 * middle - 2));
  EXPECT_FALSE(PtInRegion(shape.Get(), 1, 1));
}

TEST_P(ScaledSlider, ClickOnTheScaledTrackGivesItsValueAndPlacesTheThumb) {
  struct Case {
    int barX, value, thumbLeft;
  };
  const Case cases144[] = {{150, 5, 135}, {299, 9, 243}, {0, 0, 0}, {30, 1, 27}};
  const Case cases192[] = {{200, 5, 180}, {399, 9, 324}, {0, 0, 0}, {40, 1, 36}};
  for (const Case& c : At144() ? cases144 : cases192) {
    host.Clear();
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.barX, 5));
    ASSERT_TRUE(fixtures::PumpUntil([&] { return host.Count(kSliderValueMessage) == 1; }));
    EXPECT_EQ(LastValue(), c.value) << c.barX;
    EXPECT_EQ(PlacedIn(bar.thumb).left, c.thumbLeft) << c.barX;
  }
}

TEST_P(ScaledSlider, DragBySomeScaledPixelsGivesTheValueThere) {
  bar.SetSliderValue(0);
  SendMessageW(bar.thumb, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // Half of the free track: 135 of 270 pixels at 144, 180 of 360 at 192.
  const int half = At144() ? 135 : 180;
  host.Clear();
  SendMessageW(bar.thumb, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5 + half, 5));
  ASSERT_TRUE(fixtures::PumpUntil([&] { return host.Count(kSliderValueMessage) == 1; }));
  EXPECT_EQ(LastValue(), 5);
  EXPECT_EQ(PlacedIn(bar.thumb).left, half);
  SendMessageW(bar.thumb, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(bar.thumb.currentValue, 5u);
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScaledSlider, ::testing::Values(144, 192));

TEST_P(ScaledHost, ProgressBarFillsAndTakesClicksOnItsScaledExtent) {
  host.watched = {kProgressValueMessage};
  CPngHProgressBar bar;
  ASSERT_TRUE(bar.Create(RECT{20, 40, 220, 50}, host));
  EXPECT_TRUE(Same(PlacedIn(bar), At144() ? RECT{30, 60, 330, 75} : RECT{40, 80, 440, 100}))
      << Text(PlacedIn(bar));
  // Sources at the scale whose first columns (up to x 10 at 96 DPI) are another colour: the
  // pictures are their areas from x 10 on.
  const RECT area = At144() ? RECT{15, 0, 620, 100} : RECT{20, 0, 620, 100};
  win::Picture empty = win::PictureFromBitmap(MarkedBitmap(620, 100, area, RGB(10, 20, 40)).Get());
  win::Picture filled = win::PictureFromBitmap(MarkedBitmap(620, 100, area, RGB(21, 139, 185)).Get());
  bar.SetPictures(filled.get(), 10, 0, 200, 10, empty.get());
  bar.SetPosition(5);
  const int half = At144() ? 150 : 200;
  Rendering drawn(bar);
  EXPECT_EQ(drawn.At(0, 5), RGB(21, 139, 185));
  EXPECT_EQ(drawn.At(half - 1, 5), RGB(21, 139, 185));
  EXPECT_EQ(drawn.At(half, 5), RGB(10, 20, 40));
  EXPECT_EQ(drawn.At(2 * half - 1, 5), RGB(10, 20, 40));
  // Owner x 20 + 150 (96 DPI) is 7.5 of 0..10; at the scale the same place reads 7.
  host.Clear();
  const int x = At144() ? 225 : 300;
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
  SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
  fixtures::PumpPending();
  ASSERT_EQ(host.Count(kProgressValueMessage), 1u);
  EXPECT_EQ(host.received.back().wParam, 7u);
}

TEST_P(ScaledHost, ListRowsIconsAndFontAreScaled) {
  std::wstring folder = fixtures::TemporaryFolder(L"t7_scaled_list");
  ASSERT_TRUE(fixtures::MakeFolders(folder + L"skins\\Macro_editor"));
  ASSERT_TRUE(fixtures::MakeFolders(folder + L"skins\\Macro_editor200"));
  ASSERT_TRUE(win::SavePng(fixtures::SolidPicture(16, 16, RGB(250, 250, 250)).get(),
                           folder + L"skins\\Macro_editor\\up_normal.png"));
  ASSERT_TRUE(win::SavePng(fixtures::SolidPicture(32, 32, kTwin).get(),
                           folder + L"skins\\Macro_editor200\\up_normal.png"));
  win::Brush black(CreateSolidBrush(RGB(0, 0, 0)));
  CListBoxEx list;
  list.programFolder = folder;
  ASSERT_TRUE(list.CreateList(host, 23, RECT{10, 10, 210, 150}));
  list.backgroundBrush = black.Get();
  list.textColour = RGB(255, 255, 0);
  EXPECT_TRUE(Same(PlacedIn(list), At144() ? RECT{15, 15, 315, 225} : RECT{20, 20, 420, 300}))
      << Text(PlacedIn(list));
  EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), At144() ? 30 : 40);
  EXPECT_EQ(FontHeight(reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0))), At144() ? 21 : 28);
  list.AddRow(1, L"Up", 2, false);
  list.AddRow(2, L"Up too", 2, false);
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  // Row 1's icon: at (5, 1) of its row, 16 x 16 at 96 DPI; its text from x 26.
  const int rowTop = At144() ? 30 : 40;
  const RECT icon = At144() ? RECT{8, 32, 32, 56} : RECT{10, 42, 42, 74};
  Rendering drawn(list);
  EXPECT_EQ(drawn.At(icon.left, icon.top), kTwin);
  EXPECT_EQ(drawn.At(icon.right - 1, icon.bottom - 1), kTwin);
  EXPECT_EQ(drawn.At(icon.left - 1, icon.top), RGB(0, 0, 0));
  EXPECT_EQ(drawn.At(icon.right, icon.bottom - 1), RGB(0, 0, 0));
  bool textDrawn = false;
  const int textLeft = At144() ? 39 : 52;
  for (int y = rowTop; y < 2 * rowTop; ++y) {
    for (int x = icon.right; x < textLeft; ++x) EXPECT_EQ(drawn.At(x, y), RGB(0, 0, 0)) << x << "," << y;
    for (int x = textLeft; x < textLeft + 40; ++x) textDrawn = textDrawn || drawn.At(x, y) != RGB(0, 0, 0);
  }
  EXPECT_TRUE(textDrawn);
  list.SetRowHeight(16);
  EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), At144() ? 24 : 32);
  EXPECT_EQ(list.rowHeight, 16);
}

TEST_P(ScaledHost, EditSitsAtItsScaledRectangleWithAScaledFont) {
  CBitmapEdit edit;
  edit.fontHeight = 12;
  ASSERT_TRUE(edit.CreateEdit(host, 9, RECT{10, 10, 110, 30}, ES_NUMBER));
  EXPECT_TRUE(Same(PlacedIn(edit), At144() ? RECT{15, 15, 165, 45} : RECT{20, 20, 220, 60}))
      << Text(PlacedIn(edit));
  EXPECT_EQ(FontHeight(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0))), At144() ? 18 : 24);
}

TEST_P(ScaledHost, PaintedLabelsAreDrawnInTheirScaledRectangles) {
  const std::u16string before = LanguageText(u"str_apply");
  SetLanguageText(u"str_apply", u"MMMM");
  const PaintedLabel labels[] = {{u"str_apply", RECT{40, 10, 90, 30}, DT_RIGHT}};
  const DpiScale scale(GetParam());
  win::ClientDC screen(nullptr);
  win::MemoryDC dc(screen);
  win::Bitmap canvas = fixtures::SolidBitmap(300, 100, RGB(0, 0, 0));
  win::Selection keep(dc, canvas.Get());
  win::Font font = scale.MakeFont(-12, FW_NORMAL, L"Tahoma");
  win::Selection keepFont(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  DrawPaintedLabels(dc, labels, DT_SINGLELINE | DT_VCENTER, scale);
  // The text ends at the scaled right edge (135 at 144, 180 at 192), far right of 90.
  const int right = At144() ? 135 : 180;
  int lastLit = -1;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 300; ++x) {
      if ((GetPixel(dc, x, y) & 0xFFFFFF) != 0) {
        lastLit = std::max(lastLit, x);
        EXPECT_GE(y, At144() ? 15 : 20);
        EXPECT_LT(y, At144() ? 45 : 60);
      }
    }
  }
  EXPECT_LT(lastLit, right);
  EXPECT_GE(lastLit, right - 4);
  SetLanguageText(u"str_apply", before);
}

// Controls made at 96 DPI follow a change of their window's scale to 144, keeping their state.
TEST(ScaleChange, ControlsMoveAndRemakeTheirFontsShapesAndRowsKeepingWhatWasTyped) {
  Host host;
  ASSERT_TRUE(host.Open(L"ScaleChangeHost", 20, 20, 620, 460));
  CGDIBitmapBtn button;
  ASSERT_TRUE(button.CreateButton(host, 7, RECT{40, 30, 106, 62}));
  button.SetToolTip(L"Apply");
  MSG pointer{button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), GetTickCount(), {}};
  win::PreTranslateChain(pointer);  // the pointer's first message makes the tooltip
  CIrrButton shaped;
  ASSERT_TRUE(shaped.CreateFromPolygon(L"Profile 1", kDiamond, 4, host));
  CBitmapEdit edit;
  ASSERT_TRUE(edit.CreateEdit(host, 9, RECT{300, 10, 400, 30}));
  SetWindowTextW(edit, L"1600");
  CListBoxEx list;
  ASSERT_TRUE(list.CreateList(host, 23, RECT{300, 100, 500, 240}));
  for (const wchar_t* name : {L"Alpha", L"Beta"}) list.AddRow(0x42, name, 0, false);
  ASSERT_TRUE(list.StartRename(1));
  SetWindowTextW(list.RenameEdit(), L"Bet");
  CPngHSliderBar slider;
  ASSERT_TRUE(slider.Init(ThumbFiles(), host, 33, 50, 250, 250, 270));
  slider.thumb.minimum = 0;
  slider.thumb.maximum = 10;
  slider.SetSliderValue(5);
  UpdateWindow(slider.thumb);

  host.ChangeLayoutScale(DpiScale(144));

  EXPECT_TRUE(Same(PlacedIn(button), RECT{60, 45, 159, 93})) << Text(PlacedIn(button));
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = button;
  tool.uId = 1;
  ASSERT_TRUE(SendMessageW(button.ToolTip(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
  EXPECT_TRUE(Same(tool.rect, RECT{0, 0, 99, 48})) << Text(tool.rect);

  EXPECT_TRUE(Same(PlacedIn(shaped), RECT{60, 30, 300, 270})) << Text(PlacedIn(shaped));
  win::Region shape(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(shaped, shape.Get()), ERROR);
  EXPECT_TRUE(PtInRegion(shape.Get(), 225, 120));   // host (285, 150): inside only at 144
  EXPECT_FALSE(PtInRegion(shape.Get(), 15, 15));

  EXPECT_TRUE(Same(PlacedIn(edit), RECT{450, 15, 600, 45})) << Text(PlacedIn(edit));
  EXPECT_EQ(FontHeight(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0))), 21);
  EXPECT_EQ(edit.Text(), L"1600");

  EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 30);
  EXPECT_EQ(FontHeight(reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0))), 21);
  ASSERT_NE(list.RenameEdit(), nullptr);
  EXPECT_TRUE(Same(PlacedIn(list.RenameEdit()), RECT{0, 30, list.ClientRect().right, 60}))
      << Text(PlacedIn(list.RenameEdit()));
  EXPECT_EQ(win::WindowText(list.RenameEdit()), L"Bet");

  // The thumb keeps its value at its new place, in the picture and shape of the new scale.
  EXPECT_TRUE(Same(PlacedIn(slider), RECT{75, 375, 375, 405})) << Text(PlacedIn(slider));
  EXPECT_TRUE(Same(PlacedIn(slider.thumb), RECT{135, 0, 165, 30})) << Text(PlacedIn(slider.thumb));
  EXPECT_EQ(slider.thumb.currentValue, 5u);
  EXPECT_EQ(Rendering(slider.thumb).At(15, 15), kTwin);
  UpdateWindow(slider.thumb);
  win::Region thumbShape(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(slider.thumb, thumbShape.Get()), ERROR);
  EXPECT_TRUE(PtInRegion(thumbShape.Get(), 15, 28));
}

}  // namespace
}  // namespace t7
