// The configurator's main window and device link against the virtual mouse, for the faults a
// review found and the behaviour no other test covered: double-clicks, a driver that comes up
// late or a mouse plugged again, the tray icon after a shell restart, one message per failed
// save, the disabled name box, the profile buttons, hide and show requests, and tying a
// program to a profile.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>

#include "config/default_profile.h"
#include "tests/harness/configurator_session.h"

namespace t7::e2e {
namespace {

using namespace t7::harness;
using nlohmann::json;

constexpr POINT kProfileButton2 = {270, 464};  // below the pages' rectangle
constexpr POINT kProgramLabel = {470, 509};
constexpr POINT kMacroTab = {209, 71};
constexpr int kNameBoxId = 1000;

BOOL CALLBACK TakeVisibleEdit(HWND child, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(child, name, 16);
  if (_wcsicmp(name, L"Edit") != 0 || !IsWindowVisible(child)) return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

// The file-name field of the program picker (an edit, or the edit of its combo box).
HWND FileNameField(HWND picker) {
  HWND found = nullptr;
  EnumChildWindows(picker, TakeVisibleEdit, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Whether the screen shows the name box's own background at a client point of `main`.
bool NameBoxBackgroundAt(HWND main, POINT client) {
  ClientToScreen(main, &client);
  HDC screen = GetDC(nullptr);
  COLORREF c = GetPixel(screen, client.x, client.y);
  ReleaseDC(nullptr, screen);
  return GetRValue(c) < 0x20 && GetGValue(c) < 0x20 && GetBValue(c) < 0x20;
}

void DoubleClick(HWND control) {
  const LPARAM at = MAKELPARAM(5, 5);
  Post(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  Post(control, WM_LBUTTONUP, 0, at);
  Post(control, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  Post(control, WM_LBUTTONUP, 0, at);
}

class MainWindow : public ConfiguratorSession {
 protected:
  // Picks `fileName` in the program picker the toggle or the label opened.
  void PickInTheProgramPicker(const std::wstring& fileName) {
    HWND picker = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (picker = FindDialog(L"Open", app_.Id())) != nullptr; }, kWait));
    HWND name = FileNameField(picker);
    ASSERT_NE(nullptr, name);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fileName.c_str()), SMTO_BLOCK,
                        5000, &ignored);
    Post(picker, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(picker); }, kWait));
  }
  void ApplyAndWait(HWND main) {
    ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
    Click(main, kApplyButton);
    ASSERT_TRUE(WaitUntil(RateCommandSeen, kWait));
    ASSERT_TRUE(WaitForWindowGone(L"ZelvoT7ProcessDlg", kWait));
  }
};

TEST_F(MainWindow, ADoubleClickOnApplyUploadsOnce) {
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  HWND apply = ChildAt(main, kApplyButton);
  ASSERT_NE(apply, main);
  DoubleClick(apply);
  ASSERT_TRUE(HideAndWait(main));  // handled after both clicks
  std::vector<json> log = MouseLog();
  int maps = 0;
  for (const std::string& c : Commands(log)) maps += c.rfind("12", 0) == 0;
  EXPECT_EQ(1, maps);
  EXPECT_EQ(nullptr, FindTopLevel(L"ZelvoT7ProcessDlg", false, app_.Id()));
}

TEST_F(MainWindow, StartedBeforeTheDriverTheChannelOpensOnTheFirstTickAfterIt) {
  ASSERT_EQ(0u, Vmouse(L"driver off").exitCode);
  HWND main = StartConfigurator();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(0, CountKind(MouseLog(), 1));
  ASSERT_EQ(0u, Vmouse(L"driver on").exitCode);
  ASSERT_TRUE(WaitUntil([] { return CountKind(MouseLog(), 32) >= 1; }, kWait));
  EXPECT_TRUE(json::parse(Vmouse(L"state").out)["registered"].get<bool>());
  // Two more periods of timer 200: it stopped after the mode request was taken.
  WaitUntil([] { return CountKind(MouseLog(), 32) > 1; }, 4500);
  EXPECT_EQ(1, CountKind(MouseLog(), 32));
  EXPECT_EQ(1, CountKind(MouseLog(), 1));
}

TEST_F(MainWindow, AnArrivalBeforeTheDriverReopensOnTheFirstTickAfterIt) {
  HWND main = StartConfigurator();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(0u, Vmouse(L"unplug").exitCode);
  ASSERT_EQ(0u, Vmouse(L"driver off").exitCode);
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  ASSERT_EQ(0u, Vmouse(L"plug").exitCode);
  // The arrival's reopen unregisters the old handle first (refused without the driver), then
  // fails to open: timer 200 runs.
  ASSERT_TRUE(WaitUntil([] { return CountKind(MouseLog(), 2) >= 1; }, kWait));
  ASSERT_EQ(0u, Vmouse(L"driver on").exitCode);
  ASSERT_TRUE(WaitUntil([] { return CountKind(MouseLog(), 32) >= 1; }, kWait));
  WaitUntil([] { return CountKind(MouseLog(), 32) > 1; }, 4500);  // two more periods
  EXPECT_EQ(1, CountKind(MouseLog(), 32));
  EXPECT_EQ(1, CountKind(MouseLog(), 1));
  EXPECT_TRUE(json::parse(Vmouse(L"state").out)["registered"].get<bool>());
}

TEST_F(MainWindow, AMouseThatIsPluggedAgainGetsItsChannelReopened) {
  HWND main = StartConfigurator();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(0u, Vmouse(L"unplug").exitCode);
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  ASSERT_EQ(0u, Vmouse(L"plug").exitCode);
  ASSERT_TRUE(WaitUntil([] { return CountKind(MouseLog(), 1) == 1; }, kWait));
  EXPECT_EQ(0, CountKind(MouseLog(), 32));  // an arrival that opens at once sends no mode request
  EXPECT_TRUE(json::parse(Vmouse(L"state").out)["registered"].get<bool>());
}

TEST_F(MainWindow, ARestartedShellGetsTheTrayIconAgain) {
  HWND main = StartConfigurator();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(TrayIconPresent(main));
  // A restarted shell has forgotten every icon and broadcasts TaskbarCreated.
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = main;
  data.uID = 0;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  ASSERT_FALSE(TrayIconPresent(main));
  Post(main, RegisterWindowMessageW(L"TaskbarCreated"));
  EXPECT_TRUE(WaitUntil([&] { return TrayIconPresent(main); }, kWait));
}

TEST_F(MainWindow, AFailedSaveIsToldOnce) {
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(DeleteFileW(Dist(L"Profile\\Profile1.cfg").c_str()));
  Click(main, kApplyButton);
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindDialog(L"Info", app_.Id())) != nullptr; }, kWait));
  Screenshot(box, L"configurator_save_failed");
  Post(box, WM_CLOSE);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kWait));
  ASSERT_TRUE(HideAndWait(main));  // handled once the upload is over
  EXPECT_EQ(nullptr, FindTopLevel(kInfoTitle, false, app_.Id()));
  EXPECT_EQ(nullptr, FindDialog(L"Info", app_.Id()));
}

TEST_F(MainWindow, TheDisabledNameBoxKeepsItsColours) {
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  HWND nameBox = GetDlgItem(main, kNameBoxId);
  ASSERT_NE(nullptr, nameBox);
  Click(main, kMacroTab);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(nameBox); }, kWait));
  // A disabled edit asks for its colours as a static control does: the box stays dark
  // instead of taking the system's grey.
  InvalidateRect(nameBox, nullptr, TRUE);
  EXPECT_TRUE(WaitUntil([&] { return NameBoxBackgroundAt(main, {240, 508}); }, kWait));
  Screenshot(main, L"configurator_macro_page_name_box");
}

TEST_F(MainWindow, AProfileButtonChangesWhatIsShownAndSendsNothing) {
  WriteProfileFile(DistVirtualDir(), 1, DefaultProfileRecord(u"Second"));
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  HWND nameBox = GetDlgItem(main, kNameBoxId);
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  Click(main, kProfileButton2);
  ASSERT_TRUE(WaitUntil([&] { return ControlText(nameBox) == L"Second"; }, kWait));
  ASSERT_TRUE(HideAndWait(main));
  EXPECT_EQ(0, CountKind(MouseLog(), 8));
  EXPECT_EQ(0, CountKind(MouseLog(), 256));
}

TEST_F(MainWindow, HideAndShowRequestsFromOtherProgramsAreObeyed) {
  HWND main = StartConfigurator();
  ASSERT_NE(main, nullptr);
  Post(main, 1799);  // WM_SHOW_CONFIG
  ASSERT_TRUE(WaitUntil([&] { return ReadPlacement(main).visible; }, kWait));
  EXPECT_TRUE(ReadPlacement(main).appWindow());
  Post(main, 1798);  // WM_HIDE_CONFIG
  EXPECT_TRUE(WaitUntil([&] { return !ReadPlacement(main).visible; }, kWait));
  EXPECT_TRUE(app_.Running());
}

TEST_F(MainWindow, PickingAProgramTiesItToTheShownProfile) {
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  HWND label = ChildAt(main, kProgramLabel);
  Click(main, kAutoSwitchToggle);
  PickInTheProgramPicker(L"game.exe");
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(label) != 0; }, kWait));
  Screenshot(main, L"configurator_program_tied");
  ApplyAndWait(main);
  ProfileTable stored = ReadTable();
  EXPECT_EQ(1u, stored.entries[0].autoSwitch);
  EXPECT_EQ(u"game.exe", stored.entries[0].programName);

  // Closed to the tray, which lets the pictures go, and opened again: the label opens the
  // picker as the toggle did.
  ASSERT_TRUE(HideAndWait(main));
  ASSERT_TRUE(RestoreFromTray(main));
  Click(main, kProgramLabel);
  PickInTheProgramPicker(L"other.exe");
  ApplyAndWait(main);
  EXPECT_EQ(u"other.exe", ReadTable().entries[0].programName);
}

TEST_F(MainWindow, AProgramTiedAlreadyIsRefusedWithMsg7) {
  ProfileTable table;
  table.entries[0].active = 1;
  table.entries[3].autoSwitch = 1;
  table.entries[3].programName = u"game.exe";
  WriteTable(table);
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  Click(main, kAutoSwitchToggle);
  PickInTheProgramPicker(L"game.exe");
  HWND info = WaitForWindow(kInfoTitle, kWait, true, app_.Id());
  ASSERT_NE(info, nullptr);
  Screenshot(info, L"configurator_program_taken");
  Post(info, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(WaitForWindowGone(kInfoTitle, kWait));
  ApplyAndWait(main);
  ProfileTable stored = ReadTable();
  EXPECT_EQ(0u, stored.entries[0].autoSwitch);
  EXPECT_EQ(u"", stored.entries[0].programName);
  EXPECT_EQ(u"game.exe", stored.entries[3].programName);
}

TEST_F(MainWindow, TurningTheToggleOffUntiesTheProgram) {
  ProfileTable table;
  table.entries[0].active = 1;
  table.entries[0].autoSwitch = 1;
  table.entries[0].programName = u"game.exe";
  WriteTable(table);
  WriteProfileFile(DistVirtualDir(), 0, DefaultProfileRecord(u"Profile 1"));  // loads, so its tie shows
  HWND main = StartAndRestore();
  ASSERT_NE(main, nullptr);
  HWND label = ChildAt(main, kProgramLabel);
  ASSERT_NE(label, main);
  ASSERT_TRUE(IsWindowVisible(label));
  Click(main, kAutoSwitchToggle);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(label); }, kWait));
  EXPECT_EQ(nullptr, FindDialog(L"Open", app_.Id()));
  ApplyAndWait(main);
  ProfileTable stored = ReadTable();
  EXPECT_EQ(0u, stored.entries[0].autoSwitch);
  EXPECT_EQ(u"", stored.entries[0].programName);
}

}  // namespace
}  // namespace t7::e2e
