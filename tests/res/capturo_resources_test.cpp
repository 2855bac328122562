// The capture tool's compiled resources: save bar pictures, picking cursors with their hot
// spots, the shutter sound's format, icon, dialog templates, version and manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/version.h"
#include "res/resource_ids.h"
#include "tests/res/resource_checks.h"

namespace t7::res_test {
namespace {

TEST(CapturoResources, SaveBarPicturesAre154By29) {
  for (int id : {IDB_CAP_SAVE_BAR_NORMAL, IDB_CAP_SAVE_BAR_HIGHLIGHT}) {
    BitmapFacts facts = LoadBitmapFacts(id);
    EXPECT_EQ(facts.size.width, 154) << id;
    EXPECT_EQ(facts.size.height, 29) << id;
  }
}

// The name becomes the end of the generated test's name, so it must be unique in the list and use
// only letters, digits and underscores.
struct CursorCase {
  const char* name;
  int id;
  POINT hot_spot;
};

class CapturoCursor : public testing::TestWithParam<CursorCase> {};

TEST_P(CapturoCursor, IsACursorWithItsHotSpot) {
  const CursorCase& c = GetParam();
  CursorFacts facts = LoadCursorFacts(c.id);
  // Stops here when the cursor did not load, since the facts would then still hold the default hot
  // spot {-1, -1} and a size of zero.
  ASSERT_TRUE(facts.found);
  EXPECT_TRUE(facts.is_cursor);
  EXPECT_EQ(facts.hot_spot.x, c.hot_spot.x);
  EXPECT_EQ(facts.hot_spot.y, c.hot_spot.y);
  EXPECT_EQ(facts.size.width, 32);
  EXPECT_EQ(facts.size.height, 32);
}

INSTANTIATE_TEST_SUITE_P(Resources, CapturoCursor,
                         testing::Values(CursorCase{"window_pick", IDCUR_CAP_WINDOW_PICK, {6, 0}},
                                         CursorCase{"region_pick", IDCUR_CAP_REGION_PICK, {1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The numbers hang together: 2 channels of 16 bits make 4 bytes a frame, so 104896 bytes are 26224
// frames, about 0.59 seconds at 44100 a second. Format tag 1 is plain PCM.
TEST(CapturoResources, ShutterIsStereo16BitPcmAt44100WithItsLength) {
  WaveFacts wave = ParseWave(ResourceBytes(IDW_CAP_SHUTTER, L"WAVE"));
  ASSERT_TRUE(wave.valid);
  EXPECT_EQ(wave.format_tag, 1);
  EXPECT_EQ(wave.channels, 2);
  EXPECT_EQ(wave.samples_per_second, 44100);
  EXPECT_EQ(wave.bits_per_sample, 16);
  EXPECT_EQ(wave.block_align, 4);
  EXPECT_EQ(wave.data_bytes, 104896u);
}

TEST(CapturoResources, ShutterIsNotSilent) {
  std::vector<unsigned char> bytes = ResourceBytes(IDW_CAP_SHUTTER, L"WAVE");
  ASSERT_GT(bytes.size(), 44u);
  int loudest = 0;
  // Samples start at byte 44 when a 12-byte RIFF header, a 24-byte format chunk and an 8-byte data
  // header come first. The test relies on that layout and does not look for the data chunk.
  for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
    // The cast to short brings back the sign: bytes 00 80 give 32768, which becomes -32768. Its
    // absolute value still fits in an int.
    int sample = static_cast<short>(bytes[at] | (bytes[at + 1] << 8));
    loudest = std::max(loudest, std::abs(sample));
  }
  // About a quarter of the 16-bit full scale of 32768.
  EXPECT_GT(loudest, 8000);
}

TEST(CapturoResources, IconHoldsSmallAndLargeSizes) {
  IconFacts facts = LoadIconFacts(IDI_CAP_APP);
  EXPECT_TRUE(facts.all_decode);
  EXPECT_NE(std::find(facts.sizes.begin(), facts.sizes.end(), 16), facts.sizes.end());
  EXPECT_NE(std::find(facts.sizes.begin(), facts.sizes.end(), 32), facts.sizes.end());
}

TEST(CapturoResources, MainTemplateIsAVisibleCaptionedAppWindowOf320By200Units) {
  DialogFacts facts = CreateDialogFacts(IDD_CAP_MAIN, false);
  ASSERT_TRUE(facts.created);
  // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask is compared; a test for
  // nonzero would pass on a border alone.
  EXPECT_EQ(facts.style & WS_CAPTION, WS_CAPTION);
  EXPECT_NE(facts.style & WS_SYSMENU, 0);
  EXPECT_NE(facts.style & WS_VISIBLE, 0);
  EXPECT_NE(facts.ex_style & WS_EX_APPWINDOW, 0);
  EXPECT_EQ(facts.template_units.width, 320);
  EXPECT_EQ(facts.template_units.height, 200);
  // A template gives the size of the client area, so the frame and caption must not eat into it.
  EXPECT_EQ(facts.client.width, facts.template_in_pixels.width);
  EXPECT_EQ(facts.client.height, facts.template_in_pixels.height);
  EXPECT_TRUE(facts.controls.empty());
}

TEST(CapturoResources, OverlayAndSaveBarAreEmptyPopupsWithoutCaptionOrBorder) {
  for (int id : {IDD_CAP_OVERLAY, IDD_CAP_SAVE_BAR}) {
    DialogFacts facts = CreateDialogFacts(id, false);
    ASSERT_TRUE(facts.created) << id;
    EXPECT_NE(facts.style & WS_POPUP, 0) << id;
    EXPECT_EQ(facts.style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME | DS_MODALFRAME), 0) << id;
    EXPECT_TRUE(facts.controls.empty()) << id;
  }
}

TEST(CapturoResources, MagnifierHasAThinBorderAndItsSunkenPictureControl) {
  // The rectangle is in dialog units and leaves one unit free on each side of the 137 by 124
  // template. Mapping it through the same dialog keeps the comparison right for whatever font is
  // in use.
  DialogFacts facts = CreateDialogFacts(IDD_CAP_MAGNIFIER, false, {RECT{1, 1, 136, 123}});
  ASSERT_TRUE(facts.created);
  EXPECT_NE(facts.style & WS_BORDER, 0);
  EXPECT_NE(facts.style & WS_CAPTION, WS_CAPTION);
  EXPECT_EQ(facts.template_units.width, 137);
  EXPECT_EQ(facts.template_units.height, 124);
  ASSERT_EQ(facts.controls.size(), 1u);
  const ControlFacts& zoom = facts.controls[0];
  EXPECT_EQ(zoom.id, IDC_CAP_ZOOM);
  // The control type is a number in the low bits, not a set of flags, so it is masked out and
  // compared whole.
  EXPECT_EQ(zoom.style & SS_TYPEMASK, SS_BLACKRECT);
  EXPECT_NE(zoom.ex_style & WS_EX_CLIENTEDGE, 0);
  EXPECT_EQ(zoom.rect.left, facts.mapped[0].left);
  EXPECT_EQ(zoom.rect.top, facts.mapped[0].top);
  EXPECT_EQ(zoom.rect.right, facts.mapped[0].right);
  EXPECT_EQ(zoom.rect.bottom, facts.mapped[0].bottom);
}

TEST(CapturoResources, CarriesItsVersionAndAsksForCommonControls6) {
  std::vector<int> version = FileVersion();
  // An empty vector means no version was found, and the indexing below needs all three parts.
  ASSERT_EQ(version.size(), 3u);
  EXPECT_EQ(std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]),
            std::string(t7::kProductVersion));
  EXPECT_NE(ManifestText().find("Microsoft.Windows.Common-Controls"), std::string::npos);
  // The manifest's text only shows the request; the path of the loaded library shows that Windows
  // acted on it.
  EXPECT_TRUE(IsCommonControls6(CommonControlsPath()));
}

}  // namespace
}  // namespace t7::res_test
