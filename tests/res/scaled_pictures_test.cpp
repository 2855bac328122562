// The configurator's window pictures for scaled displays: drawn from the 200 % PNGs it
// carries, at the size of the window at that scale.
#include <gtest/gtest.h>
#include <windows.h>

#include "res/resource_ids.h"
#include "win/scaled_picture_win.h"

namespace {

using t7::win::DpiScale;
using t7::win::LoadScaledPicture;

// One picture to load and the size expected of it. The table's sizes are the 96-DPI window sizes
// times dpi / 96 with halves rounded up: 822 x 544 at 120 DPI gives 1027.5 x 680, so 1028 x 680.
// LONG is also the type of BITMAP's bmWidth and bmHeight, so the comparisons mix no types.
struct ScaledSize {
  int id;
  int dpi;
  LONG width, height;
};

// Every window's pictures, one look of each window at every scale and all looks at 192.
const ScaledSize kSizes[] = {
    {IDB_T7_MAIN_NORMAL, 120, 1028, 680},     {IDB_T7_MAIN_HOVER, 144, 1233, 816},
    {IDB_T7_MAIN_PRESSED, 192, 1644, 1088},   {IDB_T7_MAIN_NORMAL, 192, 1644, 1088},
    {IDB_T7_MAIN_HOVER, 192, 1644, 1088},     {IDB_T7_MOUSE_NORMAL, 144, 1233, 513},
    {IDB_T7_MOUSE_NORMAL, 192, 1644, 684},    {IDB_T7_MOUSE_HOVER, 192, 1644, 684},
    {IDB_T7_MOUSE_PRESSED, 192, 1644, 684},   {IDB_T7_PERFORMANCE_NORMAL, 120, 1028, 428},
    {IDB_T7_PERFORMANCE_NORMAL, 192, 1644, 684}, {IDB_T7_PERFORMANCE_HOVER, 192, 1644, 684},
    {IDB_T7_PERFORMANCE_PRESSED, 192, 1644, 684}, {IDB_T7_LIGHTING_PRESSED, 144, 1233, 513},
    {IDB_T7_LIGHTING_NORMAL, 192, 1644, 684}, {IDB_T7_LIGHTING_HOVER, 192, 1644, 684},
    {IDB_T7_LIGHTING_PRESSED, 192, 1644, 684}, {IDB_T7_MACRO_NORMAL, 144, 1230, 675},
    {IDB_T7_MACRO_NORMAL, 192, 1640, 900},    {IDB_T7_MACRO_HOVER, 192, 1640, 900},
    {IDB_T7_MACRO_PRESSED, 192, 1640, 900},   {IDB_T7_COMBO_NORMAL, 144, 524, 278},
    {IDB_T7_COMBO_NORMAL, 192, 698, 370},     {IDB_T7_COMBO_HOVER, 192, 698, 370},
    {IDB_T7_COMBO_PRESSED, 192, 698, 370},    {IDB_T7_MACRO_MANAGER_NORMAL, 144, 362, 384},
    {IDB_T7_MACRO_MANAGER_NORMAL, 192, 482, 512}, {IDB_T7_MACRO_MANAGER_HOVER, 192, 482, 512},
    {IDB_T7_MACRO_MANAGER_PRESSED, 192, 482, 512}, {IDB_T7_INFO_ONE_NORMAL, 120, 413, 200},
    {IDB_T7_INFO_ONE_NORMAL, 192, 660, 320},  {IDB_T7_INFO_ONE_HOVER, 192, 660, 320},
    {IDB_T7_INFO_ONE_PRESSED, 192, 660, 320}, {IDB_T7_INFO_TWO_NORMAL, 144, 495, 240},
    {IDB_T7_INFO_TWO_NORMAL, 192, 660, 320},  {IDB_T7_INFO_TWO_HOVER, 192, 660, 320},
    {IDB_T7_INFO_TWO_PRESSED, 192, 660, 320},
};

TEST(ScaledPicture, EveryWindowPictureComesAtItsWindowsSizeForTheScale) {
  for (const ScaledSize& c : kSizes) {
    t7::win::Bitmap picture = LoadScaledPicture(c.id, DpiScale(c.dpi));
    // An ASSERT, because the lines below need a valid handle; the first picture that does not load
    // ends the whole test, while a wrong size is reported and the loop goes on.
    ASSERT_TRUE(picture) << c.id << " at " << c.dpi;
    BITMAP facts{};
    ASSERT_NE(GetObjectW(picture.Get(), sizeof facts, &facts), 0);
    EXPECT_EQ(facts.bmWidth, c.width) << c.id << " at " << c.dpi;
    EXPECT_EQ(facts.bmHeight, c.height) << c.id << " at " << c.dpi;
    EXPECT_EQ(facts.bmBitsPixel, 32) << c.id;
  }
}

// Reads one pixel by selecting the bitmap into a memory DC. chosen is declared after dc, so it is
// destroyed first, while the DC still exists. GetPixel returns CLR_INVALID for a point outside the
// bitmap, which equals no RGB value, so a misplaced spot fails its comparison.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  t7::win::MemoryDC dc(nullptr);
  t7::win::Selection chosen(dc, bitmap);
  return GetPixel(dc, x, y);
}

// Spots are given in pixels of the scaled picture. The swatch spots at 120 and 144 DPI both lie
// near (124, 77) at 96 DPI: 155 / 1.25 and 186 / 1.5 are both 124. That is the middle of the
// swatch, away from its edges, where resampling would mix in neighbouring colours and exact
// equality could not hold.
TEST(ScaledPicture, HoldsThe200PercentPixelsAt192AndTheSwatchColoursAtEveryScale) {
  struct Spot {
    int id, dpi, x, y;
    COLORREF colour;
  } spots[] = {
      // the main window's surface, pixel for pixel as rendered
      {IDB_T7_MAIN_NORMAL, 192, 100, 50, RGB(19, 22, 25)},
      {IDB_T7_MAIN_NORMAL, 192, 800, 1000, RGB(21, 23, 26)},
      {IDB_T7_MAIN_NORMAL, 192, 1500, 30, RGB(21, 24, 27)},
      // the Apply button in two looks
      {IDB_T7_MAIN_NORMAL, 192, 1520, 1048, RGB(23, 26, 30)},
      {IDB_T7_MAIN_PRESSED, 192, 1520, 1048, RGB(26, 133, 175)},
      // the first swatch's chip keeps its stored colour 0x7E05FA when resampled
      {IDB_T7_LIGHTING_PRESSED, 192, 232, 140, RGB(250, 5, 126)},
      {IDB_T7_LIGHTING_PRESSED, 144, 186, 115, RGB(250, 5, 126)},
      {IDB_T7_LIGHTING_NORMAL, 120, 155, 96, RGB(250, 5, 126)},
  };
  for (const Spot& s : spots) {
    t7::win::Bitmap picture = LoadScaledPicture(s.id, DpiScale(s.dpi));
    ASSERT_TRUE(picture) << s.id << " at " << s.dpi;
    const COLORREF got = PixelOf(picture.Get(), s.x, s.y);
    // std::hex comes after the coordinates, so those print in decimal and only the colour prints
    // in hex, in COLORREF order with blue highest.
    EXPECT_EQ(got, s.colour) << s.id << " at " << s.dpi << " (" << s.x << ", " << s.y << "): " << std::hex
                             << got;
  }
}

TEST(ScaledPicture, NoneAt96DpiNorForAResourceWithoutA200PercentPicture) {
  // The same id loads at 120 and 192 DPI in the tests above, so only the scale can make this
  // result empty.
  EXPECT_FALSE(LoadScaledPicture(IDB_T7_MAIN_NORMAL, DpiScale(96)));
  // Here and in the next line the scale is one at which other ids do load, so the id is the cause
  // of the empty result.
  EXPECT_FALSE(LoadScaledPicture(IDI_T7_APP, DpiScale(144)));
  EXPECT_FALSE(LoadScaledPicture(4321, DpiScale(192)));
}

}  // namespace
