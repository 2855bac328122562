// Runs natively against iconv and under Wine against MultiByteToWideChar.
#include <gtest/gtest.h>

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

}  // namespace
