// Both shipped language files under Wine: every key has a text, and every text that a window
// draws in a rectangle fits that rectangle in the font the window draws it with. The files
// are read with the program's own loader; the fonts and rectangles are those of the windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/text/language_fit_places.h"
#include "text/language.h"

namespace {

using t7::LanguageText;

using namespace t7::fit;

// The left and right edge of a closed outline along the row y.
std::pair<double, double> EdgesAt(const std::vector<POINT>& points, double y) {
  double left = 1e9, right = -1e9;
  for (size_t i = 0; i < points.size(); ++i) {
    POINT a = points[i], b = points[(i + 1) % points.size()];
    if ((y < std::min(a.y, b.y)) || (y > std::max(a.y, b.y)) || a.y == b.y) continue;
    double x = a.x + (b.x - a.x) * (y - a.y) / double(b.y - a.y);
    left = std::min(left, x);
    right = std::max(right, x);
  }
  return {left, right};
}

class LanguageFile : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    t7::ClearLanguageTexts();
    t7::LoadLanguage(SourceFile(GetParam()));
  }
  void TearDown() override { t7::ClearLanguageTexts(); }
  Measure measure_;
};

TEST_P(LanguageFile, HasATextForEveryKey) {
  ASSERT_EQ(143u, t7::LanguageKeys().size());
  for (std::u16string_view key : t7::LanguageKeys())
    EXPECT_FALSE(LanguageText(key).empty()) << std::string(key.begin(), key.end());
  EXPECT_LT(Text("str_program_title").size(), 128u) << "longer than the tray icon's tip";
}

TEST_P(LanguageFile, EveryDrawnTextFitsItsRectangle) {
  // The Chinese texts need a font with ideographs behind "MS Shell Dlg", as a Chinese system
  // has; without one each would measure as a narrow empty box and pass for short.
  ASSERT_GE(measure_.Line(L"\u5b8f", Face::Light14).cx, 11) << "no CJK font linked in the prefix";

  ExpectEveryTextFits(measure_, [](int pixels) { return pixels; });
}

TEST_P(LanguageFile, ProfileNamesStayInsideTheirButtons) {
  for (const Outline& button : kProfileButtons) {
    std::wstring text = Text(button.key);
    SIZE size = measure_.Line(text, Face::Light14);
    LONG minX = 10000, maxX = 0, minY = 10000, maxY = 0;
    for (POINT p : button.points) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    int n = static_cast<int>(text.size());
    int left = (minX + maxX) / 2 + (n < 6 ? -6 * n : -3 * n) + 5;
    int top = (minY + maxY) / 2 - 6;
    auto [edgeLeft, edgeRight] = EdgesAt(button.points, top + size.cy / 2.0);
    EXPECT_GE(left, edgeLeft) << button.key;
    EXPECT_LE(left + size.cx, edgeRight) << button.key;
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFile,
                         ::testing::Values("lang/language.xml", "lang/zh-CN/language.xml"),
                         [](const auto& info) {
                           return std::string(info.index == 0 ? "English" : "SimplifiedChinese");
                         });

}  // namespace
