// Both shipped language files under Wine: every key has a text, and every text that a window
// draws in a rectangle fits that rectangle in the font the window draws it with. The files
// are read with the program's own loader; the fonts and rectangles are those of the windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "text/language.h"
#include "win/dpi_win.h"
#include "win/gdi_win.h"

namespace {

using t7::LanguageText;

enum class Face {
  Light14,   // "MS Shell Dlg", 14 px, weight 300: every painted label and button caption
  Medium14,  // "MS Shell Dlg", 14 px, weight 500: the notification-area menu
  Small8pt,  // the progress window's 8-point sans-serif text
};

struct Place {
  const char* key;
  const char* where;
  int width;
  int height;  // 0: one line, cut at `width`; otherwise word-wrapped in `width` up to this height
  Face face = Face::Light14;
};

// A bitmap button's caption runs from 8 pixels inside its left edge to 5 inside its right one.
constexpr int Caption(int left, int right) { return right - left - 13; }

// The information dialog's message starts at (90, 73), wraps at 305 and may run down to the
// buttons at 127.
constexpr int kMessageWidth = 305 - 90;
constexpr int kMessageHeight = 127 - 73;

const Place kPlaces[] = {
    // Main window.
    {"str_soft_version", "version line", 220 - 10, 0},
    {"str_autopath", "tie-to-program label", 552 - 393, 0},
    {"str_proname", "profile name label", 153 - 30, 0},
    {"str_reset", "Reset button", Caption(644, 722), 0},
    {"str_apply", "Apply button", Caption(722, 799), 0},
    {"str_profile1", "profile name box", 246 - 107, 0},
    {"str_profile2", "profile name box", 246 - 107, 0},
    {"str_profile3", "profile name box", 246 - 107, 0},
    {"str_profile4", "profile name box", 246 - 107, 0},
    {"str_profile5", "profile name box", 246 - 107, 0},
    // Information dialog.
    {"str_tips", "information heading", 100 - 10, 0},
    {"str_ok", "information OK", Caption(240, 306), 0},
    {"str_cancel", "information Cancel", Caption(245, 311), 0},
    {"str_msg1", "information message", kMessageWidth, kMessageHeight},
    {"str_msg4", "information message", kMessageWidth, kMessageHeight},
    {"str_msg6", "information message", kMessageWidth, kMessageHeight},
    {"str_msg7", "information message", kMessageWidth, kMessageHeight},
    {"str_resetinfo", "information message", kMessageWidth, kMessageHeight},
    {"str_macro_msg8", "information message", kMessageWidth, kMessageHeight},
    {"str_path_too_long", "information message", kMessageWidth, kMessageHeight},
    // Progress window: layout rectangle 310 x 40.
    {"str_probar_msg1", "progress text", 310, 40, Face::Small8pt},
    // Key-combination dialog.
    {"str_combo_title", "combination heading", 140 - 11, 0},
    {"str_combo_tips", "combination hint", 320 - 151, 0},
    {"str_ok", "combination OK", Caption(260, 326), 0},
    // Performance page.
    {"str_dpititle", "performance page", 352 - 132, 0},
    {"str_pointer_speed_title", "performance page", 292 - 132, 0},
    {"str_pointer_improve", "performance page", 339 - 157, 0},
    {"str_rate", "performance page", 583 - 440, 0},
    // Lighting page.
    {"str_led_preSet", "lighting page", 305 - 125, 0},
    {"str_led_diySet", "lighting page", 658 - 450, 0},
    {"str_led_title", "lighting page", 280 - 145, 0},
    {"str_led_brealways", "lighting page", 250 - 175, 0},
    {"str_led_norbre", "lighting page", 555 - 467, 0},
    {"str_led_ledcycle", "lighting page", 291 - 175, 0},
    {"str_led_apmbre", "lighting page", 585 - 467, 0},
    {"str_led_brightness_adjustment", "lighting page", 318 - 240, 0},
    {"str_led_speed_adjustment", "lighting page", 630 - 511, 0},
    // Macro page.
    {"str_macro_list", "macro page heading", 309 - 95, 0},
    {"str_macro_event", "macro page heading", 529 - 316, 0},
    {"str_macro_start", "record button", Caption(563, 688), 0},
    {"str_macro_end", "record button", Caption(563, 688), 0},
    {"str_macro_delay", "pause switch label", 774 - 584, 0},
    {"str_macro_loop", "loop count label", 640 - 564, 0},
    {"str_macro_msg6", "insert choice label", 755 - 584, 0},
    {"str_macro_msg7", "insert choice label", 755 - 584, 0},
    {"str_macro_msg1", "hint line", 773 - 564, 0},
    {"str_macro_msg2", "hint line", 773 - 564, 0},
    {"str_macro_msg4", "hint line", 773 - 564, 0},
    {"str_ok", "macro page OK", Caption(672, 724), 0},
    // Macro manager.
    {"str_macro_list", "macro manager heading", 100 - 10, 0},
    {"str_ok", "macro manager OK", Caption(163, 229), 0},
};

// The names of button functions, shown on the mouse page's function buttons (131 wide).
const char* const kFunctionNames[] = {
    "str_click", "str_menu", "str_middle", "str_dbclick", "str_pre", "str_back",
    "str_scrollup", "str_scrolldw", "str_PL", "str_stop", "str_pre_media", "str_next_media",
    "str_vol_up", "str_vol_dw", "str_mute", "str_close", "str_lock", "str_run", "str_show",
    "str_zoomin", "str_zoomout", "str_cut", "str_copy", "str_past", "str_all", "str_find",
    "str_new", "str_print", "str_save", "str_undo", "str_disable", "str_onekeystart",
    "str_screenshot_screen", "str_screenshot_win", "str_screenshot_area", "str_win8_start",
    "str_win8_classic", "str_win8_switch", "str_win8_find", "str_win8_winp", "str_win8_winm"};
constexpr int kFunctionButton = Caption(132, 263);

// The five profile buttons' outlines; a caption starts at the outline's centre moved left by
// 6 pixels a character (3 for six characters or more) and right by 5, 6 pixels above it.
struct Outline {
  const char* key;
  std::vector<POINT> points;
};
const Outline kProfileButtons[] = {
    {"str_profile1", {{88, 438}, {95, 438}, {192, 438}, {214, 460}, {206, 467}, {107, 467}, {88, 447}}},
    {"str_profile2", {{193, 438}, {304, 438}, {326, 460}, {318, 467}, {221, 467}}},
    {"str_profile3", {{304, 438}, {416, 438}, {437, 459}, {430, 468}, {333, 468}}},
    {"str_profile4", {{416, 438}, {528, 438}, {549, 459}, {544, 467}, {444, 467}}},
    {"str_profile5", {{527, 438}, {642, 438}, {663, 460}, {653, 467}, {557, 467}, {527, 437}}},
};

// The tray menu's entries: each asks for 75 pixels, the platform adds its check-mark column,
// and the text starts 33 pixels in.
const char* const kTrayEntries[] = {"str_config", "str_exit"};

std::u16string Key(const char* key) { return std::u16string(key, key + std::strlen(key)); }

std::wstring Text(const char* key) {
  const std::u16string& text = LanguageText(Key(key));
  return std::wstring(text.begin(), text.end());
}

std::u16string SourceFile(const char* relative) {
  std::string path = std::string("Z:") + T7_SOURCE_DIR + "/" + relative;
  std::replace(path.begin(), path.end(), '/', '\\');
  return std::u16string(path.begin(), path.end());
}

// The dialogs' texts at 144 DPI: the rectangles above mapped to that scale (each edge on its
// own), in the fonts made for it. A caption runs from 12 pixels inside its button's left edge to
// 8 inside its right one.
constexpr int Caption144(int left, int right) { return right - left - 20; }

const Place kDialogPlaces144[] = {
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

class Measure {
 public:
  explicit Measure(t7::win::DpiScale scale = {}) : dc_(CreateCompatibleDC(nullptr)) {
    light_ = scale.MakeFont(14, FW_LIGHT, L"MS Shell Dlg");
    medium_ = scale.MakeFont(14, FW_MEDIUM, L"MS Shell Dlg");
    const int dpi = scale.IsDesign() ? GetDeviceCaps(dc_, LOGPIXELSY) : scale.Dpi();
    small_ = t7::win::MakeFont(-MulDiv(8, dpi, 72), FW_NORMAL, L"Microsoft Sans Serif");
  }
  ~Measure() { DeleteDC(dc_); }

  SIZE Line(const std::wstring& text, Face face) {
    Select(face);
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
  }

  // The box DrawText fills when it wraps `text` at `width`.
  SIZE Wrapped(const std::wstring& text, int width, Face face) {
    Select(face);
    RECT r{0, 0, width, 0};
    DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_NOCLIP);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }

 private:
  void Select(Face face) {
    HFONT font = face == Face::Light14 ? light_.Get() : face == Face::Medium14 ? medium_.Get()
                                                                                 : small_.Get();
    SelectObject(dc_, font);
  }
  HDC dc_;
  t7::win::Font light_, medium_, small_;
};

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

template <size_t N>
void ExpectPlacesFit(Measure& measure, const Place (&places)[N]) {
  for (const Place& place : places) {
    std::wstring text = Text(place.key);
    if (place.height == 0) {
      SIZE size = measure.Line(text, place.face);
      EXPECT_LE(size.cx, place.width) << place.key << " in the " << place.where;
    } else {
      SIZE size = measure.Wrapped(text, place.width, place.face);
      EXPECT_LE(size.cx, place.width) << place.key << " in the " << place.where;
      EXPECT_LE(size.cy, place.height) << place.key << " in the " << place.where;
    }
  }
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

  ExpectPlacesFit(measure_, kPlaces);
  for (const char* key : kFunctionNames)
    EXPECT_LE(measure_.Line(Text(key), Face::Light14).cx, kFunctionButton)
        << key << " on a function button";
  int trayText = 75 + GetSystemMetrics(SM_CXMENUCHECK) - 1 - 33;
  for (const char* key : kTrayEntries)
    EXPECT_LE(measure_.Line(Text(key), Face::Medium14).cx, trayText) << key << " in the tray menu";
}

TEST_P(LanguageFile, DialogAndTrayMenuTextsFitTheirRectanglesAt144Dpi) {
  Measure at144(t7::win::DpiScale(144));
  ExpectPlacesFit(at144, kDialogPlaces144);
  // The tray menu's entries ask for 113 pixels at 144 DPI; the text starts 50 pixels in.
  int trayText = 113 + GetSystemMetrics(SM_CXMENUCHECK) - 1 - 50;
  for (const char* key : kTrayEntries)
    EXPECT_LE(at144.Line(Text(key), Face::Medium14).cx, trayText) << key << " in the tray menu";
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
