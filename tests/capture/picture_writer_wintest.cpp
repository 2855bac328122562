// The GDI+ side of saving: encoders by MIME type, the JPEG quality parameter, and writes that
// succeed or fail.
#include <gtest/gtest.h>

#include "capture/picture_writer_win.h"

namespace {

using namespace t7::capture;

// GDI+ must run before any image or encoder call, so each test gets its own startup and shutdown.
// token_ ties the two together. Bitmaps local to a test body are destroyed before TearDown, while
// GDI+ is still up.
class GdiplusSession : public testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(token_); }
  ULONG_PTR token_ = 0;
};

using FindEncoder = GdiplusSession;

// The lookup forgives nothing: a change of case, the short form image/jpg, a trailing blank and an
// empty string all find no encoder.
TEST_F(FindEncoder, MatchesTheMimeTypeExactly) {
  for (const wchar_t* mime : {L"image/png", L"image/jpeg", L"image/bmp", L"image/gif"}) {
    EXPECT_TRUE(t7::win::FindImageEncoder(mime).has_value()) << mime;
  }
  for (const wchar_t* mime : {L"image/PNG", L"image/jpg", L"image/png ", L"", L"image/x-none"}) {
    EXPECT_FALSE(t7::win::FindImageEncoder(mime).has_value()) << mime;
  }
  // Different indexes show that the lookup picks an encoder by type and does not return the same
  // entry for every known one.
  EXPECT_NE(t7::win::FindImageEncoder(L"image/png")->index, t7::win::FindImageEncoder(L"image/gif")->index);
}

// A plain TEST without the session fixture: the parameters are built and read here without GDI+
// having been started.
TEST(EncoderParameters, JpegCarriesQuality80AndTheOthersNothing) {
  const GUID quality = {0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};
  EncoderParametersFor jpeg(SaveFormatForFilter(2));
  ASSERT_NE(jpeg.get(), nullptr);
  ASSERT_EQ(jpeg.get()->Count, 1u);
  const Gdiplus::EncoderParameter& p = jpeg.get()->Parameter[0];
  EXPECT_TRUE(IsEqualGUID(p.Guid, quality));
  EXPECT_EQ(p.Type, 4u);  // long
  EXPECT_EQ(p.NumberOfValues, 1u);
  EXPECT_EQ(*static_cast<const ULONG*>(p.Value), 80u);
  // The other formats give a null pointer, not an empty parameter block.
  for (int filter : {1, 3, 4}) EXPECT_EQ(EncoderParametersFor(SaveFormatForFilter(filter)).get(), nullptr);
}

// Adds a per-process temp folder and a 37 x 21 bitmap in one solid green, so size and colour can
// be checked after a round trip through a file.
class WritePictureTest : public GdiplusSession {
 protected:
  void SetUp() override {
    GdiplusSession::SetUp();
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"capture_writer_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder_.c_str(), nullptr);
    HDC screen = GetDC(nullptr);
    // Made compatible with the screen, not with the memory DC: a new memory DC holds a monochrome
    // bitmap, and a match for that would lose the green.
    bitmap_ = CreateCompatibleBitmap(screen, 37, 21);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap_);
    RECT all{0, 0, 37, 21};
    HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    FillRect(dc, &all, green);
    DeleteObject(green);
    // The bitmap has to be out of the DC before the DC goes and before other code uses the handle.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  void TearDown() override {
    // RemoveDirectoryW removes only empty folders, so the files go first. Whatever a test creates
    // here must be in written_ or be removed by the test itself.
    for (const auto& f : written_) DeleteFileW(f.c_str());
    RemoveDirectoryW(folder_.c_str());
    DeleteObject(bitmap_);
    GdiplusSession::TearDown();
  }
  std::wstring folder_;
  std::vector<std::wstring> written_;
  HBITMAP bitmap_ = nullptr;
};

TEST_F(WritePictureTest, EachFormatDecodesBackWithItsSizeAndType) {
  const GUID formats[] = {Gdiplus::ImageFormatPNG, Gdiplus::ImageFormatJPEG,
                          Gdiplus::ImageFormatBMP, Gdiplus::ImageFormatGIF};
  for (int filter = 1; filter <= 4; ++filter) {
    const SaveFormat& format = SaveFormatForFilter(filter);
    std::wstring path = folder_ + L"\\shot" + std::wstring(format.extension.begin(), format.extension.end());
    // Noted before the write, so TearDown deletes the file even when an ASSERT ends the test
    // early.
    written_.push_back(path);
    ASSERT_TRUE(WritePicture(bitmap_, path, format)) << filter;
    // GDI+ keeps the file open as long as this object lives. It ends with each pass of the loop,
    // so TearDown can delete the file.
    Gdiplus::Bitmap back(path.c_str());
    ASSERT_EQ(back.GetLastStatus(), Gdiplus::Ok) << filter;
    EXPECT_EQ(back.GetWidth(), 37u);
    EXPECT_EQ(back.GetHeight(), 21u);
    GUID type{};
    back.GetRawFormat(&type);
    EXPECT_TRUE(IsEqualGUID(type, formats[filter - 1])) << filter;
    Gdiplus::Color pixel;
    back.GetPixel(18, 10, &pixel);
    // The middle pixel may be off by 12, so 188 to 212 passes. That leaves room for JPEG loss and
    // for the nearest GIF palette colour.
    EXPECT_NEAR(pixel.GetG(), 200, 12) << filter;
    EXPECT_LT(pixel.GetR(), 20) << filter;
  }
}

TEST_F(WritePictureTest, AFailedWriteIsReported) {
  EXPECT_FALSE(WritePicture(bitmap_, folder_ + L"\\missing\\shot.png", SaveFormatForFilter(1)));
  // A folder of the final name cannot be written over.
  std::wstring folderAsFile = folder_ + L"\\taken.png";
  ASSERT_TRUE(CreateDirectoryW(folderAsFile.c_str(), nullptr));
  EXPECT_FALSE(WritePicture(bitmap_, folderAsFile, SaveFormatForFilter(1)));
  // Not listed in written_, and left in place it would keep TearDown from removing the outer
  // folder.
  RemoveDirectoryW(folderAsFile.c_str());
  // The folder is writable here; the write fails because no encoder has this MIME type.
  EXPECT_FALSE(WritePicture(bitmap_, folder_ + L"\\shot.tif", {u".tif", u"image/x-none", 0, false}));
}

}  // namespace
