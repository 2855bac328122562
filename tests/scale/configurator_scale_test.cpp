// The configurator on a display of its own DPI, with the virtual mouse: scripts/test runs it
// in the shared prefix (96 DPI) and in copies of it with LogPixels 120, 144 and 192, and names
// the DPI in T7_DISPLAY_DPI. The windows are laid out in 96-DPI pixels and mapped to the
// display by one rule (nearest pixel, halves away from zero, each edge on its own); every
// expected value below is that rule worked out by hand for the four DPIs. One program start
// serves the whole suite; a test that fails leaves the next one a fresh start.
#include <windows.h>

#include <gdiplus.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/registry_settings_store.h"
#include "macros/macro_record.h"
#include "macros/macro_store.h"
#include "tests/harness/configurator_session.h"
#include "tests/text/language_fit_places.h"
#include "text/language.h"
#include "win/gdiplus_win.h"

namespace t7 {
namespace {

using namespace t7::harness;
using namespace t7::e2e;
using nlohmann::json;

constexpr int kDpis[4] = {96, 120, 144, 192};
constexpr wchar_t kComboTitle[] = L"ZelvoT7ComboDlg";
constexpr wchar_t kManagerTitle[] = L"Zelvo T7 Macro";
constexpr wchar_t kProgressTitle[] = L"ZelvoT7ProcessDlg";
constexpr uint32_t kFirstMacroId = 0x00A00001;

// The column of the four DPIs that this run is for; -1 (and a failure) when none.
int Column() {
  const char* named = std::getenv("T7_DISPLAY_DPI");
  if (named == nullptr) {
    ADD_FAILURE() << "scripts/test names the display's DPI in T7_DISPLAY_DPI";
    return -1;
  }
  const int dpi = std::atoi(named);
  for (int i = 0; i < 4; ++i) {
    if (kDpis[i] == dpi) return i;
  }
  ADD_FAILURE() << "no expected values for " << dpi << " DPI";
  return -1;
}

// A rectangle at 96, 120, 144 and 192 DPI.
struct Row {
  const char* name;
  RECT at[4];
};

// The main window's controls, in its client area.
const Row kMainWindow[] = {
    {"minimise", {{759, 2, 790, 30}, {949, 3, 988, 38}, {1139, 3, 1185, 45}, {1518, 4, 1580, 60}}},
    {"close", {{791, 2, 821, 30}, {989, 3, 1026, 38}, {1187, 3, 1232, 45}, {1582, 4, 1642, 60}}},
    {"tab 1", {{46, 56, 78, 86}, {58, 70, 98, 108}, {69, 84, 117, 129}, {92, 112, 156, 172}}},
    {"tab 2", {{93, 56, 130, 86}, {116, 70, 163, 108}, {140, 84, 195, 129}, {186, 112, 260, 172}}},
    {"tab 3", {{145, 56, 178, 86}, {181, 70, 223, 108}, {218, 84, 267, 129}, {290, 112, 356, 172}}},
    {"tab 4", {{193, 56, 226, 86}, {241, 70, 283, 108}, {290, 84, 339, 129}, {386, 112, 452, 172}}},
    {"auto-switch toggle", {{372, 479, 390, 499}, {465, 599, 488, 624}, {558, 719, 585, 749}, {744, 958, 780, 998}}},
    {"program label", {{394, 500, 544, 519}, {493, 625, 680, 649}, {591, 750, 816, 779}, {788, 1000, 1088, 1038}}},
    {"name box", {{107, 502, 246, 515}, {134, 628, 308, 644}, {161, 753, 369, 773}, {214, 1004, 492, 1030}}},
    {"reset", {{644, 507, 722, 542}, {805, 634, 903, 678}, {966, 761, 1083, 813}, {1288, 1014, 1444, 1084}}},
    {"apply", {{722, 507, 799, 542}, {903, 634, 999, 678}, {1083, 761, 1199, 813}, {1444, 1014, 1598, 1084}}},
    {"mouse page", {{0, 96, 822, 438}, {0, 120, 1028, 548}, {0, 144, 1233, 657}, {0, 192, 1644, 876}}},
    {"macro page", {{0, 93, 820, 543}, {0, 116, 1025, 679}, {0, 140, 1230, 815}, {0, 186, 1640, 1086}}},
    {"performance and lighting pages", {{0, 96, 820, 459}, {0, 120, 1025, 574}, {0, 144, 1230, 689}, {0, 192, 1640, 918}}},
};
// Each page's controls, in the page.
const Row kMousePage[] = {
    {"function button 1", {{132, 57, 263, 82}, {165, 71, 329, 103}, {198, 86, 395, 123}, {264, 114, 526, 164}}},
    {"function button 2", {{132, 87, 263, 112}, {165, 109, 329, 140}, {198, 131, 395, 168}, {264, 174, 526, 224}}},
    {"function button 3", {{132, 115, 263, 141}, {165, 144, 329, 176}, {198, 173, 395, 212}, {264, 230, 526, 282}}},
    {"function button 4", {{132, 156, 263, 182}, {165, 195, 329, 228}, {198, 234, 395, 273}, {264, 312, 526, 364}}},
    {"function button 5", {{132, 185, 263, 211}, {165, 231, 329, 264}, {198, 278, 395, 317}, {264, 370, 526, 422}}},
    {"function button 6", {{132, 230, 263, 256}, {165, 288, 329, 320}, {198, 345, 395, 384}, {264, 460, 526, 512}}},
    {"function button 7", {{132, 260, 263, 286}, {165, 325, 329, 358}, {198, 390, 395, 429}, {264, 520, 526, 572}}},
    {"marker 1", {{396, 187, 427, 218}, {495, 234, 534, 273}, {594, 281, 641, 327}, {792, 374, 854, 436}}},
    {"marker 2", {{356, 143, 386, 171}, {445, 179, 483, 214}, {534, 215, 579, 257}, {712, 286, 772, 342}}},
    {"marker 3", {{433, 122, 463, 152}, {541, 153, 579, 190}, {650, 183, 695, 228}, {866, 244, 926, 304}}},
    {"marker 4", {{533, 179, 565, 214}, {666, 224, 706, 268}, {800, 269, 848, 321}, {1066, 358, 1130, 428}}},
    {"marker 5", {{600, 149, 635, 180}, {750, 186, 794, 225}, {900, 224, 953, 270}, {1200, 298, 1270, 360}}},
    {"marker 6", {{397, 143, 428, 173}, {496, 179, 535, 216}, {596, 215, 642, 260}, {794, 286, 856, 346}}},
    {"marker 7", {{475, 105, 507, 131}, {594, 131, 634, 164}, {713, 158, 761, 197}, {950, 210, 1014, 262}}},
};
const Row kPerformancePage[] = {
    {"DPI button 1", {{131, 124, 181, 139}, {164, 155, 226, 174}, {197, 186, 272, 209}, {262, 248, 362, 278}}},
    {"DPI button 2", {{206, 124, 253, 139}, {258, 155, 316, 174}, {309, 186, 380, 209}, {412, 248, 506, 278}}},
    {"DPI button 3", {{277, 124, 323, 139}, {346, 155, 404, 174}, {416, 186, 485, 209}, {554, 248, 646, 278}}},
    {"DPI button 4", {{352, 124, 397, 139}, {440, 155, 496, 174}, {528, 186, 596, 209}, {704, 248, 794, 278}}},
    {"DPI button 5", {{427, 124, 475, 139}, {534, 155, 594, 174}, {641, 186, 713, 209}, {854, 248, 950, 278}}},
    {"DPI button 6", {{502, 124, 549, 139}, {628, 155, 686, 174}, {753, 186, 824, 209}, {1004, 248, 1098, 278}}},
    {"DPI button 7", {{576, 124, 625, 139}, {720, 155, 781, 174}, {864, 186, 938, 209}, {1152, 248, 1250, 278}}},
    {"DPI button 8", {{651, 124, 699, 139}, {814, 155, 874, 174}, {977, 186, 1049, 209}, {1302, 248, 1398, 278}}},
    {"rate 1", {{436, 252, 493, 273}, {545, 315, 616, 341}, {654, 378, 740, 410}, {872, 504, 986, 546}}},
    {"rate 2", {{505, 252, 565, 273}, {631, 315, 706, 341}, {758, 378, 848, 410}, {1010, 504, 1130, 546}}},
    {"rate 3", {{572, 252, 637, 273}, {715, 315, 796, 341}, {858, 378, 956, 410}, {1144, 504, 1274, 546}}},
    {"precision", {{135, 271, 150, 286}, {169, 339, 188, 358}, {203, 407, 225, 429}, {270, 542, 300, 572}}},
    {"speed slider", {{144, 249, 351, 266}, {180, 311, 439, 333}, {216, 374, 527, 399}, {288, 498, 702, 532}}},
};
const Row kLightingPage[] = {
    {"preset source", {{95, 30, 118, 52}, {119, 38, 148, 65}, {143, 45, 177, 78}, {190, 60, 236, 104}}},
    {"custom source", {{423, 30, 445, 52}, {529, 38, 556, 65}, {635, 45, 668, 78}, {846, 60, 890, 104}}},
    {"colour button", {{448, 80, 469, 101}, {560, 100, 586, 126}, {672, 120, 704, 152}, {896, 160, 938, 202}}},
    {"slider 1", {{496, 73, 662, 88}, {620, 91, 828, 110}, {744, 110, 993, 132}, {992, 146, 1324, 176}}},
    {"slider 2", {{496, 101, 662, 116}, {620, 126, 828, 145}, {744, 152, 993, 174}, {992, 202, 1324, 232}}},
    {"slider 3", {{496, 129, 662, 144}, {620, 161, 828, 180}, {744, 194, 993, 216}, {992, 258, 1324, 288}}},
    {"edit 1", {{670, 73, 695, 88}, {838, 91, 869, 110}, {1005, 110, 1043, 132}, {1340, 146, 1390, 176}}},
    {"edit 2", {{670, 101, 695, 116}, {838, 126, 869, 145}, {1005, 152, 1043, 174}, {1340, 202, 1390, 232}}},
    {"edit 3", {{670, 129, 695, 144}, {838, 161, 869, 180}, {1005, 194, 1043, 216}, {1340, 258, 1390, 288}}},
    {"edit 4", {{325, 258, 342, 270}, {406, 323, 428, 338}, {488, 387, 513, 405}, {650, 516, 684, 540}}},
    {"edit 5", {{640, 258, 655, 270}, {800, 323, 819, 338}, {960, 387, 983, 405}, {1280, 516, 1310, 540}}},
    {"mode 1", {{145, 255, 165, 275}, {181, 319, 206, 344}, {218, 383, 248, 413}, {290, 510, 330, 550}}},
    {"mode 2", {{442, 255, 461, 275}, {553, 319, 576, 344}, {663, 383, 692, 413}, {884, 510, 922, 550}}},
    {"mode 3", {{145, 280, 165, 305}, {181, 350, 206, 381}, {218, 420, 248, 458}, {290, 560, 330, 610}}},
    {"mode 4", {{442, 280, 461, 305}, {553, 350, 576, 381}, {663, 420, 692, 458}, {884, 560, 922, 610}}},
    {"brightness up", {{344, 255, 359, 265}, {430, 319, 449, 331}, {516, 383, 539, 398}, {688, 510, 718, 530}}},
    {"brightness down", {{344, 265, 359, 275}, {430, 331, 449, 344}, {516, 398, 539, 413}, {688, 530, 718, 550}}},
    {"speed up", {{657, 255, 672, 265}, {821, 319, 840, 331}, {986, 383, 1008, 398}, {1314, 510, 1344, 530}}},
    {"speed down", {{657, 265, 672, 275}, {821, 331, 840, 344}, {986, 398, 1008, 413}, {1314, 530, 1344, 550}}},
    {"swatch 1", {{108, 62, 141, 92}, {135, 78, 176, 115}, {162, 93, 212, 138}, {216, 124, 282, 184}}},
    {"swatch 8", {{332, 62, 365, 92}, {415, 78, 456, 115}, {498, 93, 548, 138}, {664, 124, 730, 184}}},
    {"swatch 9", {{108, 95, 141, 125}, {135, 119, 176, 156}, {162, 143, 212, 188}, {216, 190, 282, 250}}},
    {"swatch 26", {{140, 158, 173, 191}, {175, 198, 216, 239}, {210, 237, 260, 287}, {280, 316, 346, 382}}},
};
const Row kMacroPage[] = {
    {"macro list", {{98, 44, 307, 288}, {123, 55, 384, 360}, {147, 66, 461, 432}, {196, 88, 614, 576}}},
    {"event list", {{318, 44, 527, 288}, {398, 55, 659, 360}, {477, 66, 791, 432}, {636, 88, 1054, 576}}},
    {"new macro", {{97, 302, 123, 327}, {121, 378, 154, 409}, {146, 453, 185, 491}, {194, 604, 246, 654}}},
    {"delete macro", {{124, 302, 150, 327}, {155, 378, 188, 409}, {186, 453, 225, 491}, {248, 604, 300, 654}}},
    {"insert event", {{317, 302, 343, 327}, {396, 378, 429, 409}, {476, 453, 515, 491}, {634, 604, 686, 654}}},
    {"delete event", {{344, 302, 370, 327}, {430, 378, 463, 409}, {516, 453, 555, 491}, {688, 604, 740, 654}}},
    {"modify event", {{371, 302, 397, 327}, {464, 378, 496, 409}, {557, 453, 596, 491}, {742, 604, 794, 654}}},
    {"record", {{563, 71, 688, 98}, {704, 89, 860, 123}, {845, 107, 1032, 147}, {1126, 142, 1376, 196}}},
    {"pause switch", {{563, 111, 576, 124}, {704, 139, 720, 155}, {845, 167, 864, 186}, {1126, 222, 1152, 248}}},
    {"loop edit", {{645, 128, 686, 145}, {806, 160, 858, 181}, {968, 192, 1029, 218}, {1290, 256, 1372, 290}}},
    {"insert key choice", {{560, 160, 580, 185}, {700, 200, 725, 231}, {840, 240, 870, 278}, {1120, 320, 1160, 370}}},
    {"insert pause choice", {{560, 191, 580, 207}, {700, 239, 725, 259}, {840, 287, 870, 311}, {1120, 382, 1160, 414}}},
    {"value edit", {{585, 235, 667, 256}, {731, 294, 834, 320}, {878, 353, 1001, 384}, {1170, 470, 1334, 512}}},
    {"OK", {{672, 233, 724, 259}, {840, 291, 905, 324}, {1008, 350, 1086, 389}, {1344, 466, 1448, 518}}},
};
// The secondary windows: the window's own size first (at 0, 0), then its controls.
const Row kComboDialog[] = {
    {"window", {{0, 0, 349, 185}, {0, 0, 436, 231}, {0, 0, 524, 278}, {0, 0, 698, 370}}},
    {"close", {{318, 0, 348, 29}, {398, 0, 435, 36}, {477, 0, 522, 44}, {636, 0, 696, 58}}},
    {"OK", {{260, 152, 326, 184}, {325, 190, 408, 230}, {390, 228, 489, 276}, {520, 304, 652, 368}}},
    {"modifier 1", {{42, 54, 92, 68}, {53, 68, 115, 85}, {63, 81, 138, 102}, {84, 108, 184, 136}}},
    {"modifier 2", {{42, 79, 92, 93}, {53, 99, 115, 116}, {63, 119, 138, 140}, {84, 158, 184, 186}}},
    {"modifier 3", {{42, 104, 99, 118}, {53, 130, 124, 148}, {63, 156, 149, 177}, {84, 208, 198, 236}}},
    {"modifier 4", {{42, 129, 92, 143}, {53, 161, 115, 179}, {63, 194, 138, 215}, {84, 258, 184, 286}}},
};
const Row kMacroManager[] = {
    {"window", {{0, 0, 241, 256}, {0, 0, 301, 320}, {0, 0, 362, 384}, {0, 0, 482, 512}}},
    {"list", {{5, 30, 234, 219}, {6, 38, 293, 274}, {8, 45, 351, 329}, {10, 60, 468, 438}}},
    {"OK", {{163, 224, 229, 256}, {204, 280, 286, 320}, {245, 336, 344, 384}, {326, 448, 458, 512}}},
    {"close", {{211, 0, 241, 27}, {264, 0, 301, 34}, {317, 0, 362, 41}, {422, 0, 482, 54}}},
};
const Row kInformationDialog[] = {  // the two-button form
    {"window", {{0, 0, 330, 160}, {0, 0, 413, 200}, {0, 0, 495, 240}, {0, 0, 660, 320}}},
    {"close", {{300, 0, 329, 29}, {375, 0, 411, 36}, {450, 0, 494, 44}, {600, 0, 658, 58}}},
    {"OK", {{178, 127, 244, 159}, {223, 159, 305, 199}, {267, 191, 366, 239}, {356, 254, 488, 318}}},
    {"cancel", {{245, 127, 311, 159}, {306, 159, 389, 199}, {368, 191, 467, 239}, {490, 254, 622, 318}}},
};
const Row kProgressWindow[] = {  // sized to its background picture, 330 x 72
    {"window", {{0, 0, 330, 72}, {0, 0, 413, 90}, {0, 0, 495, 108}, {0, 0, 660, 144}}},
    {"bar", {{35, 47, 295, 56}, {44, 59, 369, 70}, {53, 71, 443, 84}, {70, 94, 590, 112}}},
};

POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

const RECT& At(const Row* rows, size_t count, const char* name, int column) {
  for (size_t i = 0; i < count; ++i) {
    if (std::strcmp(rows[i].name, name) == 0) return rows[i].at[column];
  }
  ADD_FAILURE() << "no row " << name;
  static const RECT none{};
  return none;
}
template <size_t N>
const RECT& At(const Row (&rows)[N], const char* name, int column) {
  return At(rows, N, name, column);
}

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// The rectangles of the direct children of `parent`, in its client area.
std::vector<RECT> ChildRects(HWND parent) {
  std::vector<RECT> rects;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    rects.push_back(r);
  }
  return rects;
}

// Each row's rectangle at this DPI is the rectangle of a child of `parent`.
void ExpectChildrenAt(HWND parent, const Row* rows, size_t count, int column, const char* where) {
  ASSERT_NE(parent, nullptr) << where;
  const std::vector<RECT> children = ChildRects(parent);
  std::string all;
  for (const RECT& r : children) all.append(" ").append(Text(r));
  for (size_t i = 0; i < count; ++i) {
    const RECT& want = rows[i].at[column];
    const bool found = std::any_of(children.begin(), children.end(), [&](const RECT& r) {
      return EqualRect(&r, &want) != 0;
    });
    EXPECT_TRUE(found) << where << ": no " << rows[i].name << " at " << Text(want)
                       << "; the children are at" << all;
  }
}
template <size_t N>
void ExpectChildrenAt(HWND parent, const Row (&rows)[N], int column, const char* where) {
  ExpectChildrenAt(parent, rows, N, column, where);
}

// A top-level window's size is its first row (at 0, 0); its controls are the others.
template <size_t N>
void ExpectWindowAt(HWND window, const Row (&rows)[N], int column, const char* where) {
  ASSERT_NE(window, nullptr) << where;
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, rows[0].at[column].right) << where << " width";
  EXPECT_EQ(r.bottom - r.top, rows[0].at[column].bottom) << where << " height";
  ExpectChildrenAt(window, rows + 1, N - 1, column, where);
}

// Macro k (1-based) is named "Macro " and the k-th letter, and types that letter once.
void StoreMacros(int count) {
  class NoUsage final : public MacroUsage {
   public:
    bool IsMacroInUse(uint32_t) const override { return false; }
  } usage;
  class NoPrompts final : public Prompts {
   public:
    void ShowMessage(OwnerWindow, std::u16string_view, std::u16string_view) override {}
    bool ShowInformation(OwnerWindow, std::u16string_view, bool) override { return false; }
  } prompts;
  RegistrySettingsStore settings;
  CMacroStore store(settings, usage, prompts);
  for (int k = 1; k <= count; ++k) {
    MacroRecord record;
    record.id = kFirstMacroId + static_cast<uint32_t>(k) - 1;
    record.name = u"Macro " + std::u16string(1, static_cast<char16_t>(u'A' + k - 1));
    const uint32_t key = static_cast<uint32_t>('A' + (k - 1) % 26);
    record.events = {MakeMacroEvent(MacroEventKind::KeyDown, key),
                     MakeMacroEvent(MacroEventKind::KeyUp, key)};
    record.size = kMacroHeaderSize + 4 * static_cast<uint32_t>(record.events.size());
    record.heldLength = record.size;
    ASSERT_TRUE(store.SaveMacro(record)) << k;
  }
}

// The program, started once for the whole run and ended when the run ends.
class Program {
 public:
  static Program& Get() {
    static Program* program = [] {
      auto* p = new Program;
      struct Ender : ::testing::Environment {
        explicit Ender(Program* p) : p_(p) {}
        void TearDown() override { p_->End(); }
        Program* p_;
      };
      ::testing::AddGlobalTestEnvironment(new Ender(p));
      return p;
    }();
    return *program;
  }

  // Starts the program with 21 stored macros when it does not run, and shows its window.
  void Open() {
    if (main_ && app_.Running() && IsWindowVisible(main_)) return;
    End();
    ASSERT_NO_FATAL_FAILURE(ResetMouseAndRegistry(host_));
    DeleteProfileFolder(DistVirtualDir());
    ASSERT_NO_FATAL_FAILURE(StoreMacros(21));
    ASSERT_TRUE(app_.Start(Dist(L"T7Mouse.exe")));
    bool inTray = false;
    main_ = WaitForTrayStart(app_, &inTray);
    ASSERT_TRUE(inTray) << "the configurator did not end its start-up in the tray";
    ASSERT_TRUE(RestoreFromTray(main_));
    uiThread_ = GetWindowThreadProcessId(main_, nullptr);
    HWND speedBar = FindControl(main_, 512);
    HWND redEdit = FindControl(main_, 772);
    ASSERT_NE(speedBar, nullptr);
    ASSERT_NE(redEdit, nullptr);
    performance_ = GetParent(speedBar);
    lighting_ = GetParent(redEdit);
    for (HWND w = FindWindowExW(main_, nullptr, L"#32770", nullptr); w;
         w = FindWindowExW(main_, w, L"#32770", nullptr)) {
      if (w == performance_ || w == lighting_) continue;
      (IsWindowVisible(w) ? mouse_ : macro_) = w;  // the mouse page is the one shown first
    }
    ASSERT_NE(mouse_, nullptr);
    ASSERT_NE(macro_, nullptr);
  }

  void End() {
    app_.Terminate();
    KillProcesses(L"T7Mouse.exe");
    main_ = nullptr;
  }

  HWND main_ = nullptr, mouse_ = nullptr, performance_ = nullptr, lighting_ = nullptr,
       macro_ = nullptr;
  DWORD uiThread_ = 0;
  Process host_;
  Process app_;
};

void SendMouse(DWORD flags, POINT screen = {}) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    in.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  SendInput(1, &in, sizeof(in));
}

// The skinned menu at each DPI: rows of 26 pixels inside a frame of 1 at 96.
constexpr int kMenuRow[4] = {26, 33, 39, 52};
constexpr int kMenuFrame[4] = {1, 1, 2, 2};
constexpr int kMenuItemWidth[4] = {180, 225, 270, 360};  // the item pictures' width

// The point of a row of a popup, in the popup: 60 pixels in at 96.
POINT MenuRowPoint(int row, int column) {
  const int in60[4] = {60, 75, 90, 120};
  return {in60[column], kMenuFrame[column] + row * kMenuRow[column] + kMenuRow[column] / 2};
}

class ConfiguratorAtScale : public ::testing::Test {
 protected:
  void SetUp() override {
    column_ = Column();
    ASSERT_GE(column_, 0);
    ASSERT_NO_FATAL_FAILURE(Program::Get().Open());
    const Program& p = Program::Get();
    main_ = p.main_;
  }

  // A test that failed may leave a menu or a dialog open: the next one starts the program anew.
  void TearDown() override {
    if (HasFailure()) Program::Get().End();
  }

  Program& P() { return Program::Get(); }

  HWND Capture() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(Program::Get().uiThread_, &info) ? info.hwndCapture : nullptr;
  }

  // The real pointer to a screen point, waiting until it is there and the program has seen
  // it: a button that held the pointer lets it go, the one under it takes it. Under Wine the
  // X server's report of an earlier move can arrive late and put the pointer back, and a move
  // to where the pointer already is tells the program nothing: the pointer is moved again, by
  // way of the next pixel, while either has not happened.
  void PointerToScreen(POINT screen) {
    HWND under = WindowFromPoint(screen);
    auto arrived = [&] {
      POINT at{};
      HWND held = Capture();
      return GetCursorPos(&at) && at.x == screen.x && at.y == screen.y &&
             (held == nullptr || held == under);
    };
    const DWORD start = GetTickCount();
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen);
    while (!WaitUntil(arrived, 1000)) {
      if (GetTickCount() - start > kWait) {
        ADD_FAILURE() << "pointer at " << screen.x << "," << screen.y;
        return;
      }
      SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, {screen.x + 1, screen.y + 1});
      SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen);
    }
  }
  // A press on a button of an inactive window activates it first, and under Wine the focus
  // that the activation hands out can arrive after the press and cancel it: every press waits
  // until the window is the active one.
  // Unless told otherwise (for a click whose effect is watched while it happens), waits until
  // the program handled the click.
  void ClickScreen(HWND window, POINT screen, bool settle = true) {
    if (GetForegroundWindow() != window) {
      SetForegroundWindow(window);
      EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window; }, kWait));
    }
    PointerToScreen(screen);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    SendMouse(MOUSEEVENTF_LEFTUP);
    if (settle) {
      EXPECT_TRUE(Handled());
    }
  }
  bool Handled() { return WaitForPostedMessages(main_); }
  // Wine puts a window's pixels on the screen when the program's thread goes idle: after two
  // handled round trips the screen shows what the program drew before them.
  bool DrawnToScreen() { return Handled() && Handled(); }

  // The pointer to a bare place of the window, so that no button holds it or shows its hover
  // look: (30, 330) at 96.
  void PointerAway() {
    const POINT away[4] = {{30, 330}, {38, 413}, {45, 495}, {60, 660}};
    POINT screen = away[column_];
    ClientToScreen(main_, &screen);
    PointerToScreen(screen);
    EXPECT_TRUE(WaitUntil([&] { return Capture() == nullptr; }, kWait));
  }
  // A row of a popup of the menu, clicked until `done` (a click can reach a popup before it
  // takes the pointer; the popup stays open then).
  void ClickRow(HWND popup, int row, const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (true) {
      ClickWithPointer(popup, MenuRowPoint(row, column_));
      if (WaitUntil(done, 3000)) return;
      if (!IsWindowVisible(popup)) return;  // chosen, and `done` did not follow
      if (GetTickCount() - start > kWait) return;
    }
  }
  void ClickIn(HWND window, POINT client, bool settle = true) {
    ClientToScreen(window, &client);
    ClickScreen(window, client, settle);
  }
  // A client point of a page, clicked on the main window.
  void ClickOnPage(HWND page, POINT inPage) {
    MapWindowPoints(page, main_, &inPage, 1);
    ClickIn(main_, inPage);
  }

  // A click on a two-state button of a page, pressed again while its look stays as it was (a
  // press that the activation cancelled); the pointer is taken away before each look is read.
  // An unticked button under the pointer shows its hover look, and the screen can still show
  // it after the pointer left: a change counts once the button's look after the leaving is on
  // the screen and still differs.
  void Toggle(HWND page, RECT r) {
    MapWindowPoints(page, main_, reinterpret_cast<POINT*>(&r), 2);
    PointerAway();
    // The look before is read as drawn: a page just shown may not be on the screen yet.
    EXPECT_TRUE(DrawnToScreen());
    const Pixels before = ScreenPixels(main_, r);
    auto changed = [&] { return ScreenPixels(main_, r).data != before.data; };
    const DWORD start = GetTickCount();
    while (true) {
      ClickIn(main_, Middle(r));
      PointerAway();
      if (WaitUntil(changed, 3000) && DrawnToScreen() && changed()) return;
      ASSERT_LT(GetTickCount() - start, kWait) << "the button at " << Text(r) << " never changed";
    }
  }

  // Clicks at a client point of the window until `done`: under Wine the activation that a
  // click hands out can reach the program after the press and cancel it. Only for presses
  // that change nothing but what `done` watches (a page shown, a menu or a dialog opened).
  // Each press is given `perPressMs`, with `done` looked at every `pollMs`; `settle` as for
  // ClickIn.
  bool ClickUntil(HWND window, POINT client, const std::function<bool()>& done,
                  bool settle = true, DWORD perPressMs = 2000, DWORD pollMs = 20) {
    const DWORD start = GetTickCount();
    while (true) {
      ClickIn(window, client, settle);
      if (WaitUntil(done, perPressMs, pollMs)) return true;
      if (GetTickCount() - start > kWait) return false;
    }
  }

  // A button of a dialog that closes it, pressed again while the dialog stays.
  bool CloseWith(HWND dialog, POINT client) {
    return ClickUntil(dialog, client, [&] { return !IsWindowVisible(dialog); });
  }

  void ShowPage(const char* tab, HWND page) {
    ASSERT_TRUE(ClickUntil(main_, Middle(At(kMainWindow, tab, column_)),
                           [&] { return IsWindowVisible(page) != 0; }))
        << "the page of " << tab << " never showed";
  }

  // The menu of a function button of the mouse page, once on the screen.
  HWND OpenMenu(const char* button) {
    ShowPage("tab 1", P().mouse_);
    POINT at = Middle(At(kMousePage, button, column_));
    MapWindowPoints(P().mouse_, main_, &at, 1);
    if (!ClickUntil(main_, at, [&] { return FindTopLevel(L"Corvel menu", true, P().app_.Id()) != nullptr; }))
      return nullptr;
    return WaitPopup(L"Corvel menu");
  }

  // Apply at its place, pressed again while no upload starts (a press that the activation
  // cancelled; an upload made twice writes the same); the progress window, which every upload
  // the user starts shows, is read while it shows; then waits until the whole upload reached
  // the mouse and the window is gone. The window is looked for every millisecond and nothing
  // slow comes between (the mouse's log is a process of its own each time): a short upload's
  // window is not missed.
  void Apply() {
    ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
    HWND progress = nullptr;
    ClickUntil(
        main_, Middle(At(kMainWindow, "apply", column_)),
        [&] { return (progress = FindTopLevel(kProgressTitle, true, P().app_.Id())) != nullptr; },
        false, 3000, 1);
    ASSERT_NE(progress, nullptr) << "no progress window: Apply started nothing";
    if (!progressSeen_) {
      progressSeen_ = true;
      ExpectWindowAt(progress, kProgressWindow, column_, "progress window");
    }
    ASSERT_TRUE(WaitUntil(RateCommandSeen, kWait)) << "Apply sent nothing";
    ASSERT_TRUE(WaitForWindowGone(kProgressTitle, kWait));
  }

  // A popup of the skinned menu once it is on the screen with its frame painted.
  HWND WaitPopup(const wchar_t* title) { return WaitForMenuPopup(title, P().app_.Id()); }


  int column_ = -1;
  HWND main_ = nullptr;
  static bool progressSeen_;
};
bool ConfiguratorAtScale::progressSeen_ = false;

TEST_F(ConfiguratorAtScale, TheWindowIsItsPictureScaled) {
  const SIZE client[4] = {{822, 544}, {1028, 680}, {1233, 816}, {1644, 1088}};
  RECT r{};
  GetClientRect(main_, &r);
  EXPECT_EQ(r.right, client[column_].cx);
  EXPECT_EQ(r.bottom, client[column_].cy);
  GetWindowRect(main_, &r);
  EXPECT_EQ(r.right - r.left, client[column_].cx) << "the window has no frame";
  EXPECT_EQ(r.bottom - r.top, client[column_].cy);
}

TEST_F(ConfiguratorAtScale, EveryControlSitsAtItsScaledRectangle) {
  ExpectChildrenAt(main_, kMainWindow, column_, "main window");
  ExpectChildrenAt(P().mouse_, kMousePage, column_, "mouse page");
  ExpectChildrenAt(P().performance_, kPerformancePage, column_, "performance page");
  ExpectChildrenAt(P().lighting_, kLightingPage, column_, "lighting page");
  ExpectChildrenAt(P().macro_, kMacroPage, column_, "macro page");
}

// A picture's 32-bit pixels (0x00RRGGBB).
Pixels ReadPng(const std::wstring& path) {
  Pixels p;
  win::Picture picture = win::LoadPicture(path);
  if (!picture) return p;
  p.width = static_cast<int>(picture->GetWidth());
  p.height = static_cast<int>(picture->GetHeight());
  p.data.resize(static_cast<size_t>(p.width) * p.height);
  Gdiplus::Rect all(0, 0, p.width, p.height);
  Gdiplus::BitmapData data{};
  data.Width = static_cast<UINT>(p.width);
  data.Height = static_cast<UINT>(p.height);
  data.Stride = p.width * 4;
  data.PixelFormat = PixelFormat32bppARGB;
  data.Scan0 = p.data.data();
  picture->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                    PixelFormat32bppARGB, &data);
  picture->UnlockBits(&data);
  return p;
}

// The picture resampled to width x height by averaging the source area under each target
// pixel (a box filter, weighted by how much of each source pixel it covers).
Pixels AreaAverage(const Pixels& from, int width, int height) {
  Pixels to{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  const double sx = double(from.width) / width, sy = double(from.height) / height;
  for (int y = 0; y < height; ++y) {
    const double y0 = y * sy, y1 = (y + 1) * sy;
    for (int x = 0; x < width; ++x) {
      const double x0 = x * sx, x1 = (x + 1) * sx;
      double sum[3] = {0, 0, 0}, weight = 0;
      for (int v = int(y0); v < std::min(from.height, int(std::ceil(y1))); ++v) {
        const double wy = std::min(y1, v + 1.0) - std::max(y0, double(v));
        for (int u = int(x0); u < std::min(from.width, int(std::ceil(x1))); ++u) {
          const double w = wy * (std::min(x1, u + 1.0) - std::max(x0, double(u)));
          const uint32_t c = from.At(u, v);
          sum[0] += w * ((c >> 16) & 0xFF);
          sum[1] += w * ((c >> 8) & 0xFF);
          sum[2] += w * (c & 0xFF);
          weight += w;
        }
      }
      auto channel = [&](int i) { return static_cast<uint32_t>(sum[i] / weight + 0.5); };
      to.data[static_cast<size_t>(y) * width + x] = channel(0) << 16 | channel(1) << 8 | channel(2);
    }
  }
  return to;
}

std::wstring SourcePath(const char* relative) {
  const std::u16string path = fit::SourceFile(relative);
  return std::wstring(path.begin(), path.end());
}

// Where nothing is drawn on the main window's background while the mouse page shows: the
// band right of the tabs, the place right of the profile buttons and the one under them.
// Each taken 2 pixels in from its scaled edges.
const Row kBareBackground[] = {
    {"band right of the tabs", {{242, 6, 738, 50}, {302, 7, 923, 63}, {362, 8, 1108, 76}, {482, 10, 1478, 102}}},
    {"right of the profile buttons", {{682, 442, 813, 498}, {852, 552, 1017, 623}, {1022, 662, 1221, 748}, {1362, 882, 1628, 998}}},
    {"under the profile buttons", {{162, 472, 358, 498}, {202, 590, 448, 623}, {242, 707, 538, 748}, {322, 942, 718, 998}}},
};

// The window's pixels over its bare places are the generator's picture `name` for the scale.
// At 96 the bitmap itself; at 192 the 200 % picture pixel for pixel; at 120 and 144 that
// picture brought down to the window's size by the test's own area average, which a good
// resampling filter stays close to but not equal to (the program's filter is bicubic): the
// largest channel difference within 2 on 85 % of the pixels, within 32 on 95 %, and 4 on
// average. Measured under Wine over these places: GDI+'s high-quality bicubic of the 200 %
// picture is within 2 on at least 93 % of the pixels, beyond 32 on at most 3 %, 2.4 off on
// average; the 96-DPI bitmap stretched instead is within 2 on at most 76 %; the 96-DPI
// picture unscaled is 15 to 27 off on average.
void ExpectShowsPicture(HWND window, const char* name, SIZE scaled, const Row* bare, size_t count,
                        int column) {
  const std::string file = column == 0 ? std::string("skins/bitmaps/") + name + ".bmp"
                                       : std::string("skins/bitmaps200/") + name + ".png";
  Pixels reference = ReadPng(SourcePath(file.c_str()));
  ASSERT_GT(reference.width, 0) << file;
  if (column == 1 || column == 2) reference = AreaAverage(reference, scaled.cx, scaled.cy);
  ASSERT_EQ(scaled.cx, reference.width) << file;
  ASSERT_EQ(scaled.cy, reference.height) << file;
  const bool exact = column == 0 || column == 3;
  for (size_t i = 0; i < count; ++i) {
    const RECT& r = bare[i].at[column];
    std::string report;
    const bool same = WaitUntil([&] {
      Pixels shown = ScreenPixels(window, r);
      int off = 0, within2 = 0, worst = 0;
      double total = 0;
      for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
          const uint32_t a = shown.At(x, y), b = reference.At(r.left + x, r.top + y);
          int d = 0;
          for (int s = 0; s < 24; s += 8)
            d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
          worst = std::max(worst, d);
          total += d;
          off += exact ? d != 0 : d > 32;
          within2 += d <= 2;
        }
      }
      const int n = shown.width * shown.height;
      report = std::to_string(off) + " of " + std::to_string(n) + " pixels off, " +
               std::to_string(within2) + " within 2, mean " + std::to_string(total / n) +
               ", worst " + std::to_string(worst);
      return exact ? off == 0 : off * 20 <= n && within2 * 100 >= 85 * n && total <= 4.0 * n;
    }, 5000);
    EXPECT_TRUE(same) << name << ", " << bare[i].name << " at " << Text(r) << ": " << report;
  }
}
template <size_t N>
void ExpectShowsPicture(HWND window, const char* name, const Row& size, const Row (&bare)[N],
                        int column) {
  ExpectShowsPicture(window, name, SIZE{size.at[column].right, size.at[column].bottom}, bare, N,
                     column);
}

// Bare places (nothing drawn on the picture there) of the secondary windows, each taken 2
// pixels in from its scaled edges.
const Row kComboDialogBare[] = {
    {"title band right of the heading", {{152, 6, 308, 24}, {190, 7, 386, 31}, {227, 8, 463, 37}, {302, 10, 618, 50}}},
};
const Row kInformationDialogBare[] = {
    {"title band", {{112, 6, 288, 24}, {140, 7, 361, 31}, {167, 8, 433, 37}, {222, 10, 578, 50}}},
    {"left of the buttons", {{12, 132, 168, 153}, {15, 165, 211, 192}, {17, 197, 253, 231}, {22, 262, 338, 308}}},
};
const Row kMacroManagerBare[] = {
    {"title band", {{112, 6, 203, 24}, {140, 7, 254, 31}, {167, 8, 306, 37}, {222, 10, 408, 50}}},
    {"left of OK", {{10, 228, 153, 250}, {12, 285, 192, 313}, {14, 341, 231, 376}, {18, 454, 308, 502}}},
};

TEST_F(ConfiguratorAtScale, TheBackgroundIsTheGeneratorsPictureForTheScale) {
  const Row size = {"window", {{0, 0, 822, 544}, {0, 0, 1028, 680}, {0, 0, 1233, 816}, {0, 0, 1644, 1088}}};
  ASSERT_NO_FATAL_FAILURE(ShowPage("tab 1", P().mouse_));
  PointerToScreen({0, 0});  // no button shows its hover look
  ExpectShowsPicture(main_, "main_normal", size, kBareBackground, column_);
  Screenshot(main_, L"configurator_at_" + std::to_wstring(kDpis[column_]));
}

// The menus of the fourth control (the left button's own menu would refuse every choice:
// the profile keeps a left click).
TEST_F(ConfiguratorAtScale, AFunctionButtonOpensTheMenuWhoseRowsLeadToTheKeyCombinationDialog) {
  HWND menu = OpenMenu("function button 4");
  ASSERT_NE(menu, nullptr) << "no menu after a click on the function button";
  // Key combination, macros, advanced, basic, mouse, capture, media, Windows keys.
  RECT r{};
  GetWindowRect(menu, &r);
  EXPECT_EQ(r.bottom - r.top, 8 * kMenuRow[column_] + 2 * kMenuFrame[column_]);
  EXPECT_GE(r.right - r.left, kMenuItemWidth[column_] + 2 * kMenuFrame[column_]);
  ClickRow(menu, 0, [&] { return FindTopLevel(kComboTitle, true, P().app_.Id()) != nullptr; });
  HWND combo = WaitForWindow(kComboTitle, kWait, true, P().app_.Id());
  ASSERT_NE(combo, nullptr) << "the key-combination row did not open its dialog";
  EXPECT_TRUE(WaitForWindowGone(L"Corvel menu", kWait));
  ExpectWindowAt(combo, kComboDialog, column_, "key-combination dialog");
  PointerToScreen({0, 0});
  ExpectShowsPicture(combo, "combo_dialog_normal", kComboDialog[0], kComboDialogBare, column_);
  CloseWith(combo, Middle(At(kComboDialog, "close", column_)));
  EXPECT_TRUE(WaitForWindowGone(kComboTitle, kWait)) << "its close button did not close it";
}

TEST_F(ConfiguratorAtScale, TheMacroGroupsLastRowOpensTheMacroManager) {
  HWND menu = OpenMenu("function button 4");
  ASSERT_NE(menu, nullptr) << "no menu after a click on the function button";
  // The menu may open under the pointer, whose row can open its own group: the pointer rests
  // on the first row (a function without a group) until no group is open.
  auto submenuShown = [&] { return FindTopLevel(L"Corvel submenu", true, P().app_.Id()) != nullptr; };
  MovePointer(menu, MenuRowPoint(0, column_));
  ASSERT_TRUE(WaitUntil([&] { return !submenuShown(); }, kWait));
  ClickRow(menu, 1, submenuShown);
  HWND submenu = WaitPopup(L"Corvel submenu");
  ASSERT_NE(submenu, nullptr) << "the macro group did not open";
  RECT r{};
  GetWindowRect(submenu, &r);
  // Twenty macros and the row that leads to the others.
  EXPECT_EQ(r.bottom - r.top, 21 * kMenuRow[column_] + 2 * kMenuFrame[column_]);
  ClickRow(submenu, 20, [&] { return FindTopLevel(kManagerTitle, true, P().app_.Id()) != nullptr; });
  HWND manager = WaitForWindow(kManagerTitle, kWait, true, P().app_.Id());
  ASSERT_NE(manager, nullptr) << "the last row did not open the macro manager";
  ExpectWindowAt(manager, kMacroManager, column_, "macro manager");
  PointerToScreen({0, 0});
  ExpectShowsPicture(manager, "macro_manager_normal", kMacroManager[0], kMacroManagerBare, column_);
  CloseWith(manager, Middle(At(kMacroManager, "close", column_)));
  EXPECT_TRUE(WaitForWindowGone(kManagerTitle, kWait)) << "its close button did not close it";
}

TEST_F(ConfiguratorAtScale, DpiButtonsAndApplyAtTheirScaledPlacesSetTheMousesLevels) {
  ASSERT_NO_FATAL_FAILURE(ShowPage("tab 2", P().performance_));
  // From 500, 1000 and 2000 ticked: untick 1000, tick 3000.
  for (const char* button : {"DPI button 3", "DPI button 8"})
    ASSERT_NO_FATAL_FAILURE(Toggle(P().performance_, At(kPerformancePage, button, column_)));
  ASSERT_NO_FATAL_FAILURE(Apply());
  EXPECT_EQ("02082680808080800208268080808080", MouseState()["dpi"].get<std::string>());
}

TEST_F(ConfiguratorAtScale, ASwatchAtItsScaledPlaceSetsTheMousesColour) {
  ASSERT_NO_FATAL_FAILURE(ShowPage("tab 3", P().lighting_));
  ClickOnPage(P().lighting_, Middle(At(kLightingPage, "swatch 26", column_)));
  ASSERT_NO_FATAL_FAILURE(Apply());
  EXPECT_EQ((std::vector<int>{0x01, 0x54, 0xB9}), MouseState()["colour"].get<std::vector<int>>());
}

TEST_F(ConfiguratorAtScale, ResetAsksInTheInformationDialogAndItsCancelSendsNothing) {
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  ClickUntil(main_, Middle(At(kMainWindow, "reset", column_)),
             [&] { return FindTopLevel(kInfoTitle, true, P().app_.Id()) != nullptr; });
  HWND info = WaitForWindow(kInfoTitle, kWait, true, P().app_.Id());
  ASSERT_NE(info, nullptr) << "Reset did not ask";
  ExpectWindowAt(info, kInformationDialog, column_, "information dialog");
  PointerToScreen({0, 0});
  ExpectShowsPicture(info, "info_two_normal", kInformationDialog[0], kInformationDialogBare, column_);
  CloseWith(info, Middle(At(kInformationDialog, "cancel", column_)));
  EXPECT_TRUE(WaitForWindowGone(kInfoTitle, kWait)) << "Cancel did not close it";
  EXPECT_FALSE(RateCommandSeen());
}

// Every text that a window draws in a rectangle fits the rectangle at the display's DPI in
// the font made for it, in both shipped languages.
class LanguageFitAtScale : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    column_ = Column();
    ASSERT_GE(column_, 0);
    ClearLanguageTexts();
    LoadLanguage(fit::SourceFile(GetParam()));
  }
  void TearDown() override { ClearLanguageTexts(); }
  int column_ = -1;
};

// A measure of 96-DPI pixels (none negative here) at the display's DPI by the rule: the
// nearest pixel, halves up.
int Scaled(int pixels96, int column) { return (pixels96 * kDpis[column] + 48) / 96; }

TEST_P(LanguageFitAtScale, EveryDrawnTextFitsItsScaledRectangle) {
  const int fontHeight[4] = {14, 18, 21, 28};  // 14 pixels at 96
  fit::Measure measure(fontHeight[column_]);
  ASSERT_GE(measure.Line(L"\u5b8f", fit::Face::Light14).cx, fontHeight[column_] * 11 / 14)
      << "no CJK font linked in the prefix";
  fit::ExpectEveryTextFits(measure, [&](int pixels96) { return Scaled(pixels96, column_); });
  fit::ExpectProfileNamesInside(measure, [&](int pixels96) { return Scaled(pixels96, column_); });
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFitAtScale,
                         ::testing::Values("lang/language.xml", "lang/zh-CN/language.xml"),
                         [](const auto& info) {
                           return std::string(info.index == 0 ? "English" : "SimplifiedChinese");
                         });

}  // namespace
}  // namespace t7
