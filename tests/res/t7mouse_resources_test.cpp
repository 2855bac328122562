// The configurator's compiled resources: every picture at the size its window cuts it at,
// the lighting page's colours, icons, empty dialog templates, version and manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/version.h"
#include "res/resource_ids.h"
#include "tests/res/resource_checks.h"

namespace t7::res_test {
namespace {

// One picture and its expected size in 96-DPI pixels. name becomes the end of the test's name, so
// it must be unique in the table and hold only letters, digits and underscores.
struct PictureCase {
  const char* name;
  int id;
  Size size;
};

// Three looks for each window, all of one size, so that a change of look never changes the
// picture's dimensions. The 192-DPI sizes in scaled_pictures_test.cpp are exactly twice these: 349
// x 185 here, 698 x 370 there.
const PictureCase kPictures[] = {
    {"main_normal", IDB_T7_MAIN_NORMAL, {822, 544}},
    {"main_hover", IDB_T7_MAIN_HOVER, {822, 544}},
    {"main_pressed", IDB_T7_MAIN_PRESSED, {822, 544}},
    {"mouse_normal", IDB_T7_MOUSE_NORMAL, {822, 342}},
    {"mouse_hover", IDB_T7_MOUSE_HOVER, {822, 342}},
    {"mouse_pressed", IDB_T7_MOUSE_PRESSED, {822, 342}},
    {"performance_normal", IDB_T7_PERFORMANCE_NORMAL, {822, 342}},
    {"performance_hover", IDB_T7_PERFORMANCE_HOVER, {822, 342}},
    {"performance_pressed", IDB_T7_PERFORMANCE_PRESSED, {822, 342}},
    {"lighting_normal", IDB_T7_LIGHTING_NORMAL, {822, 342}},
    {"lighting_hover", IDB_T7_LIGHTING_HOVER, {822, 342}},
    {"lighting_pressed", IDB_T7_LIGHTING_PRESSED, {822, 342}},
    {"macro_normal", IDB_T7_MACRO_NORMAL, {820, 450}},
    {"macro_hover", IDB_T7_MACRO_HOVER, {820, 450}},
    {"macro_pressed", IDB_T7_MACRO_PRESSED, {820, 450}},
    {"combo_normal", IDB_T7_COMBO_NORMAL, {349, 185}},
    {"combo_hover", IDB_T7_COMBO_HOVER, {349, 185}},
    {"combo_pressed", IDB_T7_COMBO_PRESSED, {349, 185}},
    {"manager_normal", IDB_T7_MACRO_MANAGER_NORMAL, {241, 256}},
    {"manager_hover", IDB_T7_MACRO_MANAGER_HOVER, {241, 256}},
    {"manager_pressed", IDB_T7_MACRO_MANAGER_PRESSED, {241, 256}},
    {"info_one_normal", IDB_T7_INFO_ONE_NORMAL, {330, 160}},
    {"info_one_hover", IDB_T7_INFO_ONE_HOVER, {330, 160}},
    {"info_one_pressed", IDB_T7_INFO_ONE_PRESSED, {330, 160}},
    {"info_two_normal", IDB_T7_INFO_TWO_NORMAL, {330, 160}},
    {"info_two_hover", IDB_T7_INFO_TWO_HOVER, {330, 160}},
    {"info_two_pressed", IDB_T7_INFO_TWO_PRESSED, {330, 160}},
};

class T7MousePicture : public testing::TestWithParam<PictureCase> {};

TEST_P(T7MousePicture, LoadsAtItsWindowsSizeInTrueColour) {
  const PictureCase& c = GetParam();
  BitmapFacts facts = LoadBitmapFacts(c.id);
  EXPECT_EQ(facts.size.width, c.size.width);
  EXPECT_EQ(facts.size.height, c.size.height);
  // A lower bound, so pictures stored with 24 or 32 bits both pass, while palette and 16-bit ones
  // fail.
  EXPECT_GE(facts.bits_per_pixel, 24);
}

INSTANTIATE_TEST_SUITE_P(Resources, T7MousePicture, testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored colour of each preset swatch, 0x00BBGGRR, in swatch order.
const COLORREF kSwatchColours[26] = {
    0x7E05FA, 0x0012FA, 0x0179F8, 0x00EDF9, 0x09F0C1, 0x00F927, 0x2AA418, 0x93E713, 0xDFE90D,
    0xFAC101, 0xFA8E05, 0xF96F00, 0xF80024, 0xE3185A, 0xE21B7F, 0xE218C1, 0x54FAE6, 0x30B900,
    0x7D63FA, 0x233BC4, 0x1603DE, 0xAD7A17, 0x12B900, 0xC05A4A, 0xEE4E6F, 0xB95401};

// Pixels of a bitmap resource, read through a memory DC as a page paints it.
class Picture {
 public:
  // LR_CREATEDIBSECTION keeps the resource's own pixel format instead of converting it to the
  // display's, which exact colour comparisons need. The zero width and height mean the resource's
  // actual size. A failed load leaves bitmap_ null, so callers check loaded() before they read
  // pixels.
  explicit Picture(int id)
      : bitmap_(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0,
                                                0, LR_CREATEDIBSECTION))),
        dc_(CreateCompatibleDC(nullptr)) {
    // The DC's original bitmap is kept so that the destructor can put it back.
    old_ = SelectObject(dc_, bitmap_);
  }
  // The order matters: GDI does not delete a bitmap that is still selected into a DC, so the
  // original goes back in before the DC and the bitmap are deleted.
  ~Picture() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  // A copy would hold the same handles, and both destructors would delete them.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool loaded() const { return bitmap_ != nullptr; }
  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HBITMAP bitmap_;
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

// The swatches lie eight to a row, 32 pixels apart, which makes three full rows and a fourth of
// two. The last one, k = 25, is column 1 of row 3: left is 108 + 32 = 140, top 158 and bottom 191,
// so its middle is read at (156, 174) and its corner point at (146, 164).
TEST(T7MouseLightingPicture, SwatchesShowTheirStoredColourInEveryLook) {
  // The row tops are 33, 32 and 31 pixels apart and the last row is taller, so the rows need
  // tables where the columns can use a formula.
  const int row_tops[4] = {62, 95, 127, 158};
  const int row_bottoms[4] = {92, 125, 157, 191};
  for (int id : {IDB_T7_LIGHTING_NORMAL, IDB_T7_LIGHTING_HOVER, IDB_T7_LIGHTING_PRESSED}) {
    Picture page(id);
    ASSERT_TRUE(page.loaded());
    for (int k = 0; k < 26; ++k) {
      int left = 108 + 32 * (k % 8);
      int top = row_tops[k / 8], bottom = row_bottoms[k / 8];
      // the middle of the swatch and a point near its top-left inner corner
      EXPECT_EQ(page.at(left + 16, (top + bottom) / 2), kSwatchColours[k]) << "swatch " << k << " picture " << id;
      EXPECT_EQ(page.at(left + 6, top + 6), kSwatchColours[k]) << "swatch " << k << " picture " << id;
    }
  }
}

// The sweep is shown by three facts together: the first column is pure red, the hue never falls
// from one column to the next, and the last column is almost back at red.
TEST(T7MouseLightingPicture, ColourStripIsAFullHueSweep) {
  Picture page(IDB_T7_LIGHTING_NORMAL);
  ASSERT_TRUE(page.loaded());
  // Every pixel is a pure hue (one channel full, one empty); the hue runs once round the circle.
  double last_hue = -1;
  for (int x = 504; x < 695; ++x) {
    for (int y : {162, 170, 177}) {
      COLORREF c = page.at(x, y);
      int channels[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
      // With the highest channel at 255 and the lowest at 0, only the third can vary, and the hue
      // formula below relies on that.
      int hi = std::max({channels[0], channels[1], channels[2]});
      int lo = std::min({channels[0], channels[1], channels[2]});
      ASSERT_EQ(hi, 255) << "x " << x;
      ASSERT_EQ(lo, 0) << "x " << x;
      ASSERT_EQ(c, page.at(x, 162)) << "the strip varies only along x, at x " << x;
    }
    COLORREF c = page.at(x, 170);
    double r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    // Hue in sixths of the circle: red 0, yellow 1, green 2, cyan 3, blue 4, magenta 5. For
    // example (0, 255, 128) gives 2 + 128 / 255, about 2.5, and (255, 0, 128) falls to the last
    // branch and gives about 5.5. Pure red always takes the first branch and gives 0, so a strip
    // that ended on exactly red would fail the order check.
    double hue = r == 255 && b == 0 ? g / 255 : g == 255 ? 2 - r / 255 + (b / 255) : b == 255 ? 4 - g / 255 + r / 255 : 6 - b / 255;
    // Equal hues pass, since neighbouring columns may share a colour. The start value of -1 lets
    // the first column, with hue 0, through.
    ASSERT_GE(hue, last_hue) << "x " << x;
    last_hue = hue;
  }
  EXPECT_EQ(page.at(504, 170), RGB(255, 0, 0));
  // last_hue now belongs to column 694. Above 5.9 means red is full, green is empty and blue is at
  // most 25.
  EXPECT_GT(last_hue, 5.9);
}

struct IconCase {
  const char* name;
  int id;
  // Compared whole with a sorted list, so an entry out of order here would fail even if the icon
  // held every size.
  std::vector<int> sizes;  // smallest first
};

class T7MouseIcon : public testing::TestWithParam<IconCase> {};

TEST_P(T7MouseIcon, HoldsTheSmallAndLargeSizesAndEachDecodes) {
  IconFacts facts = LoadIconFacts(GetParam().id);
  EXPECT_TRUE(facts.all_decode);
  EXPECT_NE(std::find(facts.sizes.begin(), facts.sizes.end(), 16), facts.sizes.end());
  EXPECT_NE(std::find(facts.sizes.begin(), facts.sizes.end(), 32), facts.sizes.end());
}

// The small icon sizes of 100, 125, 150, 175 and 200 % (the tray and the tray menu ask for
// them on scaled displays), and the application icon's large ones.
TEST_P(T7MouseIcon, HoldsTheSizeOfEveryDisplayScale) {
  std::vector<int> sizes = LoadIconFacts(GetParam().id).sizes;
  // The order of the images inside the icon does not matter, but the comparison is exact: a
  // missing, additional or repeated size fails.
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, GetParam().sizes);
}

INSTANTIATE_TEST_SUITE_P(Resources, T7MouseIcon,
                         testing::Values(IconCase{"app", IDI_T7_APP, {16, 20, 24, 28, 32, 40, 48, 64}},
                                         IconCase{"tray_exit", IDI_T7_TRAY_EXIT, {16, 20, 24, 28, 32}},
                                         IconCase{"tray_config", IDI_T7_TRAY_CONFIG, {16, 20, 24, 28, 32}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DialogCase {
  const char* name;
  int id;
  // Passed to CreateDialogFacts and also the expected state of WS_CHILD: true for the four pages,
  // false for the main window and the separate dialogs.
  bool child;
};

class T7MouseDialog : public testing::TestWithParam<DialogCase> {};

TEST_P(T7MouseDialog, IsAnEmptyBorderlessTemplate) {
  const DialogCase& c = GetParam();
  DialogFacts facts = CreateDialogFacts(c.id, c.child);
  // The checks below describe a created dialog, so the test stops here if there is none.
  ASSERT_TRUE(facts.created);
  EXPECT_TRUE(facts.controls.empty());
  // WS_CAPTION is made of WS_BORDER and WS_DLGFRAME, so a result of zero rules out both, not just
  // a title bar.
  EXPECT_EQ(facts.style & WS_CAPTION, 0);
  EXPECT_EQ(facts.style & (WS_BORDER | WS_THICKFRAME | DS_MODALFRAME), 0);
  EXPECT_EQ(facts.ex_style & (WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME), 0);
  EXPECT_EQ((facts.style & WS_CHILD) != 0, c.child);
  // A template with WS_VISIBLE would put the dialog on the screen as soon as it is created, before
  // the program has set it up.
  EXPECT_EQ(facts.style & WS_VISIBLE, 0);
}

INSTANTIATE_TEST_SUITE_P(Resources, T7MouseDialog,
                         testing::Values(DialogCase{"main", IDD_T7_MAIN, false},
                                         DialogCase{"mouse_page", IDD_T7_MOUSE_PAGE, true},
                                         DialogCase{"performance_page", IDD_T7_PERFORMANCE_PAGE, true},
                                         DialogCase{"lighting_page", IDD_T7_LIGHTING_PAGE, true},
                                         DialogCase{"macro_page", IDD_T7_MACRO_PAGE, true},
                                         DialogCase{"info", IDD_T7_INFO, false},
                                         DialogCase{"progress", IDD_T7_PROGRESS, false},
                                         DialogCase{"combo", IDD_T7_COMBO, false},
                                         DialogCase{"macro_manager", IDD_T7_MACRO_MANAGER, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(T7MouseProgram, CarriesItsVersionAndAsksForCommonControls6) {
  std::vector<int> version = FileVersion();
  // Must hold before the three parts are indexed. They are then joined with dots and compared as
  // text, so kProductVersion has to be three plain numbers without leading zeros or a suffix.
  ASSERT_EQ(version.size(), 3u);
  EXPECT_EQ(std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]),
            std::string(t7::kProductVersion));
  std::string manifest = ManifestText();
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
  EXPECT_TRUE(IsCommonControls6(CommonControlsPath()));
}

}  // namespace
}  // namespace t7::res_test
