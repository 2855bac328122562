/*
 * Checks how integers and UTF-16 text are laid out in byte buffers and how text converts to and
 * from UTF-8. Each test fills its own buffer, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/little_endian.h"
#include "base/utf.h"

namespace {

using namespace t7;

TEST(LittleEndian, FieldsLandAtTheirOffsetsLowByteFirst) {
  std::array<uint8_t, 12> b{};
  WriteU32(b, 1, 0x11223344);
  WriteU16(b, 6, 0xA1B2);
  WriteU16BE(b, 9, 0xA1B2);
  EXPECT_EQ((std::array<uint8_t, 12>{0, 0x44, 0x33, 0x22, 0x11, 0, 0xB2, 0xA1, 0, 0xA1, 0xB2, 0}), b);
  EXPECT_EQ(0x11223344u, ReadU32(b, 1));
  EXPECT_EQ(0xA1B2u, ReadU16(b, 6));
  EXPECT_EQ(0xA1B2u, ReadU16BE(b, 9));
  // Overwrites bytes 0 to 3 with FE FF FF FF; reading -2 back shows that the sign survives.
  WriteI32(b, 0, -2);
  EXPECT_EQ(-2, ReadI32(b, 0));
}

TEST(FixedUtf16, ReadStopsAtNulOrAtTheFieldsEnd) {
  std::array<uint8_t, 8> b{};
  for (size_t i = 0; i < 4; ++i) WriteU16(b, 2 * i, u'a' + i);
  EXPECT_EQ(u"abcd", ReadFixedUtf16(b, 0, 4));  // no NUL: exactly the field
  EXPECT_EQ(u"ab", ReadFixedUtf16(b, 0, 2));
  WriteU16(b, 4, 0);
  EXPECT_EQ(u"ab", ReadFixedUtf16(b, 0, 4));
}

TEST(FixedUtf16, WriteCutsKeepsTerminatorAndZeroesTheRest) {
  std::array<uint8_t, 8> b;
  b.fill(0xFF);
  // Four units of room keep three letters, because the last unit is reserved for the terminator.
  WriteFixedUtf16(b, 0, 4, u"abcdef");
  EXPECT_EQ(u"abc", ReadFixedUtf16(b, 0, 4));
  EXPECT_EQ(0, ReadU16(b, 6));
  WriteFixedUtf16(b, 0, 4, u"x");
  EXPECT_EQ((std::array<uint8_t, 8>{'x', 0, 0, 0, 0, 0, 0, 0}), b);
}

TEST(Utf, RoundTripsAndReplacesWhatCannotBeEncoded) {
  struct Case {
    std::u16string utf16;
    std::string utf8;
  };
  const Case cases[] = {
      {u"Profile 1", "Profile 1"},
      {u"\u00e9\u4e2d", "\xc3\xa9\xe4\xb8\xad"},
      {u"\U0001F5B1", "\xf0\x9f\x96\xb1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.utf8, ToUtf8(c.utf16));
    EXPECT_EQ(c.utf16, FromUtf8(c.utf8));
  }
  // A lone surrogate becomes EF BF BD. The literal is split because the b would otherwise be read
  // as one more hex digit.
  EXPECT_EQ("a\xef\xbf\xbd" "b", ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}));
  EXPECT_EQ(u"\uFFFD\uFFFD", FromUtf8("\xc0\xaf"));  // overlong
  EXPECT_EQ(u"x\uFFFD\uFFFD", FromUtf8("x\xe4\xb8"));  // cut short
}

}  // namespace
