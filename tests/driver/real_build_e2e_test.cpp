// The programs a user installs (build/win32/dist), unchanged, on a prefix that
// scripts/real-build-env has given the mxlink driver stand-in and the mouse's device node:
// start-up, Apply compared line by line with the same Apply of the virtual-mouse build,
// presses that come back through the registered semaphore, unplug and re-plug, and a driver
// that goes away and comes back.
#include <windows.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "buttons/function_catalogue.h"
#include "config/default_profile.h"
#include "config/profile_record.h"
#include "libs/library_api.h"
#include "tests/harness/configurator_session.h"

namespace t7 {
namespace {

using namespace t7::harness;
using namespace t7::e2e;
using nlohmann::json;

std::wstring Real(const wchar_t* name) { return JoinPath(DistDir(), name); }

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Runs scripts/real-build-env (with `argument`) in this prefix. Wine starts a Unix program but
// cannot wait for it, so the script's exit code comes back through a file.
int RealBuildEnv(const std::string& argument) {
  const std::string root = T7_SOURCE_DIR;
  const std::string marker = root + "/build/logs/real-build-env" + argument + ".rc";
  const std::wstring markerDos = L"Z:" + Wide(marker);
  DeleteFileW(markerDos.c_str());
  const std::string script = "'" + root + "/scripts/real-build-env' " + argument + " >'" + root +
                             "/build/logs/real-build-env" + argument + ".log' 2>&1; echo $? >'" +
                             marker + ".part'; mv '" + marker + ".part' '" + marker + "'";
  Process bash;
  if (!bash.Start(L"Z:\\bin\\bash", L"-c \"" + Wide(script) + L"\"", L"Z:\\")) return -1;
  bash.Release();
  if (!WaitForFile(markerDos, 90000)) return -2;
  std::ifstream in(marker);
  int code = -3;
  in >> code;
  return code;
}

class RealBuild : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    KillProcesses(L"T7Mouse.exe");
    KillProcesses(L"VirtualT7.exe");  // a host of the virtual-mouse tests serves no driver
    ready_ = RealBuildEnv("") == 0;
  }

  static void TearDownTestSuite() {
    KillProcesses(L"T7Mouse.exe");
    KillProcesses(L"Capturo.exe");
    // The shipped folder is packaged later: it keeps no profile of these tests.
    DeleteProfileFolder(DistDir());
    // Later tests run on this prefix: the driver service and its host must be gone.
    EXPECT_EQ(0, RealBuildEnv("--stop"));
  }

  void SetUp() override {
    ASSERT_TRUE(ready_) << "scripts/real-build-env failed; see build/logs/real-build-env.log";
    KillProcesses(L"T7Mouse.exe");
    ASSERT_EQ(0u, Vmouse(L"reset").exitCode);
    ASSERT_EQ(0u, Vmouse(L"driver on").exitCode);
    ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
    ASSERT_TRUE(DeleteRegistryTree(HKEY_LOCAL_MACHINE, kProgramKey));
    DeleteProfileFolder(DistDir());
    DeleteProfileFolder(DistVirtualDir());
  }

  void TearDown() override {
    app_.Terminate();
    KillProcesses(L"T7Mouse.exe");
    KillProcesses(L"Capturo.exe");
    KillProcesses(L"t7testapp.exe");
  }

  // Starts the configurator of `dist` and waits until its initialisation ended with the window
  // hidden in the tray.
  HWND Start(const std::wstring& dist) {
    EXPECT_TRUE(app_.Start(JoinPath(dist, L"T7Mouse.exe")));
    return WaitForTrayStart(app_);
  }

  HWND StartAndRestore(const std::wstring& dist) {
    HWND main = Start(dist);
    if (!main) return nullptr;
    RestoreFromTray(main);
    return main;
  }

  // Apply on the configurator of `dist`: the mouse's log of it, from the click to the rate.
  std::vector<json> ApplyLog(const std::wstring& dist) {
    HWND main = StartAndRestore(dist);
    EXPECT_NE(main, nullptr);
    if (!main) return {};
    EXPECT_EQ(0u, Vmouse(L"log --clear").exitCode);
    Click(main, {760, 524});
    EXPECT_TRUE(WaitUntil(StrictRateCommandSeen, kWait));
    std::vector<json> log = MouseLog();
    app_.Terminate();
    return log;
  }

  static bool ready_;
  Process app_;
};

bool RealBuild::ready_ = false;

// The log lines without their times.
std::vector<json> Untimed(std::vector<json> log) {
  for (json& line : log) line.erase("t");
  return log;
}

TEST_F(RealBuild, StartUpFindsTheMouseRegistersAndSendsOneModeRequest) {
  ASSERT_NE(Start(DistVirtualDir()), nullptr);
  std::vector<json> virtualLog = MouseLog();
  app_.Terminate();
  ASSERT_EQ(0u, Vmouse(L"reset").exitCode);
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);

  HWND main = Start(DistDir());
  ASSERT_NE(main, nullptr) << "the shipped configurator did not find the mouse through SetupAPI";
  std::vector<json> log = MouseLog();
  EXPECT_EQ(Untimed(virtualLog), Untimed(log));
  ASSERT_EQ(3u, log.size()) << Vmouse(L"log").out;
  EXPECT_EQ("0x222410", log[0].value("code", ""));
  EXPECT_EQ(15, log[0].value("value", 0));
  EXPECT_EQ(1, log[1].value("kind", 0));
  EXPECT_EQ(32, log[2].value("kind", 0));
  for (const json& line : log) EXPECT_FALSE(line.value("refused", false)) << line.dump();
  json state = json::parse(Vmouse(L"state").out);
  EXPECT_TRUE(state["registered"].get<bool>());
  EXPECT_EQ(0x00010004, state["mode"].get<int>());
  EXPECT_NE(nullptr, FindTopLevel(L"ZelvoT9Drivers", false, app_.Id()));
  if (HWND host = FindTopLevel(L"VirtualT7", true)) Screenshot(host, L"virtual_t7_host_driver");

  // Wine offers no HID collection of the mouse: the HID library finds none, so the program
  // ran the path without it, and the rest of its start-up went on (the tray window above).
  HMODULE pavlix = LoadLibraryW(Real(L"Pavlix.dll").c_str());
  ASSERT_NE(pavlix, nullptr);
  auto open = ResolveExport<OpenHidDeviceFn>(pavlix, "OpenHidDevice");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(nullptr, open(0xFF01, 1, 0, 0, 0, 0, 1, FILE_FLAG_OVERLAPPED));
  FreeLibrary(pavlix);
}

TEST_F(RealBuild, ApplyGivesTheSameWireAndWaitsAsTheVirtualBuild) {
  std::vector<json> virtualLog = ApplyLog(DistVirtualDir());
  ASSERT_EQ(0u, Vmouse(L"reset").exitCode);
  ASSERT_TRUE(DeleteRegistryTree(HKEY_LOCAL_MACHINE, kProgramKey));
  std::vector<json> realLog = ApplyLog(DistDir());
  ASSERT_EQ(8u, virtualLog.size()) << Vmouse(L"log").out;
  ASSERT_EQ(virtualLog.size(), realLog.size());
  for (size_t i = 0; i < realLog.size(); ++i) {
    EXPECT_EQ(Untimed(virtualLog)[i], Untimed(realLog)[i]) << "line " << i;
  }
  // The fixed waits before each line: 10 ms after command 18 and 20 ms before each chunk,
  // 10 ms after command 17.
  const double before[8] = {0, 30, 20, 0, 0, 0, 10, 0};
  for (size_t i = 1; i < realLog.size(); ++i) {
    double gap = realLog[i]["t"].get<double>() - realLog[i - 1]["t"].get<double>();
    EXPECT_GE(gap, before[i]) << "line " << i;
  }
  json state = json::parse(Vmouse(L"state").out);
  EXPECT_EQ(1, state["rate"].get<int>());
}

TEST_F(RealBuild, PressesComeBackThroughTheSemaphoreAndAct) {
  std::wstring program = JoinPath(BinDir(), L"t7testapp.exe");
  DeleteFileW((program + L".ran").c_str());
  ProfileRecord record = DefaultProfileRecord(u"");
  record.buttons[2].functionCode = kFunctionAction;
  record.buttons[2].function.actionWord = MakeActionWord(0xD0, 2);
  record.buttons[2].function.path.assign(program.begin(), program.end());
  record.buttons[3].functionCode = 116;  // whole-screen capture
  WriteProfileFile(DistDir(), 0, record);

  HWND main = StartAndRestore(DistDir());
  ASSERT_NE(main, nullptr);
  Click(main, {760, 524});
  ASSERT_TRUE(WaitUntil(StrictRateCommandSeen, kWait));

  json did = json::parse(Vmouse(L"press 2").out, nullptr, false);
  ASSERT_EQ("event", did.value("did", "")) << did.dump();
  EXPECT_TRUE(did.value("delivered", false));
  EXPECT_TRUE(WaitForFile(program + L".ran", kWait));

  did = json::parse(Vmouse(L"press 3").out, nullptr, false);
  ASSERT_EQ("event", did.value("did", "")) << did.dump();
  EXPECT_TRUE(WaitUntil([] { return ProcessRunning(L"Capturo.exe"); }, kWait));
  // Each press was read back once by the configurator's event thread.
  std::vector<std::string> events;
  for (const json& line : MouseLog()) {
    if (line.contains("event")) events.push_back(line["event"].get<std::string>());
  }
  ASSERT_EQ(2u, events.size());
  EXPECT_EQ("4000d200", events[0]);    // bit 30, kind 0xD0 and slot 2 in bits 8..15
  EXPECT_EQ("c9", events[1].substr(4, 2));  // the whole-screen capture
}

TEST_F(RealBuild, UnplugHidesTheWindowAndReplugReopensTheChannel) {
  HWND main = StartAndRestore(DistDir());
  ASSERT_NE(main, nullptr);
  Screenshot(main, L"real_build_main_window");
  ASSERT_EQ(0u, Vmouse(L"unplug").exitCode);
  EXPECT_TRUE(WaitUntil([&] { return !ReadPlacement(main).visible; }, kWait));
  // A restore while the mouse is away does nothing: SetupAPI no longer lists it.
  Post(main, WM_TRAY_CALLBACK, 0, 515);
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  ASSERT_EQ(0u, Vmouse(L"plug").exitCode);
  EXPECT_FALSE(ReadPlacement(main).visible);
  // The arrival reopened the channel at once: registered again, without a mode request.
  ASSERT_TRUE(WaitUntil([] { return StrictCountKind(MouseLog(), 1) == 1; }, kWait)) << Vmouse(L"log").out;
  std::vector<json> log = MouseLog();
  EXPECT_EQ(0, StrictCountKind(log, 32));
  EXPECT_TRUE(json::parse(Vmouse(L"state").out)["registered"].get<bool>());
  EXPECT_TRUE(app_.Running());
}

TEST_F(RealBuild, DriverAwayAndBackIsPickedUpByTheReconnectTimer) {
  HWND main = Start(DistDir());
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(0u, Vmouse(L"driver off").exitCode);
  ASSERT_EQ(0u, Vmouse(L"unplug").exitCode);
  ASSERT_EQ(0u, Vmouse(L"log --clear").exitCode);
  // The arrival finds no driver to open: no option call or registration reaches the mouse
  // (only the old handle's unregistration, refused), and the timer starts.
  ASSERT_EQ(0u, Vmouse(L"plug").exitCode);
  for (const json& line : MouseLog()) {
    EXPECT_EQ(2, line.value("kind", 0)) << line.dump();
    EXPECT_TRUE(line.value("refused", false)) << line.dump();
  }
  ASSERT_EQ(0u, Vmouse(L"driver on").exitCode);
  ASSERT_TRUE(WaitUntil([] { return StrictCountKind(MouseLog(), 32) == 1; }, kWait)) << Vmouse(L"log").out;
  EXPECT_EQ(1, StrictCountKind(MouseLog(), 1));
  EXPECT_TRUE(json::parse(Vmouse(L"state").out)["registered"].get<bool>());
  // The timer stopped: a further tick's time brings no second open.
  WaitUntil([] { return false; }, 2500);
  EXPECT_EQ(1, StrictCountKind(MouseLog(), 1)) << Vmouse(L"log").out;
  EXPECT_EQ(1, StrictCountKind(MouseLog(), 32));
}

}  // namespace
}  // namespace t7
