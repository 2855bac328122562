// The skin files at a window's scale: the 96-DPI file at 96 DPI, its 200 % twin drawn at the
// scaled size above, the 96-DPI file stretched when the twin is missing.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "fixtures_win.h"
#include "win/skin_file_win.h"
#include "win/skin_picture_win.h"

namespace {

using t7::win::DpiScale;
using t7::win::Picture;

// The channels are widened from BYTE to int, so a failed comparison prints numbers and not
// characters.
struct Argb {
  int a, r, g, b;
};

Argb PixelOf(Gdiplus::Bitmap* picture, int x, int y) {
  Gdiplus::Color colour;
  picture->GetPixel(x, y, &colour);
  return {colour.GetA(), colour.GetR(), colour.GetG(), colour.GetB()};
}

bool Save(Gdiplus::Bitmap* picture, const std::wstring& path, const wchar_t* mime) {
  auto encoder = t7::win::FindImageEncoder(mime);
  return encoder && picture->Save(path.c_str(), &encoder->clsid, nullptr) == Gdiplus::Ok;
}

// skins\Icon\Thumb.png 11 x 15 red; skins\Icon200\Thumb.png 22 x 30: its left half blue, its
// right half half-transparent green. skins\Icon\Lone.png 11 x 15 red with no twin;
// skins\Menu\Item.bmp 180 x 26 and its 360 x 52 twin.
class SkinFiles : public ::testing::Test {
 protected:
  // The 96-DPI file and its twin differ in colour, so one pixel tells which of them a picture came
  // from. A failed ASSERT here makes GoogleTest skip the test body.
  void SetUp() override {
    t7::fixtures::App();
    root_ = t7::fixtures::TemporaryFolder(L"skin_files");
    ASSERT_TRUE(t7::fixtures::MakeFolders(root_ + L"Icon"));
    ASSERT_TRUE(t7::fixtures::MakeFolders(root_ + L"Icon200"));
    ASSERT_TRUE(t7::fixtures::MakeFolders(root_ + L"Menu"));
    ASSERT_TRUE(t7::fixtures::MakeFolders(root_ + L"Menu200"));
    Picture red = t7::fixtures::SolidPicture(11, 15, RGB(255, 0, 0));
    ASSERT_TRUE(Save(red.get(), root_ + L"Icon\\Thumb.png", L"image/png"));
    ASSERT_TRUE(Save(red.get(), root_ + L"Icon\\Lone.png", L"image/png"));
    Picture twin(new Gdiplus::Bitmap(22, 30, PixelFormat32bppARGB));
    {
      // The scope ends the drawing before the bitmap is saved: Graphics is destroyed, and its work
      // flushed, while the bitmap still exists.
      Gdiplus::Graphics graphics(twin.get());
      // Source copy stores the brush's own alpha, so the right half is written as 128, not blended
      // with what is there.
      graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
      Gdiplus::SolidBrush blue(Gdiplus::Color(255, 0, 0, 255));
      Gdiplus::SolidBrush green(Gdiplus::Color(128, 0, 255, 0));
      graphics.FillRectangle(&blue, 0, 0, 11, 30);
      graphics.FillRectangle(&green, 11, 0, 11, 30);
    }
    ASSERT_TRUE(Save(twin.get(), root_ + L"Icon200\\Thumb.png", L"image/png"));
    ASSERT_TRUE(Save(t7::fixtures::SolidPicture(180, 26, RGB(0, 0, 255)).get(), root_ + L"Menu\\Item.bmp",
                     L"image/bmp"));
    ASSERT_TRUE(Save(t7::fixtures::SolidPicture(360, 52, RGB(0, 255, 0)).get(), root_ + L"Menu200\\Item.bmp",
                     L"image/bmp"));
  }
  // Names are appended to it directly, so it has to end with a separator for the files to land
  // inside the folder.
  std::wstring root_;
};

TEST_F(SkinFiles, TwinPathIsTheFolderOf200Percent) {
  EXPECT_EQ(t7::win::SkinFile200Path(L"C:\\T7\\skins\\Icon\\Slider.png"), L"C:\\T7\\skins\\Icon200\\Slider.png");
  EXPECT_EQ(t7::win::SkinFileForScale(root_ + L"Icon\\Thumb.png", DpiScale(96)), root_ + L"Icon\\Thumb.png");
  EXPECT_EQ(t7::win::SkinFileForScale(root_ + L"Icon\\Thumb.png", DpiScale(144)), root_ + L"Icon200\\Thumb.png");
  EXPECT_EQ(t7::win::SkinFileForScale(root_ + L"Icon\\Lone.png", DpiScale(144)), root_ + L"Icon\\Lone.png");
}

TEST_F(SkinFiles, PictureAtEachScaleHasTheScaledSizeAndTheRightFilesPixels) {
  // The size is the 96-DPI size times DPI/96, halves rounded up, whichever file is used: at 144,
  // 11 x 15 gives 16.5 x 22.5 and so 17 x 23. Columns 10 and 11 at 192 are the two sides of the
  // twin's colour edge. Points on a border, such as (0, 11) at 144 and (13, 18) at 120, check that
  // resampling leaves the edge opaque and unmixed.
  struct Case {
    const wchar_t* file;
    int dpi, width, height;
    POINT at;
    Argb pixel;
  } cases[] = {
      {L"Icon\\Thumb.png", 96, 11, 15, {10, 14}, {255, 255, 0, 0}},
      {L"Icon\\Thumb.png", 192, 22, 30, {10, 29}, {255, 0, 0, 255}},
      {L"Icon\\Thumb.png", 192, 22, 30, {11, 0}, {128, 0, 255, 0}},
      {L"Icon\\Thumb.png", 144, 17, 23, {0, 11}, {255, 0, 0, 255}},
      {L"Icon\\Thumb.png", 120, 14, 19, {1, 18}, {255, 0, 0, 255}},
      {L"Icon\\Lone.png", 120, 14, 19, {13, 18}, {255, 255, 0, 0}},
      {L"Menu\\Item.bmp", 144, 270, 39, {135, 20}, {255, 0, 255, 0}},
      {L"Menu\\Item.bmp", 96, 180, 26, {179, 25}, {255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    // Copying each wchar_t into a char works because the names are plain ASCII.
    SCOPED_TRACE(::testing::Message() << c.dpi << " " << std::string(c.file, c.file + wcslen(c.file)));
    Picture picture = t7::win::LoadSkinFile(root_ + c.file, DpiScale(c.dpi));
    ASSERT_TRUE(picture);
    EXPECT_EQ(static_cast<int>(picture->GetWidth()), c.width);
    EXPECT_EQ(static_cast<int>(picture->GetHeight()), c.height);
    const Argb got = PixelOf(picture.get(), c.at.x, c.at.y);
    EXPECT_NEAR(got.a, c.pixel.a, 1);
    EXPECT_EQ(got.r, c.pixel.r);
    EXPECT_EQ(got.g, c.pixel.g);
    EXPECT_EQ(got.b, c.pixel.b);
  }
}

TEST_F(SkinFiles, MissingFileIsNoPictureAtAnyScale) {
  // 96 takes the plain file and 144 would take the twin; with neither present both give an empty
  // picture.
  for (int dpi : {96, 144}) {
    EXPECT_FALSE(t7::win::LoadSkinFile(root_ + L"Icon\\None.png", DpiScale(dpi))) << dpi;
  }
}

TEST_F(SkinFiles, BitmapFileSizeIsReadFromItsHeader) {
  // The twin is read by its own path, so the size is the file's 360 x 52 and not the 180 x 26 of
  // the 96-DPI picture.
  const SIZE size = t7::win::PictureFileSize(root_ + L"Menu200\\Item.bmp");
  EXPECT_EQ(size.cx, 360);
  EXPECT_EQ(size.cy, 52);
}

}  // namespace
