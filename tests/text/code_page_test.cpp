// Runs natively against iconv and under Wine against MultiByteToWideChar.
#include <gtest/gtest.h>

#include <string>

#include "tests/text/code_page_cases.h"
#include "text/code_page.h"

namespace {

TEST(CodePage, ConvertsAsTheWindowsConverterDoes) {
  for (const auto& c : t7::test::kCodePageCases) {
    SCOPED_TRACE(testing::Message() << "code page " << c.codePage << ", case " << (&c - t7::test::kCodePageCases));
    const auto converted = t7::ConvertFromCodePage(c.codePage, c.bytes);
    ASSERT_EQ(c.converts, converted.has_value());
    if (converted) {
      EXPECT_EQ(std::u16string(c.expected), *converted);
    }
  }
}

// A long text moves through the converter in pieces: a sequence of two or four bytes, an
// ill-formed one and a cut-short end must come out the same at every place around where one
// piece ends and the next begins.
TEST(CodePage, LongUtf8TextsConvertAlikeAtEveryOffset) {
  for (size_t lead = 2030; lead < 2070; ++lead) {
    SCOPED_TRACE(testing::Message() << lead << " ASCII bytes first");
    const std::string bytes = std::string(lead, 'a') + "\xC3\xA9" + "\xF0\x9F\x98\x80" + "\xC0" +
                              std::string(9, 'b') + "\xE2\x82";
    const std::u16string expected = std::u16string(lead, u'a') + u"\u00E9" + u"\xD83D\xDE00" +
                                    u"\xFFFD" + std::u16string(9, u'b') + u"\xFFFD";
    const auto converted = t7::ConvertFromCodePage(65001, bytes);
    ASSERT_TRUE(converted.has_value());
    EXPECT_EQ(expected, *converted);
  }
}

}  // namespace
