// The configurator's start-up and close as a user meets them, against the virtual mouse: a
// close request is refused while any modal window of the program is up, a close unregisters
// from the driver and removes the tray icon, a second start without the mouse, and start-ups
// with a file of the program missing.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/default_profile.h"
#include "tests/harness/configurator_session.h"

namespace t7::e2e {
namespace {

using namespace t7::harness;

class Shutdown : public ConfiguratorSession {
 protected:
  // Asks the program to close both ways while `modal` is up, then checks that it kept
  // running with its pages, and that it still works once the modal window is gone.
  void ExpectCloseRefusedWhile(HWND main, HWND modal, const char* what) {
    ASSERT_NE(nullptr, modal) << what;
    Post(main, WM_CLOSE);
    Post(main, WM_COMMAND, 0x6001, 0);  // the tray menu's exit entry
    ASSERT_TRUE(HideAndWait(main)) << what;
    EXPECT_TRUE(app_.Running()) << what;
    EXPECT_TRUE(HasPages(main)) << what;
    EXPECT_TRUE(IsWindow(modal)) << what;
    Post(modal, WM_CLOSE);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(modal); }, kWait)) << what;
    Post(main, WM_TRAY_CALLBACK, 0, 515);
    EXPECT_TRUE(WaitUntil([&] { return ReadPlacement(main).visible; }, kWait)) << what;
    EXPECT_TRUE(app_.Running()) << what;
    EXPECT_TRUE(HasPages(main)) << what;
  }
};

TEST_F(Shutdown, CloseIsRefusedWhileTheResetConfirmationIsUp) {
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  Click(main, kResetButton);
  ExpectCloseRefusedWhile(main, WaitForWindow(kInfoTitle, kWait, true, app_.Id()), "reset confirmation");
}

TEST_F(Shutdown, CloseIsRefusedWhileTheInformationDialogIsUp) {
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(0u, Vmouse(L"driver off").exitCode);
  Click(main, kApplyButton);  // the failed upload is told with the information dialog
  ExpectCloseRefusedWhile(main, WaitForWindow(kInfoTitle, kWait, true, app_.Id()), "information dialog");
}

TEST_F(Shutdown, CloseIsRefusedWhileTheProgramPickerIsUp) {
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  Click(main, kAutoSwitchToggle);
  HWND picker = nullptr;
  WaitUntil([&] { return (picker = FindDialog(L"Open", app_.Id())) != nullptr; }, kWait);
  ExpectCloseRefusedWhile(main, picker, "program picker");
}

TEST_F(Shutdown, CloseIsRefusedWhileAMessageBoxOfTheProfileCodeIsUp) {
  // The tied profile's file is refused for its content when its program comes to the front.
  ProfileTable table;
  table.entries[0].active = 1;
  table.entries[2].autoSwitch = 1;
  table.entries[2].programName = u"t7testapp.exe";
  WriteTable(table);
  ProfileRecord corrupt = DefaultProfileRecord(u"Third");
  corrupt.magic = 0x01020304;
  WriteProfileFile(DistVirtualDir(), 2, corrupt);
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  Process game;
  ASSERT_TRUE(game.Start(JoinPath(BinDir(), L"t7testapp.exe")));
  HWND box = nullptr;
  WaitUntil([&] { return (box = FindDialog(L"Info", app_.Id())) != nullptr; }, kWait);
  ExpectCloseRefusedWhile(main, box, "message box");
  game.Terminate();
}

TEST_F(Shutdown, CloseUnregistersFromTheDriverRemovesTheTrayIconAndEnds) {
  HWND main = StartConfigurator();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(TrayIconPresent(main));
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  Post(main, WM_CLOSE);
  ASSERT_TRUE(app_.WaitForExit(kWait).has_value());
  EXPECT_EQ(1, CountKind(MouseLog(), 2));
  EXPECT_FALSE(nlohmann::json::parse(Vmouse(L"state").out)["registered"].get<bool>());
  EXPECT_FALSE(TrayIconPresent(main));
}

TEST_F(Shutdown, ASecondStartWithoutTheMouseTellsSoAndLeavesTheFirstCopyAlone) {
  HWND main = StartConfigurator();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(0u, Vmouse(L"unplug").exitCode);
  Process second;
  ASSERT_TRUE(second.Start(Dist(L"T7Mouse.exe")));
  HWND info = WaitForWindow(kInfoTitle, kWait, true, second.Id());
  ASSERT_NE(info, nullptr);  // the mouse test comes before the single-instance test
  Post(info, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(second.WaitForExit(kWait).has_value());
  EXPECT_TRUE(app_.Running());
  EXPECT_FALSE(ReadPlacement(main).visible);
}

// The shipped folder copied without one of its files.
class MissingFile : public ConfiguratorSession {
 protected:
  std::wstring CopyWithout(const wchar_t* missing) {
    std::wstring copy = JoinPath(RunDir(), L"shipped-copy");
    RemoveTree(copy);
    CopyTree(DistVirtualDir(), copy);
    DeleteFileW(JoinPath(copy, missing).c_str());
    return copy;
  }
  void TearDown() override {
    ConfiguratorSession::TearDown();
    RemoveTree(JoinPath(RunDir(), L"shipped-copy"));
  }
};

TEST_F(MissingFile, WithoutTheLanguageFileTheProgramStartsWithEmptyTexts) {
  HWND main = StartConfigurator(CopyWithout(L"language.xml"));
  ASSERT_NE(main, nullptr);
  Post(main, WM_TRAY_CALLBACK, 0, 515);
  ASSERT_TRUE(WaitUntil([&] { return ReadPlacement(main).visible; }, kWait));
  HWND apply = ChildAt(main, kApplyButton);
  ASSERT_NE(apply, main);
  EXPECT_EQ(L"", ControlText(apply));
  EXPECT_TRUE(HasPages(main));
}

TEST_F(MissingFile, WithoutTheHookLibraryAWarningIsShownAndStartUpGoesOn) {
  ASSERT_TRUE(app_.Start(JoinPath(CopyWithout(L"Tessor.dll"), L"T7Mouse.exe")));
  HWND warning = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (warning = FindDialog(L"Warning", app_.Id())) != nullptr; }, kWait));
  Screenshot(warning, L"configurator_hook_library_missing");
  Post(warning, WM_CLOSE);
  HWND main = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    main = FindTopLevel(kMainTitle, false, app_.Id());
    return main && ReadPlacement(main).toolWindow() && !ReadPlacement(main).visible;
  }, kWait));
  // The window makes its pages when it is first opened from the tray.
  Post(main, WM_TRAY_CALLBACK, 0, 515);
  ASSERT_TRUE(WaitUntil([&] { return ReadPlacement(main).visible; }, kWait));
  EXPECT_TRUE(HasPages(main));
}

TEST_F(MissingFile, WithoutTheHidLibraryTheWindowIsBareAndACloseEndsTheProgram) {
  ASSERT_TRUE(app_.Start(JoinPath(CopyWithout(L"Pavlix.dll"), L"T7Mouse.exe")));
  HWND main = WaitForWindow(kMainTitle, kWait, true, app_.Id());
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(HasPages(main));
  EXPECT_FALSE(ReadPlacement(main).toolWindow());
  Screenshot(main, L"configurator_without_hid_library");
  Post(main, WM_CLOSE);
  EXPECT_TRUE(app_.WaitForExit(kWait).has_value());
}

}  // namespace
}  // namespace t7::e2e
