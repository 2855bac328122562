// The configurator with the Simplified Chinese language file beside it, with the virtual
// mouse: it speaks Chinese on every page, in its reset question and its tray menu. The
// pictures are kept for people to check the texts (and for the user's guide).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/harness/configurator_session.h"

namespace {

using namespace t7::harness;
using namespace t7::e2e;

std::wstring SourceFile(const std::wstring& relative) {
  std::wstring path = L"Z:" T7_SOURCE_DIR L"/" + relative;
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

// A copy of the virtual-mouse folder whose language.xml is the Chinese one.
std::wstring ChineseFolder() { return JoinPath(RunDir(), L"dist-virtual-zh-CN"); }

class ChineseConfigurator : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every other test ends its configurator; one left running would take this start's place.
    ASSERT_EQ(nullptr, FindTopLevel(kMainTitle));
    std::wstring folder = ChineseFolder();
    ASSERT_TRUE(CopyTree(DistVirtualDir(), folder));
    ASSERT_TRUE(CopyFileW(SourceFile(L"lang/zh-CN/language.xml").c_str(),
                          JoinPath(folder, L"language.xml").c_str(), FALSE));
    DeleteProfileFiles(folder);
    ASSERT_TRUE(DeleteRegistryTree(HKEY_LOCAL_MACHINE, L"Software\\ZELVO\\T7Mouse"));
    if (FindTopLevel(L"VirtualT7") == nullptr) {
      ASSERT_TRUE(host_.Start(JoinPath(DistVirtualDir(), L"VirtualT7.exe")));
    }
    ASSERT_TRUE(WaitUntil([] { return Vmouse(L"reset").exitCode == 0; }, kWait));
  }

  void TearDown() override { app_.Terminate(); }

  Process host_;
  Process app_;
};

TEST_F(ChineseConfigurator, SpeaksChineseOnEveryPage) {
  ASSERT_TRUE(app_.Start(JoinPath(ChineseFolder(), L"T7Mouse.exe")));
  HWND main = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    main = FindTopLevel(kMainTitle, false, app_.Id());
    return main && (GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
  }, kWait));
  Post(main, WM_TRAY_CALLBACK, 0, 515);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(main) != 0; }, kWait));

  // A first start names profile 1 from the language file: "配置 1".
  HWND nameBox = GetDlgItem(main, 1000);
  EXPECT_EQ(L"\u914d\u7f6e 1", ControlText(nameBox, 64));

  const wchar_t* pages[4] = {L"configurator_mouse_page_zh-CN",
                             L"configurator_performance_page_zh-CN",
                             L"configurator_lighting_page_zh-CN", L"configurator_macro_page_zh-CN"};
  const POINT tabs[4] = {{62, 71}, {111, 71}, {161, 71}, {209, 71}};
  for (int i = 3; i >= 0; --i) {
    Click(main, tabs[i]);
    ASSERT_TRUE(WaitUntil([&] { return (IsWindowEnabled(nameBox) != 0) == (i != 3); }, kWait))
        << i;
    EXPECT_FALSE(Screenshot(main, pages[i]).empty());
  }

  // The reset question, then Cancel: nothing is reset.
  Click(main, {683, 524});
  HWND question = WaitForWindow(kInfoTitle, kWait, true, app_.Id());
  ASSERT_NE(question, nullptr);
  EXPECT_FALSE(Screenshot(question, L"configurator_reset_confirmation_zh-CN").empty());
  Post(question, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ASSERT_TRUE(WaitForWindowGone(kInfoTitle, kWait));
  EXPECT_EQ(L"\u914d\u7f6e 1", ControlText(nameBox, 64));

  // The tray menu's exit entry ends the program.
  Post(main, WM_COMMAND, 0x6001, 0);
  EXPECT_TRUE(app_.WaitForExit(kWait).has_value());
}

}  // namespace
