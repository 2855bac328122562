// A long run of the configurator against a virtual mouse that misbehaves: presses of every kind
// of function, unplugging, driver losses (some during an upload), uploads with lost transfers,
// resets, profile switches by hand and by the program in front, and the mouse's host killed
// and started again, in a random order from a seed. Afterwards the program must be alive and
// usable, hold about what it held after its first minute, and every file and value it keeps
// must read back as the last successful action left it.
//
// T7_SOAK_SECONDS (default 60) and T7_SOAK_SEED (default 1) choose the length and the order.
#include <windows.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/startup_win.h"
#include "base/settings_store.h"
#include "buttons/function_catalogue.h"
#include "config/default_profile.h"
#include "config/profile_record.h"
#include "config/registry_settings_store.h"
#include "macros/macro_record.h"
#include "macros/macro_store.h"
#include "sim/pipe/pipe_protocol.h"
#include "tests/harness/configurator_session.h"
#include "win/text_win.h"

namespace t7 {
namespace {

using namespace t7::harness;
using namespace t7::e2e;
using e2e::WM_TRAY_CALLBACK;  // the same message app/startup_win.h names for the program
using nlohmann::json;

constexpr wchar_t kProgressTitle[] = L"ZelvoT7ProcessDlg";
constexpr std::u16string_view kKey = u"Software\\ZELVO\\T7Mouse";
constexpr POINT kApply = {760, 524};
constexpr POINT kReset = {683, 524};
constexpr POINT kClose = {806, 16};
constexpr POINT kProfileButtons[5] = {{150, 452}, {260, 452}, {372, 452}, {484, 452}, {595, 452}};
constexpr uint32_t kSoakMacroId = 0x50AC01;

int EnvNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

std::string ReadWholeFile(const std::wstring& path) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(f, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
  CloseHandle(f);
  return bytes;
}

// What the Linux side knows of a Wine process, through the Z: drive: Wine's own counters of
// handles and GDI objects answer 0.
struct Figures {
  long descriptors = -1;
  long residentKb = -1;
  long gdiOwners = -1;
};

std::optional<std::wstring> ProcFolderOf(const std::wstring& programPath) {
  std::wstring wanted = programPath;
  CharLowerW(wanted.data());
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(L"Z:\\proc\\*", &entry);
  if (find == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::wstring> folder;
  do {
    if (entry.cFileName[0] < L'0' || entry.cFileName[0] > L'9') continue;
    std::wstring dir = std::wstring(L"Z:\\proc\\") + entry.cFileName;
    std::string commandLine = ReadWholeFile(dir + L"\\cmdline");
    std::wstring text(commandLine.begin(), commandLine.end());
    CharLowerW(text.data());
    if (text.find(wanted) != std::wstring::npos) folder = dir;
  } while (!folder && FindNextFileW(find, &entry));
  FindClose(find);
  return folder;
}

Figures ReadFigures(const std::wstring& procFolder, HWND main) {
  Figures f;
  f.descriptors = 0;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((procFolder + L"\\fd\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (entry.cFileName[0] != L'.') ++f.descriptors;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  }
  const std::string status = ReadWholeFile(procFolder + L"\\status");
  const size_t at = status.find("VmRSS:");
  if (at != std::string::npos) f.residentKb = std::atol(status.c_str() + at + 6);
  DWORD_PTR answer = 0;
  if (SendMessageTimeoutW(main, RegisterWindowMessageW(kLiveGdiOwnersMessage), 0, 0, SMTO_BLOCK,
                          5000, &answer)) {
    f.gdiOwners = static_cast<long>(answer);
  }
  return f;
}

// What a profile file holds that the soak checks: its name, rate and the functions of its
// slots, decoded by t7tool.
struct FileSummary {
  bool decoded = false;
  std::string name;
  int rate = -1;
  std::vector<int> codes;
  bool operator==(const FileSummary&) const = default;
};

FileSummary SummaryOf(const ProfileRecord& record) {
  FileSummary s{true, {}, static_cast<int>(record.reportRate), {}};
  for (char16_t c : record.profileName) s.name.push_back(static_cast<char>(c));
  for (const ButtonSlot& slot : record.buttons) s.codes.push_back(static_cast<int>(slot.functionCode));
  return s;
}

FileSummary DecodeWithTool(const std::wstring& path) {
  CapturedRun run = RunCaptured(JoinPath(BinDir(), L"t7tool.exe"), L"profile show \"" + path + L"\"");
  FileSummary s;
  json j = json::parse(run.out, nullptr, false);
  if (run.exitCode != 0 || !j.is_object() || j.value("magic", 0u) != kProfileMagic) return s;
  s.decoded = true;
  s.name = j.value("name", "");
  s.rate = j.value("rate", -1);
  for (const json& b : j["buttons"]) s.codes.push_back(b.value("code", -1));
  return s;
}

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    KillProcesses(L"T7Mouse.exe");
    StartHost();
    ASSERT_TRUE(host_.Request({{"op", "reset"}}));
    ASSERT_TRUE(DeleteRegistryTree(HKEY_LOCAL_MACHINE, L"Software\\ZELVO\\T7Mouse"));
    for (const wchar_t* copy : {L"soakprog.exe", L"soakgame_a.exe", L"soakgame_b.exe"}) {
      ASSERT_TRUE(CopyFileW(JoinPath(BinDir(), L"t7testapp.exe").c_str(), JoinPath(BinDir(), copy).c_str(), FALSE));
    }
    WriteFixture();
  }

  void TearDown() override {
    app_.Terminate();
    for (const wchar_t* exe : {L"T7Mouse.exe", L"Capturo.exe", L"soakprog.exe", L"soakgame_a.exe",
                               L"soakgame_b.exe"}) {
      KillProcesses(exe);
    }
    hostProcess_.Terminate();
    KillProcesses(L"VirtualT7.exe");
  }

  void StartHost() {
    if (ProcessesNamed(L"VirtualT7.exe").empty()) {
      hostProcess_ = Process();
      ASSERT_TRUE(hostProcess_.Start(Dist(L"VirtualT7.exe")));
    }
    ASSERT_TRUE(WaitUntil([&] { return Request({{"op", "state"}}).has_value(); }, kWait));
  }

  std::optional<json> Request(const json& request) { return host_.Request(request); }

  // Five profiles that together give the mouse every kind of function: clicks, a key
  // combination, media keys, a stored macro, a program to run, a sound, a file and a folder
  // that do not exist (so that nothing opens a window), and a capture.
  void WriteFixture() {
    const std::wstring program = JoinPath(BinDir(), L"soakprog.exe");
    const std::u16string missing = u"C:\\soak\\does not exist";
    std::array<ProfileRecord, 5> records;
    for (int k = 0; k < 5; ++k) {
      records[k] = DefaultProfileRecord(u"Soak " + std::u16string(1, u'1' + k));
      records[k].reportRate = std::array<uint32_t, 5>{1, 2, 8, 1, 2}[k];
    }
    auto action = [](ProfileRecord& r, int slot, uint8_t kind, std::u16string path) {
      r.buttons[slot].functionCode = kFunctionAction;
      r.buttons[slot].function.actionWord = MakeActionWord(kind, static_cast<uint8_t>(slot));
      r.buttons[slot].function.path = std::move(path);
    };
    action(records[0], 2, kActionProgram, std::u16string(program.begin(), program.end()));
    records[0].buttons[5].functionCode = 32;  // play / pause
    records[0].buttons[6].functionCode = kFunctionCombo;
    records[0].buttons[6].function.modifiers = kModCtrl;
    records[0].buttons[6].function.key = 'C';
    records[0].buttons[6].function.comboWord = MakeComboWord(kModCtrl, 'C');
    action(records[1], 3, kActionSound, missing + u".wav");
    action(records[1], 4, kActionFile, missing + u".txt");
    action(records[1], 5, kActionFolder, missing);
    records[1].buttons[6].functionCode = kFunctionMacro;
    records[2].buttons[3].functionCode = 116;  // whole-screen capture
    action(records[3], 4, kActionProgram, missing + u".exe");
    for (int k = 0; k < 5; ++k) {
      WriteProfileFile(DistVirtualDir(), k, records[k]);
      expected_[k] = SummaryOf(records[k]);
    }

    ProfileTable table;
    table.entries[0].active = 1;
    table.entries[1].macroIds[6] = kSoakMacroId;
    table.entries[2].autoSwitch = 1;
    table.entries[2].programName = u"soakgame_a.exe";
    table.entries[3].autoSwitch = 1;
    table.entries[3].programName = u"soakgame_b.exe";
    RegistrySettingsStore store;
    store.CreateKey(kKey, kKeyAllAccess);
    store.WriteValue(kKey, u"ConfigInfo", kValueBinary, EncodeProfileTable(table));

    MacroRecord macro;
    macro.id = kSoakMacroId;
    macro.name = u"Soak macro";
    macro.events = {MakeMacroEvent(MacroEventKind::KeyDown, 'A'), MakeMacroEvent(MacroEventKind::Delay, 30),
                    MakeMacroEvent(MacroEventKind::KeyUp, 'A')};
    macro.size = kMacroHeaderSize + 4 * static_cast<uint32_t>(macro.events.size());
    macro.heldLength = macro.size;
    store.CreateKey(MacroKeyPath(kSoakMacroId), kKeyAllAccess);
    store.WriteValue(MacroKeyPath(kSoakMacroId), u"", kValueBinary, EncodeMacroRecord(macro));
    macroBytes_ = EncodeMacroRecord(macro);
  }

  static std::wstring ProfilePath(int k) {
    return JoinPath(Dist(L"Profile"), L"Profile" + std::to_wstring(k + 1) + L".cfg");
  }

  bool Restore() {
    if (ReadPlacement(main_).visible) return true;
    Post(main_, WM_TRAY_CALLBACK, 0, 515);
    return WaitUntil([&] { return ReadPlacement(main_).visible; }, 3000);
  }

  // The main window shown and taking clicks, as a user sees it: no dialog of its own is up.
  // A sent message returns once the window's thread waits for messages again, in its own loop
  // or in a dialog's, which has disabled the window by then. Clicks are posted, and a posted
  // click would reach a disabled window, which no user can click.
  bool ReadyForClicks() {
    if (!Restore()) return false;
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_BLOCK, kWait, &ignored)) return false;
    AnswerStrayWindows();
    return IsWindowEnabled(main_) && ReadPlacement(main_).visible;
  }

  // Answers whatever window of the program is up besides the main window and the progress
  // window, as a user would with OK; counts them and notes the most seen at once.
  void AnswerStrayWindows() {
    for (int round = 0; round < 5; ++round) {
      std::vector<HWND> others;
      for (HWND w : VisibleWindowsOf(app_.Id())) {
        wchar_t title[64] = {};
        GetWindowTextW(w, title, 64);
        if (w != main_ && std::wstring(title) != kProgressTitle) others.push_back(w);
      }
      if (others.size() > mostAtOnce_) {
        mostAtOnce_ = others.size();
        crowd_.clear();
        for (HWND w : others) {
          char title[64] = {};
          GetWindowTextA(w, title, 64);
          crowd_ += std::string(crowd_.empty() ? "" : ", ") + "\"" + title + "\"";
        }
        crowd_ += " after " + lastActions_;
      }
      if (others.empty()) return;
      for (HWND w : others) {
        ++answered_;
        Post(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      }
      WaitUntil([&] {
        for (HWND w : others) {
          if (IsWindowVisible(w)) return false;
        }
        return true;
      }, 3000);
    }
  }

  // An upload runs while the progress window is up; waits for it to come and go.
  void WaitForUploadEnd() {
    WaitUntil([&] { return FindTopLevel(kProgressTitle, true, app_.Id()) != nullptr; }, 2000);
    WaitUntil([&] { return FindTopLevel(kProgressTitle, true, app_.Id()) == nullptr; }, kWait);
    // Past the upload's handler: back in the main loop, or in the loop of the message it shows.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_BLOCK, kWait, &ignored);
  }

  // The profile shown now, from the name box (every profile's name is its own).
  std::optional<int> ShownProfile() {
    HWND box = GetDlgItem(main_, 1000);
    wchar_t text[64] = {};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(box, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000, &ignored);
    const std::wstring name = text;
    for (int k = 0; k < 5; ++k) {
      const std::wstring soak = L"Soak " + std::to_wstring(k + 1);
      if (name == soak || name == displayNames_[k]) return k;
    }
    return std::nullopt;
  }

  // Back to a calm state: the mouse there, nothing refused, no other program in front, the
  // window hidden in the tray.
  void Settle() {
    Request({{"op", "refuse"}, {"percent", 0}});
    Request({{"op", "driver"}, {"on", true}});
    Request({{"op", "plug"}});
    for (const wchar_t* exe : {L"Capturo.exe", L"soakprog.exe", L"soakgame_a.exe", L"soakgame_b.exe"}) {
      KillProcesses(exe);
    }
    AnswerStrayWindows();
    WaitForUploadEnd();
    if (ReadyForClicks()) Click(main_, kClose);
    WaitUntil([&] { return !ReadPlacement(main_).visible; }, kWait);
  }

  sim::HostConnection host_;
  Process hostProcess_;
  Process app_;
  HWND main_ = nullptr;
  std::array<FileSummary, 5> expected_;
  std::array<bool, 5> uncertain_{};  // a failed reset may or may not have reached the file
  std::array<std::wstring, 5> displayNames_;
  std::vector<uint8_t> macroBytes_;
  size_t mostAtOnce_ = 0;
  std::string crowd_;  // the titles when the most were up
  std::string lastActions_;
  size_t answered_ = 0;
};

TEST_F(Soak, ConfiguratorSurvivesAHostileMouse) {
  const DWORD seconds = static_cast<DWORD>(EnvNumber("T7_SOAK_SECONDS", 60));
  const unsigned seed = static_cast<unsigned>(EnvNumber("T7_SOAK_SEED", 1));
  std::mt19937 random(seed);
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };

  ASSERT_TRUE(app_.Start(Dist(L"T7Mouse.exe")));
  ASSERT_TRUE(WaitUntil([&] {
    main_ = FindTopLevel(kMainWindowTitle, false, app_.Id());
    return main_ && !ReadPlacement(main_).visible && ReadPlacement(main_).toolWindow();
  }, kWait));
  const std::optional<std::wstring> proc = ProcFolderOf(Dist(L"T7Mouse.exe"));
  ASSERT_TRUE(proc.has_value());
  // The names a reset gives the profiles are the language file's.
  const json language = json::parse(
      RunCaptured(JoinPath(BinDir(), L"t7tool.exe"), L"lang \"" + Dist(L"language.xml") + L"\"").out, nullptr, false);
  ASSERT_TRUE(language.is_object());
  const char* profileKeys[5] = {"str_profile1", "str_profile2", "str_profile3", "str_profile4", "str_profile5"};
  for (int k = 0; k < 5; ++k) {
    const std::string name = language["strings"].value(profileKeys[k], "");
    ASSERT_FALSE(name.empty());
    displayNames_[k] = std::wstring(name.begin(), name.end());
  }

  std::map<std::string, int> actions;
  int faults = 0;
  const ULONGLONG start = GetTickCount64();
  const ULONGLONG baselineAt = start + std::min<DWORD>(60, seconds / 3) * 1000;
  std::optional<Figures> baseline;
  while (GetTickCount64() - start < seconds * 1000ULL) {
    const int pick = static_cast<int>(random() % 100);
    lastActions_ = lastActions_.substr(lastActions_.size() > 60 ? lastActions_.size() - 60 : 0) + " " +
                   std::to_string(pick);
    if (pick < 55) {
      // A burst, as a player's clicks come.
      for (int n = 10 + static_cast<int>(random() % 40); n > 0; --n) {
        ++actions["press"];
        Request({{"op", "press"}, {"control", static_cast<int>(random() % 7)}});
      }
      KillProcesses(L"soakprog.exe");
      KillProcesses(L"Capturo.exe");
    } else if (pick < 63) {
      ++actions["unplug and plug"];
      Request({{"op", "unplug"}});
      WaitUntil([&] { return !ReadPlacement(main_).visible; }, 3000);
      Request({{"op", "plug"}});
    } else if (pick < 68) {
      ++actions["driver lost"];
      const bool duringUpload = chance(50) && ReadyForClicks();
      if (duringUpload) Click(main_, kApply);
      Request({{"op", "driver"}, {"on", false}});
      WaitForUploadEnd();
      Request({{"op", "driver"}, {"on", true}});
    } else if (pick < 78) {
      ++actions["apply"];
      if (ReadyForClicks()) {
        const int refused = std::array<int, 4>{0, 0, 10, 60}[random() % 4];
        Request({{"op", "refuse"}, {"percent", refused}, {"seed", random()}});
        Click(main_, kApply);
        WaitForUploadEnd();
        if (FindTopLevel(kInfoTitle, true, app_.Id())) ++faults;
        Request({{"op", "refuse"}, {"percent", 0}});
      }
    } else if (pick < 83) {
      ++actions["reset"];
      const std::optional<int> shown = ReadyForClicks() ? ShownProfile() : std::nullopt;
      if (shown) {
        const int refused = chance(30) ? 60 : 0;
        Request({{"op", "refuse"}, {"percent", refused}, {"seed", random()}});
        Click(main_, kReset);
        if (HWND confirm = WaitForWindow(kInfoTitle, 3000, true, app_.Id())) {
          Post(confirm, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
          WaitUntil([&] { return !IsWindowVisible(confirm); }, 3000);
          WaitForUploadEnd();
          const bool failed = FindTopLevel(kInfoTitle, true, app_.Id()) != nullptr;
          ProfileRecord reset = DefaultProfileRecord(win::Utf16(displayNames_[*shown]));
          if (failed) {
            ++faults;
            uncertain_[*shown] = true;
          } else {
            expected_[*shown] = SummaryOf(reset);
            uncertain_[*shown] = false;
          }
        }
        Request({{"op", "refuse"}, {"percent", 0}});
      }
    } else if (pick < 90) {
      ++actions["profile button"];
      if (ReadyForClicks()) Click(main_, kProfileButtons[random() % 5]);
    } else if (pick < 97) {
      ++actions["program in front"];
      const bool first = chance(50);
      KillProcesses(first ? L"soakgame_b.exe" : L"soakgame_a.exe");
      Process game;
      if (game.Start(JoinPath(BinDir(), first ? L"soakgame_a.exe" : L"soakgame_b.exe"))) game.Release();
    } else {
      ++actions["host restarted"];
      KillProcesses(L"VirtualT7.exe");
      StartHost();
    }
    AnswerStrayWindows();
    if (!baseline && GetTickCount64() >= baselineAt) {
      Settle();
      baseline = ReadFigures(*proc, main_);
    }
  }
  Settle();
  const Figures end = ReadFigures(*proc, main_);

  std::printf("soak: %lu s, seed %u, %d faults met, %zu windows answered, at most %zu at once\n",
              static_cast<unsigned long>(seconds), seed, faults, answered_, mostAtOnce_);
  for (const auto& [name, count] : actions) std::printf("soak:   %-18s %d\n", name.c_str(), count);
  ASSERT_TRUE(baseline.has_value());
  std::printf("soak: descriptors %ld -> %ld, resident %ld kB -> %ld kB, GDI objects %ld -> %ld\n",
              baseline->descriptors, end.descriptors, baseline->residentKb, end.residentKb,
              baseline->gdiOwners, end.gdiOwners);

  // Alive and usable.
  ASSERT_TRUE(app_.Running());
  EXPECT_TRUE(Restore());
  EXPECT_LE(mostAtOnce_, 1u) << crowd_;
  // Nothing piles up.
  EXPECT_GE(baseline->gdiOwners, 0);
  EXPECT_LE(end.gdiOwners, baseline->gdiOwners * 11 / 10 + 2);
  EXPECT_LE(end.descriptors, baseline->descriptors * 11 / 10 + 2);
  EXPECT_LE(end.residentKb, baseline->residentKb * 11 / 10);
  // What is kept reads back as the last successful action left it.
  for (int k = 0; k < 5; ++k) {
    const FileSummary file = DecodeWithTool(ProfilePath(k));
    ASSERT_TRUE(file.decoded) << "profile " << k + 1;
    if (uncertain_[k]) {
      EXPECT_TRUE(file == expected_[k] || file == SummaryOf(DefaultProfileRecord(win::Utf16(displayNames_[k]))))
          << "profile " << k + 1;
    } else {
      EXPECT_EQ(file, expected_[k]) << "profile " << k + 1;
    }
  }
  const auto table = ReadRegistryValue(HKEY_LOCAL_MACHINE, L"Software\\ZELVO\\T7Mouse", L"ConfigInfo");
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->data.size(), kProfileTableSize);
  int active = 0;
  for (const ProfileEntry& entry : DecodeProfileTable(table->data).entries) active += entry.active != 0;
  EXPECT_LE(active, 1);
  const auto macro = ReadRegistryValue(HKEY_LOCAL_MACHINE, L"Software\\ZELVO\\T7Mouse\\Macro\\0050ac01", L"");
  ASSERT_TRUE(macro.has_value());
  EXPECT_EQ(macro->data, macroBytes_);
}

}  // namespace
}  // namespace t7
