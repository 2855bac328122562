// What the language-fit tests measure: every text that a window draws in a rectangle, the
// rectangles (in 96-DPI pixels), the fonts the windows draw them with, and the shipped
// language files read with the program's own loader.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "text/language.h"
#include "win/gdi_win.h"

namespace t7::fit {

enum class Face {
  Light14,   // "MS Shell Dlg", 14 px at 96 DPI, weight 300: painted labels and button captions
  Medium14,  // "MS Shell Dlg", 14 px at 96 DPI, weight 500: the notification-area menu
  Small8pt,  // the progress window's 8-point sans-serif text
};

struct Place {
  const char* key;
  const char* where;
  // left, top, right, bottom; top and bottom 0: one line, cut at the width; otherwise
  // word-wrapped in the width down to the bottom
  RECT box;
  Face face = Face::Light14;
  // A bitmap button's caption runs from 8 pixels inside its left edge to 5 inside its right one.
  bool caption = false;
};

// The information dialog's message starts at (90, 73), wraps at 305 and may run down to the
// buttons at 127.
constexpr RECT kMessage = {90, 73, 305, 127};

inline const Place kPlaces[] = {
    // Main window.
    {"str_soft_version", "version line", {10, 0, 220, 0}},
    {"str_autopath", "tie-to-program label", {393, 0, 552, 0}},
    {"str_proname", "profile name label", {30, 0, 153, 0}},
    {"str_reset", "Reset button", {644, 0, 722, 0}, Face::Light14, true},
    {"str_apply", "Apply button", {722, 0, 799, 0}, Face::Light14, true},
    {"str_profile1", "profile name box", {107, 0, 246, 0}},
    {"str_profile2", "profile name box", {107, 0, 246, 0}},
    {"str_profile3", "profile name box", {107, 0, 246, 0}},
    {"str_profile4", "profile name box", {107, 0, 246, 0}},
    {"str_profile5", "profile name box", {107, 0, 246, 0}},
    // Information dialog.
    {"str_tips", "information heading", {10, 0, 100, 0}},
    {"str_ok", "information OK", {240, 0, 306, 0}, Face::Light14, true},
    {"str_cancel", "information Cancel", {245, 0, 311, 0}, Face::Light14, true},
    {"str_msg1", "information message", kMessage},
    {"str_msg4", "information message", kMessage},
    {"str_msg6", "information message", kMessage},
    {"str_msg7", "information message", kMessage},
    {"str_resetinfo", "information message", kMessage},
    {"str_macro_msg8", "information message", kMessage},
    {"str_path_too_long", "information message", kMessage},
    // Progress window: layout rectangle 310 x 40.
    {"str_probar_msg1", "progress text", {35, 20, 345, 60}, Face::Small8pt},
    // Key-combination dialog.
    {"str_combo_title", "combination heading", {11, 0, 140, 0}},
    {"str_combo_tips", "combination hint", {151, 0, 320, 0}},
    {"str_ok", "combination OK", {260, 0, 326, 0}, Face::Light14, true},
    // Performance page.
    {"str_dpititle", "performance page", {132, 0, 352, 0}},
    {"str_pointer_speed_title", "performance page", {132, 0, 292, 0}},
    {"str_pointer_improve", "performance page", {157, 0, 339, 0}},
    {"str_rate", "performance page", {440, 0, 583, 0}},
    // Lighting page.
    {"str_led_preSet", "lighting page", {125, 0, 305, 0}},
    {"str_led_diySet", "lighting page", {450, 0, 658, 0}},
    {"str_led_title", "lighting page", {145, 0, 280, 0}},
    {"str_led_brealways", "lighting page", {175, 0, 250, 0}},
    {"str_led_norbre", "lighting page", {467, 0, 555, 0}},
    {"str_led_ledcycle", "lighting page", {175, 0, 291, 0}},
    {"str_led_apmbre", "lighting page", {467, 0, 585, 0}},
    {"str_led_brightness_adjustment", "lighting page", {240, 0, 318, 0}},
    {"str_led_speed_adjustment", "lighting page", {511, 0, 630, 0}},
    // Macro page.
    {"str_macro_list", "macro page heading", {95, 0, 309, 0}},
    {"str_macro_event", "macro page heading", {316, 0, 529, 0}},
    {"str_macro_start", "record button", {563, 0, 688, 0}, Face::Light14, true},
    {"str_macro_end", "record button", {563, 0, 688, 0}, Face::Light14, true},
    {"str_macro_delay", "pause switch label", {584, 0, 774, 0}},
    {"str_macro_loop", "loop count label", {564, 0, 640, 0}},
    {"str_macro_msg6", "insert choice label", {584, 0, 755, 0}},
    {"str_macro_msg7", "insert choice label", {584, 0, 755, 0}},
    {"str_macro_msg1", "hint line", {564, 0, 775, 0}},
    {"str_macro_msg2", "hint line", {564, 0, 775, 0}},
    {"str_macro_msg4", "hint line", {564, 0, 775, 0}},
    {"str_ok", "macro page OK", {672, 0, 724, 0}, Face::Light14, true},
    // Macro manager.
    {"str_macro_list", "macro manager heading", {10, 0, 100, 0}},
    {"str_ok", "macro manager OK", {163, 0, 229, 0}, Face::Light14, true},
};

// The names of button functions, shown on the mouse page's function buttons.
inline const char* const kFunctionNames[] = {
    "str_click", "str_menu", "str_middle", "str_dbclick", "str_pre", "str_back",
    "str_scrollup", "str_scrolldw", "str_PL", "str_stop", "str_pre_media", "str_next_media",
    "str_vol_up", "str_vol_dw", "str_mute", "str_close", "str_lock", "str_run", "str_show",
    "str_zoomin", "str_zoomout", "str_cut", "str_copy", "str_past", "str_all", "str_find",
    "str_new", "str_print", "str_save", "str_undo", "str_disable", "str_onekeystart",
    "str_screenshot_screen", "str_screenshot_win", "str_screenshot_area", "str_win8_start",
    "str_win8_classic", "str_win8_switch", "str_win8_find", "str_win8_winp", "str_win8_winm"};
// A function button spans 132 to 263 and shows its caption.
constexpr Place kFunctionButton = {"", "function button", {132, 0, 263, 0}, Face::Light14, true};

// The five profile buttons' outlines; a caption starts at the outline's centre moved left by
// 6 pixels a character (3 for six characters or more) and right by 5, 6 pixels above it.
struct Outline {
  const char* key;
  std::vector<POINT> points;
};
inline const Outline kProfileButtons[] = {
    {"str_profile1", {{88, 438}, {95, 438}, {192, 438}, {214, 460}, {206, 467}, {107, 467}, {88, 447}}},
    {"str_profile2", {{193, 438}, {304, 438}, {326, 460}, {318, 467}, {221, 467}}},
    {"str_profile3", {{304, 438}, {416, 438}, {437, 459}, {430, 468}, {333, 468}}},
    {"str_profile4", {{416, 438}, {528, 438}, {549, 459}, {544, 467}, {444, 467}}},
    {"str_profile5", {{527, 438}, {642, 438}, {663, 460}, {653, 467}, {557, 467}, {527, 437}}},
};

// The tray menu's entries: each asks for 75 pixels, the platform adds its check-mark column,
// and the text starts 33 pixels in.
inline const char* const kTrayEntries[] = {"str_config", "str_exit"};

inline std::u16string Key(const char* key) { return std::u16string(key, key + std::strlen(key)); }

inline std::wstring Text(const char* key) {
  const std::u16string& text = LanguageText(Key(key));
  return std::wstring(text.begin(), text.end());
}

inline std::u16string SourceFile(const char* relative) {
  std::string path = std::string("Z:") + T7_SOURCE_DIR + "/" + relative;
  std::replace(path.begin(), path.end(), '/', '\\');
  return std::u16string(path.begin(), path.end());
}

// Text extents in the windows' fonts, the 14-pixel faces made `height14` pixels high (14 at
// 96 DPI), the 8-point face for `dpi` (the screen's when 0).
class Measure {
 public:
  explicit Measure(int height14 = 14, int dpi = 0) : dc_(CreateCompatibleDC(nullptr)) {
    light_ = win::MakeFont(height14, FW_LIGHT, L"MS Shell Dlg");
    medium_ = win::MakeFont(height14, FW_MEDIUM, L"MS Shell Dlg");
    small_ = win::MakeFont(-MulDiv(8, dpi ? dpi : GetDeviceCaps(dc_, LOGPIXELSY), 72), FW_NORMAL,
                           L"Microsoft Sans Serif");
  }
  ~Measure() { DeleteDC(dc_); }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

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
  win::Font light_, medium_, small_;
};

// Every place's text fits its room, each 96-DPI measure (edges, caption insets, the tray
// entry's width and text start) mapped to the display by `scaled`.
template <class Scaled>
void ExpectEveryTextFits(Measure& measure, Scaled scaled) {
  auto width = [&](const Place& p) {
    return scaled(p.box.right) - scaled(p.box.left) - (p.caption ? scaled(8) + scaled(5) : 0);
  };
  for (const Place& place : kPlaces) {
    const std::wstring text = Text(place.key);
    if (place.box.bottom == 0) {
      EXPECT_LE(measure.Line(text, place.face).cx, width(place)) << place.key << " in the " << place.where;
    } else {
      SIZE size = measure.Wrapped(text, width(place), place.face);
      EXPECT_LE(size.cx, width(place)) << place.key << " in the " << place.where;
      EXPECT_LE(size.cy, scaled(place.box.bottom) - scaled(place.box.top))
          << place.key << " in the " << place.where;
    }
  }
  for (const char* key : kFunctionNames)
    EXPECT_LE(measure.Line(Text(key), Face::Light14).cx, width(kFunctionButton))
        << key << " on a function button";
  const int trayText = scaled(75) + GetSystemMetrics(SM_CXMENUCHECK) - 1 - scaled(33);
  for (const char* key : kTrayEntries)
    EXPECT_LE(measure.Line(Text(key), Face::Medium14).cx, trayText) << key << " in the tray menu";
}

// The left and right edge of a closed outline along the row y.
inline std::pair<double, double> EdgesAt(const std::vector<POINT>& points, double y) {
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

// Each profile button's caption stays inside its outline: it starts at the outline's centre
// moved left by 6 pixels a character (3 for six characters or more) and right by 5, 6 pixels
// above it, that place and the outline's vertices mapped to the display by `scaled`.
template <class Scaled>
void ExpectProfileNamesInside(Measure& measure, Scaled scaled) {
  for (const Outline& button : kProfileButtons) {
    const std::wstring text = Text(button.key);
    const SIZE size = measure.Line(text, Face::Light14);
    LONG minX = 10000, maxX = 0, minY = 10000, maxY = 0;
    std::vector<POINT> outline;
    for (POINT p : button.points) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
      outline.push_back(POINT{scaled(p.x), scaled(p.y)});
    }
    const int n = static_cast<int>(text.size());
    const int left = scaled((minX + maxX) / 2 + (n < 6 ? -6 * n : -3 * n) + 5);
    const int top = scaled((minY + maxY) / 2 - 6);
    auto [edgeLeft, edgeRight] = EdgesAt(outline, top + size.cy / 2.0);
    EXPECT_GE(left, edgeLeft) << button.key;
    EXPECT_LE(left + size.cx, edgeRight) << button.key;
  }
}

}  // namespace t7::fit
