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
#include "win/dpi_win.h"

namespace {

using t7::LanguageText;

using namespace t7::fit;

// The dialogs' texts at 144 DPI: the rectangles of kPlaces mapped to that scale (each edge on
// its own), in the fonts made for it. A caption runs from 12 pixels inside its button's left
// edge to 8 inside its right one.
struct Place144 {
  const char* key;
  const char* where;
  int width;
  int height;  // 0: one line, cut at `width`; otherwise word-wrapped in `width` up to this height
  Face face = Face::Light14;
};

constexpr int Caption144(int left, int right) { return right - left - 20; }

const Place144 kDialogPlaces144[] = {
    {"str_tips", "information heading", 150 - 15, 0},
    {"str_ok", "information OK", Caption144(360, 459), 0},
    {"str_ok", "information OK of two", Caption144(267, 366), 0},
    {"str_cancel", "information Cancel", Caption144(368, 467), 0},
    {"str_msg1", "information message", 458 - 135, 191 - 110},
    {"str_msg4", "information message", 458 - 135, 191 - 110},
    {"str_msg6", "information message", 458 - 135, 191 - 110},
    {"str_msg7", "information message", 458 - 135, 191 - 110},
    {"str_resetinfo", "information message", 458 - 135, 191 - 110},
    {"str_macro_msg8", "information message", 458 - 135, 191 - 110},
    {"str_path_too_long", "information message", 458 - 135, 191 - 110},
    {"str_probar_msg1", "progress text", 518 - 53, 90 - 30, Face::Small8pt},
    {"str_combo_title", "combination heading", 210 - 17, 0},
    {"str_combo_tips", "combination hint", 480 - 227, 0},
    {"str_ok", "combination OK", Caption144(390, 489), 0},
    {"str_macro_list", "macro manager heading", 150 - 15, 0},
    {"str_ok", "macro manager OK", Caption144(245, 344), 0},
};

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

TEST_P(LanguageFile, DialogAndTrayMenuTextsFitTheirRectanglesAt144Dpi) {
  Measure at144(t7::win::DpiScale(144).Px(14), 144);
  for (const Place144& place : kDialogPlaces144) {
    std::wstring text = Text(place.key);
    if (place.height == 0) {
      SIZE size = at144.Line(text, place.face);
      EXPECT_LE(size.cx, place.width) << place.key << " in the " << place.where;
    } else {
      SIZE size = at144.Wrapped(text, place.width, place.face);
      EXPECT_LE(size.cx, place.width) << place.key << " in the " << place.where;
      EXPECT_LE(size.cy, place.height) << place.key << " in the " << place.where;
    }
  }
  // The tray menu's entries ask for 113 pixels at 144 DPI; the text starts 50 pixels in.
  int trayText = 113 + GetSystemMetrics(SM_CXMENUCHECK) - 1 - 50;
  for (const char* key : kTrayEntries)
    EXPECT_LE(at144.Line(Text(key), Face::Medium14).cx, trayText) << key << " in the tray menu";
}

TEST_P(LanguageFile, ProfileNamesStayInsideTheirButtons) {
  ExpectProfileNamesInside(measure_, [](int pixels) { return pixels; });
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFile,
                         ::testing::Values("lang/language.xml", "lang/zh-CN/language.xml"),
                         [](const auto& info) {
                           return std::string(info.index == 0 ? "English" : "SimplifiedChinese");
                         });

}  // namespace
