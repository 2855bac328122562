// The names a screen reader finds on the configurator's skinned controls, in English and in
// Simplified Chinese, with the virtual mouse under Wine: every control that shows a text or
// stands for a choice is named by that text in the language of the language file, and the
// names follow the assigned functions, the colour and the sliders' values. Each name is read
// through the platform's accessibility (AccessibleObjectFromWindow), and through WM_GETTEXT
// where that gives no answer.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "tests/harness/configurator_session.h"

namespace t7 {
namespace {

using namespace t7::harness;
using namespace t7::e2e;

constexpr UINT WM_MENU_CHOICE = 0x501;
constexpr wchar_t kComboTitle[] = L"ZelvoT7ComboDlg";
constexpr wchar_t kManagerTitle[] = L"Zelvo T7 Macro";

constexpr POINT kTabs[4] = {{62, 71}, {111, 71}, {161, 71}, {209, 71}};

// A name in both languages.
struct Name {
  const wchar_t* english;
  const wchar_t* chinese;
};

// A control by a point of it in the client area of its window (the main window for the
// controls of the pages).
struct Control {
  const char* what;
  POINT at;
  Name name;
};

const Control kMainWindow[] = {
    {"minimise button", {774, 16}, {L"Minimise", L"最小化"}},
    {"close button", {806, 16}, {L"Close", L"关闭"}},
    {"page tab 1", kTabs[0], {L"Buttons", L"按键"}},
    {"page tab 2", kTabs[1], {L"Performance", L"性能"}},
    {"page tab 3", kTabs[2], {L"Lighting", L"灯光"}},
    {"page tab 4", kTabs[3], {L"Macros", L"宏"}},
    {"profile button 1", {151, 452}, {L"Profile 1", L"配置 1"}},
    {"profile button 2", {259, 452}, {L"Profile 2", L"配置 2"}},
    {"profile button 3", {370, 453}, {L"Profile 3", L"配置 3"}},
    {"profile button 4", {482, 452}, {L"Profile 4", L"配置 4"}},
    {"profile button 5", {595, 452}, {L"Profile 5", L"配置 5"}},
    {"tie toggle", {381, 489}, {L"Tie to a program", L"关联程序"}},
    {"Reset", kResetButton, {L"Reset", L"重置"}},
    {"Apply", kApplyButton, {L"Apply", L"应用"}},
};

// The mouse page (at y 96) with the default profile's functions.
const Control kMousePage[] = {
    {"function button 0", {197, 165}, {L"Left click", L"左键单击"}},
    {"function button 1", {197, 195}, {L"Right click", L"右键单击"}},
    {"function button 2", {197, 224}, {L"Middle click", L"中键单击"}},
    {"function button 3", {197, 265}, {L"Forward", L"前进"}},
    {"function button 4", {197, 294}, {L"Back", L"后退"}},
    {"function button 5", {197, 339}, {L"Scroll up", L"滚轮向上"}},
    {"function button 6", {197, 369}, {L"Scroll down", L"滚轮向下"}},
};
constexpr POINT kFunctionButton2 = {197, 224};
const Control kCopyAssigned = {"function button 2 given Copy", kFunctionButton2, {L"Copy", L"复制"}};

// The performance page (at y 96) with the default profile: pointer speed 10.
const Control kPerformancePage[] = {
    {"DPI button 1", {156, 227}, {L"250 DPI", L"250 DPI"}},
    {"DPI button 2", {229, 227}, {L"500 DPI", L"500 DPI"}},
    {"DPI button 3", {300, 227}, {L"1000 DPI", L"1000 DPI"}},
    {"DPI button 4", {374, 227}, {L"1250 DPI", L"1250 DPI"}},
    {"DPI button 5", {451, 227}, {L"1500 DPI", L"1500 DPI"}},
    {"DPI button 6", {525, 227}, {L"2000 DPI", L"2000 DPI"}},
    {"DPI button 7", {600, 227}, {L"2500 DPI", L"2500 DPI"}},
    {"DPI button 8", {675, 227}, {L"3000 DPI", L"3000 DPI"}},
    {"rate button 1", {464, 358}, {L"125 Hz", L"125 Hz"}},
    {"rate button 2", {535, 358}, {L"500 Hz", L"500 Hz"}},
    {"rate button 3", {604, 358}, {L"1000 Hz", L"1000 Hz"}},
    {"precision button", {142, 374}, {L"Enhance pointer precision", L"提高指针精确度"}},
    {"speed slider", {148, 353}, {L"Pointer speed 10", L"指针移动速度 10"}},
};
constexpr POINT kSpeedSliderLeftEnd = {146, 353};
const Control kSlowest = {"speed slider at its left end", kSpeedSliderLeftEnd,
                          {L"Pointer speed 1", L"指针移动速度 1"}};

// The lighting page (at y 96) with the default profile: custom colour red in use.
const Control kLightingPage[] = {
    {"swatch 0", {124, 173}, {L"Red 250, Green 5, Blue 126", L"红 250, 绿 5, 蓝 126"}},
    {"swatch 1", {156, 173}, {L"Red 250, Green 18, Blue 0", L"红 250, 绿 18, 蓝 0"}},
    {"swatch 2", {188, 173}, {L"Red 248, Green 121, Blue 1", L"红 248, 绿 121, 蓝 1"}},
    {"swatch 3", {220, 173}, {L"Red 249, Green 237, Blue 0", L"红 249, 绿 237, 蓝 0"}},
    {"swatch 4", {252, 173}, {L"Red 193, Green 240, Blue 9", L"红 193, 绿 240, 蓝 9"}},
    {"swatch 5", {284, 173}, {L"Red 39, Green 249, Blue 0", L"红 39, 绿 249, 蓝 0"}},
    {"swatch 6", {316, 173}, {L"Red 24, Green 164, Blue 42", L"红 24, 绿 164, 蓝 42"}},
    {"swatch 7", {348, 173}, {L"Red 19, Green 231, Blue 147", L"红 19, 绿 231, 蓝 147"}},
    {"swatch 8", {124, 206}, {L"Red 13, Green 233, Blue 223", L"红 13, 绿 233, 蓝 223"}},
    {"swatch 9", {156, 206}, {L"Red 1, Green 193, Blue 250", L"红 1, 绿 193, 蓝 250"}},
    {"swatch 10", {188, 206}, {L"Red 5, Green 142, Blue 250", L"红 5, 绿 142, 蓝 250"}},
    {"swatch 11", {220, 206}, {L"Red 0, Green 111, Blue 249", L"红 0, 绿 111, 蓝 249"}},
    {"swatch 12", {252, 206}, {L"Red 36, Green 0, Blue 248", L"红 36, 绿 0, 蓝 248"}},
    {"swatch 13", {284, 206}, {L"Red 90, Green 24, Blue 227", L"红 90, 绿 24, 蓝 227"}},
    {"swatch 14", {316, 206}, {L"Red 127, Green 27, Blue 226", L"红 127, 绿 27, 蓝 226"}},
    {"swatch 15", {348, 206}, {L"Red 193, Green 24, Blue 226", L"红 193, 绿 24, 蓝 226"}},
    {"swatch 16", {124, 238}, {L"Red 230, Green 250, Blue 84", L"红 230, 绿 250, 蓝 84"}},
    {"swatch 17", {156, 238}, {L"Red 0, Green 185, Blue 48", L"红 0, 绿 185, 蓝 48"}},
    {"swatch 18", {188, 238}, {L"Red 250, Green 99, Blue 125", L"红 250, 绿 99, 蓝 125"}},
    {"swatch 19", {220, 238}, {L"Red 196, Green 59, Blue 35", L"红 196, 绿 59, 蓝 35"}},
    {"swatch 20", {252, 238}, {L"Red 222, Green 3, Blue 22", L"红 222, 绿 3, 蓝 22"}},
    {"swatch 21", {284, 238}, {L"Red 23, Green 122, Blue 173", L"红 23, 绿 122, 蓝 173"}},
    {"swatch 22", {316, 238}, {L"Red 0, Green 185, Blue 18", L"红 0, 绿 185, 蓝 18"}},
    {"swatch 23", {348, 238}, {L"Red 74, Green 90, Blue 192", L"红 74, 绿 90, 蓝 192"}},
    {"swatch 24", {124, 270}, {L"Red 111, Green 78, Blue 238", L"红 111, 绿 78, 蓝 238"}},
    {"swatch 25", {156, 270}, {L"Red 1, Green 84, Blue 185", L"红 1, 绿 84, 蓝 185"}},
    {"preset colour source", {106, 137}, {L"Preset colours", L"预设颜色"}},
    {"custom colour source", {434, 137}, {L"Custom colour", L"自定义颜色"}},
    {"colour button", {458, 186}, {L"Custom colour, Red 255, Green 0, Blue 0",
                                   L"自定义颜色, 红 255, 绿 0, 蓝 0"}},
    {"red slider", {650, 176}, {L"Red 255", L"红 255"}},
    {"green slider", {650, 204}, {L"Green 0", L"绿 0"}},
    {"blue slider", {650, 232}, {L"Blue 0", L"蓝 0"}},
    {"mode 1 button", {155, 361}, {L"Always on", L"常亮"}},
    {"mode 2 button", {451, 361}, {L"Breathing", L"呼吸"}},
    {"mode 4 button", {155, 388}, {L"Colour cycle", L"颜色循环"}},
    {"mode 3 button", {451, 388}, {L"Pulse", L"脉冲"}},
    {"brightness up", {351, 356}, {L"Brighter", L"调亮"}},
    {"brightness down", {351, 366}, {L"Dimmer", L"调暗"}},
    {"speed up", {664, 356}, {L"Faster", L"加快"}},
    {"speed down", {664, 366}, {L"Slower", L"减慢"}},
};
constexpr POINT kGreenSliderRightEnd = {660, 204};
// The colour button first: it is renamed by the page, after the slider renamed itself.
const Control kGreenMixedIn[] = {
    {"colour button, yellow", {458, 186}, {L"Custom colour, Red 255, Green 255, Blue 0",
                                           L"自定义颜色, 红 255, 绿 255, 蓝 0"}},
    {"green slider at its right end", kGreenSliderRightEnd, {L"Green 255", L"绿 255"}},
};

// The macro page (at y 93) with no macros; the insert area closed.
const Control kMacroPage[] = {
    {"macro list", {200, 259}, {L"Macros", L"宏列表"}},
    {"event list", {420, 259}, {L"Events", L"事件列表"}},
    {"new-macro button", {110, 407}, {L"New macro", L"新建宏"}},
    {"delete-macro button", {137, 407}, {L"Delete macro", L"删除宏"}},
    {"insert-event button", {330, 407}, {L"Insert event", L"插入事件"}},
    {"delete-event button", {357, 407}, {L"Delete event", L"删除事件"}},
    {"modify-event button", {384, 407}, {L"Modify event", L"修改事件"}},
    {"record button", {625, 177}, {L"Record", L"开始录制"}},
    {"pause switch", {569, 210}, {L"Do not record pauses", L"不录制延时"}},
};
constexpr POINT kInsertEvent = {330, 407};
const Control kInsertChoices[] = {
    {"insert-key choice", {570, 265}, {L"Insert a key", L"插入按键"}},
    {"insert-pause choice", {570, 292}, {L"Insert a pause", L"插入延时"}},
};
constexpr POINT kInsertKeyChoice = {570, 265};
const Control kMacroPageOk = {"macro page OK", {698, 339}, {L"OK", L"确定"}};

// The dialogs, in their own client areas.
const Control kResetQuestion[] = {
    {"close box", {314, 14}, {L"Close", L"关闭"}},
    {"OK", {211, 143}, {L"OK", L"确定"}},
    {"Cancel", {278, 143}, {L"Cancel", L"取消"}},
};
const Control kComboDialog[] = {
    {"close button", {333, 14}, {L"Close", L"关闭"}},
    {"OK", {293, 168}, {L"OK", L"确定"}},
    {"Ctrl", {67, 61}, {L"Ctrl", L"Ctrl"}},
    {"Alt", {67, 86}, {L"Alt", L"Alt"}},
    {"Shift", {70, 111}, {L"Shift", L"Shift"}},
    {"Win", {67, 136}, {L"Win", L"Win"}},
};
const Control kMacroManager[] = {
    {"macro list", {120, 120}, {L"Macros", L"宏列表"}},
    {"OK", {196, 240}, {L"OK", L"确定"}},
    {"close button", {226, 13}, {L"Close", L"关闭"}},
};
constexpr POINT kManagerClose = {226, 13};

// The control under a client point of `window`, disabled or not (a hidden one is passed
// over): the name is there whatever the control's state.
HWND ControlAt(HWND window, POINT client) {
  HWND current = window;
  POINT pt = client;
  for (;;) {
    HWND child = ChildWindowFromPointEx(current, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == current) return current;
    MapWindowPoints(current, child, &pt, 1);
    current = child;
  }
}

std::wstring SourceFile(const std::wstring& relative) {
  std::wstring path = L"Z:" T7_SOURCE_DIR L"/" + relative;
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

struct Language {
  const char* name;
  const wchar_t* file;  // beside the program
  bool chinese;
};

class AccessibleNames : public ConfiguratorSession, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    ConfiguratorSession::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    folder_ = JoinPath(RunDir(), std::wstring(L"dist-virtual-names-") +
                                     (GetParam().chinese ? L"zh-CN" : L"en"));
    ASSERT_TRUE(CopyTree(DistVirtualDir(), folder_));
    DeleteProfileFolder(folder_);
    ASSERT_TRUE(CopyFileW(SourceFile(GetParam().file).c_str(),
                          JoinPath(folder_, L"language.xml").c_str(), FALSE));
  }
  void TearDown() override {
    ConfiguratorSession::TearDown();
    CoUninitialize();
  }

  const wchar_t* Expected(const Name& name) const {
    return GetParam().chinese ? name.chinese : name.english;
  }

  // The control's name as a screen reader gets it; WM_GETTEXT only where the platform's
  // accessibility gives no name.
  std::wstring NameOf(HWND control) {
    IAccessible* object = nullptr;
    if (SUCCEEDED(AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible,
                                             reinterpret_cast<void**>(&object))) &&
        object != nullptr) {
      VARIANT self;
      VariantInit(&self);
      self.vt = VT_I4;
      self.lVal = CHILDID_SELF;
      BSTR name = nullptr;
      const HRESULT answer = object->get_accName(self, &name);
      object->Release();
      if (answer == S_OK && name != nullptr) {
        std::wstring text(name, SysStringLen(name));
        SysFreeString(name);
        ++answeredByAccessibility_;
        return text;
      }
      if (name != nullptr) SysFreeString(name);
    }
    return ControlText(control);
  }

  // The name of the control at the point, once it is the expected one or the wait is over.
  std::wstring NameSoon(HWND window, const Control& c) {
    const std::wstring expected = Expected(c.name);
    std::wstring name;
    WaitUntil([&] {
      HWND control = ControlAt(window, c.at);
      name = control == window ? L"(no control)" : NameOf(control);
      return name == expected;
    }, kWait);
    return name;
  }

  // Every control of the table: the first once its window shows it (a page just chosen, a
  // name just changed), the others as they are then.
  void ExpectNames(HWND window, std::span<const Control> controls) {
    for (size_t i = 0; i < controls.size(); ++i) {
      const Control& c = controls[i];
      const std::wstring expected = Expected(c.name);
      if (i == 0) {
        EXPECT_EQ(expected, NameSoon(window, c)) << c.what;
        continue;
      }
      HWND control = ControlAt(window, c.at);
      ASSERT_NE(control, window) << "no control under the " << c.what;
      EXPECT_EQ(expected, NameOf(control)) << c.what;
    }
  }

  HWND ShowDialog(const wchar_t* title) { return WaitForWindow(title, kWait, true, app_.Id()); }

  std::wstring folder_;
  int answeredByAccessibility_ = 0;
};

TEST_P(AccessibleNames, EveryNamedControlCarriesItsTextInTheLanguageOfTheFile) {
  HWND main = StartConfigurator(folder_);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(RestoreFromTray(main));

  ExpectNames(main, kMainWindow);
  ExpectNames(main, kMousePage);

  // A newly assigned function renames its button: Copy for slot 2.
  Click(main, kFunctionButton2);
  HWND mousePage = GetParent(ControlAt(main, kFunctionButton2));
  ASSERT_NE(mousePage, main);
  Post(mousePage, WM_MENU_CHOICE, 65, 20);
  ExpectNames(main, std::span(&kCopyAssigned, 1));

  // The key-combination dialog and the macro manager, opened from the assignment menu.
  Click(main, kFunctionButton2);
  Post(mousePage, WM_MENU_CHOICE, 5, 5);
  HWND combo = ShowDialog(kComboTitle);
  ASSERT_NE(combo, nullptr);
  ExpectNames(combo, kComboDialog);
  Post(combo, WM_CLOSE);
  ASSERT_TRUE(WaitForWindowGone(kComboTitle, kWait));
  Click(main, kFunctionButton2);
  Post(mousePage, WM_MENU_CHOICE, 132, 6);
  HWND manager = ShowDialog(kManagerTitle);
  ASSERT_NE(manager, nullptr);
  ExpectNames(manager, kMacroManager);
  Click(manager, kManagerClose);
  ASSERT_TRUE(WaitForWindowGone(kManagerTitle, kWait));

  // The performance page; a click at the slider's left end gives speed 1 and its name says so.
  Click(main, kTabs[1]);
  ExpectNames(main, kPerformancePage);
  Click(main, kSpeedSliderLeftEnd);
  ExpectNames(main, std::span(&kSlowest, 1));

  // The lighting page; the green slider pushed to its right end names 255 and mixes yellow.
  Click(main, kTabs[2]);
  ExpectNames(main, kLightingPage);
  Click(main, kGreenSliderRightEnd);
  ExpectNames(main, kGreenMixedIn);

  // The macro page, then its insert area: the two choices, and OK once a choice is made.
  Click(main, kTabs[3]);
  ExpectNames(main, kMacroPage);
  Click(main, kInsertEvent);
  ExpectNames(main, kInsertChoices);
  Click(main, kInsertKeyChoice);
  ExpectNames(main, std::span(&kMacroPageOk, 1));

  // The reset question, from the first page, then Cancel.
  Click(main, kTabs[0]);
  ExpectNames(main, std::span(kMousePage, 1));
  Click(main, kResetButton);
  HWND question = ShowDialog(kInfoTitle);
  ASSERT_NE(question, nullptr);
  ExpectNames(question, kResetQuestion);
  Post(question, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ASSERT_TRUE(WaitForWindowGone(kInfoTitle, kWait));

  // Wine's accessibility answered for the controls, not only the window texts.
  RecordProperty("names_read_through_accessibility", answeredByAccessibility_);
  EXPECT_GT(answeredByAccessibility_, 0);
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguages, AccessibleNames,
    ::testing::Values(Language{"English", L"lang/language.xml", false},
                      Language{"SimplifiedChinese", L"lang/zh-CN/language.xml", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace t7
