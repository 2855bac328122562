// Presses that need the computer, end to end: the mouse reports the press, the configurator
// opens the slot's file or folder through the shell. Handlers registered in the test prefix
// for a document type and for folders record what the shell handed them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <mmsystem.h>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "buttons/function_catalogue.h"
#include "config/default_profile.h"
#include "tests/harness/configurator_session.h"

namespace t7::e2e {
namespace {

using namespace t7::harness;

constexpr wchar_t kClasses[] = L"Software\\Classes";

bool SetDefaultValue(const std::wstring& key, const std::wstring& value) {
  HKEY k = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  LONG r = RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(k);
  return r == ERROR_SUCCESS;
}

std::wstring ReadMarker(const std::wstring& path) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return L"";
  wchar_t text[1024] = {};
  DWORD read = 0;
  ReadFile(f, text, sizeof(text) - sizeof(wchar_t), &read, nullptr);
  CloseHandle(f);
  return text;
}

// A sound file of `seconds` seconds: a 500 Hz square tone, 8000 samples a second of 8 bits,
// one channel (a RIFF WAVE file with its 44-byte header).
void WriteToneWave(const std::wstring& path, uint32_t seconds) {
  const uint32_t rate = 8000, samples = rate * seconds;
  std::vector<uint8_t> wave(44 + samples);
  std::memcpy(&wave[0], "RIFF", 4);
  WriteU32(wave, 4, 36 + samples);
  std::memcpy(&wave[8], "WAVEfmt ", 8);
  WriteU32(wave, 16, 16);    // format block size
  WriteU16(wave, 20, 1);     // PCM
  WriteU16(wave, 22, 1);     // channels
  WriteU32(wave, 24, rate);  // samples a second
  WriteU32(wave, 28, rate);  // bytes a second
  WriteU16(wave, 32, 1);     // bytes a sample
  WriteU16(wave, 34, 8);     // bits a sample
  std::memcpy(&wave[36], "data", 4);
  WriteU32(wave, 40, samples);
  for (uint32_t i = 0; i < samples; ++i) wave[44 + i] = (i / 8) % 2 ? 0xA0 : 0x60;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, wave.data(), static_cast<DWORD>(wave.size()), &written, nullptr);
  CloseHandle(f);
}

// Whether some process holds the file open: the sound player keeps its file open while the
// sound plays, so an open that shares nothing is refused until it ends.
bool FileHeldOpen(const std::wstring& path) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    CloseHandle(f);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

class ComputerActions : public ConfiguratorSession {
 protected:
  void SetUp() override {
    ConfiguratorSession::SetUp();
    handler_ = JoinPath(BinDir(), L"t7handler.exe");
    ASSERT_TRUE(CopyFileW(JoinPath(BinDir(), L"t7testapp.exe").c_str(), handler_.c_str(), FALSE));
    marker_ = handler_ + L".ran";
    DeleteFileW(marker_.c_str());
    const std::wstring command = L"\"" + handler_ + L"\" \"%1\"";
    std::wstring classes = kClasses;
    ASSERT_TRUE(SetDefaultValue(classes + L"\\.t7doc", L"T7Test.Document"));
    ASSERT_TRUE(SetDefaultValue(classes + L"\\T7Test.Document\\shell\\open\\command", command));
    ASSERT_TRUE(SetDefaultValue(classes + L"\\Folder\\shell\\open\\command", command));
    ASSERT_TRUE(SetDefaultValue(classes + L"\\Directory\\shell\\open\\command", command));
  }
  void TearDown() override {
    ConfiguratorSession::TearDown();
    KillProcesses(L"t7handler.exe");
    std::wstring classes = kClasses;
    for (const wchar_t* key : {L"\\.t7doc", L"\\T7Test.Document", L"\\Folder", L"\\Directory"}) {
      DeleteRegistryTree(HKEY_LOCAL_MACHINE, classes + key);
    }
  }

  struct Action {
    int slot;
    uint8_t kind;
    std::wstring path;
  };

  HWND StartWithAction(int slot, uint8_t kind, const std::wstring& path) {
    return StartWithActions({{slot, kind, path}});
  }

  // Profile 1 with the computer actions on their slots, applied to the mouse.
  HWND StartWithActions(const std::vector<Action>& actions) {
    ProfileRecord record = DefaultProfileRecord(u"Actions");
    for (const Action& a : actions) {
      record.buttons[a.slot].functionCode = kFunctionAction;
      record.buttons[a.slot].function.actionWord = MakeActionWord(a.kind, static_cast<uint8_t>(a.slot));
      record.buttons[a.slot].function.path.assign(a.path.begin(), a.path.end());
    }
    WriteProfileFile(DistVirtualDir(), 0, record);
    HWND main = StartAndRestore();
    if (!main) return nullptr;
    Click(main, kApplyButton);
    return WaitUntil(RateCommandSeen, kWait) ? main : nullptr;
  }

  std::wstring handler_, marker_;
};

TEST_F(ComputerActions, AFilePressOpensTheFileWithItsHandlerAlsoWhenItsPathHasASpace) {
  std::wstring document = JoinPath(BinDir(), L"press notes.t7doc");
  HANDLE f = CreateFileW(document.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  CloseHandle(f);
  ASSERT_NE(nullptr, StartWithAction(3, kActionFile, document));
  ASSERT_EQ("event", nlohmann::json::parse(Vmouse(L"press 3").out, nullptr, false).value("did", ""));
  ASSERT_TRUE(WaitForFile(marker_, kWait));
  ASSERT_TRUE(WaitUntil([&] { return !ReadMarker(marker_).empty(); }, kWait));
  // The whole path reaches the handler as one argument.
  EXPECT_NE(std::wstring::npos, ReadMarker(marker_).find(L"\"" + document + L"\"")) << ReadMarker(marker_);
  DeleteFileW(document.c_str());
}

TEST_F(ComputerActions, AFolderPressOpensTheFolder) {
  std::wstring folder = JoinPath(BinDir(), L"press folder");
  CreateDirectoryW(folder.c_str(), nullptr);
  ASSERT_NE(nullptr, StartWithAction(4, kActionFolder, folder));
  ASSERT_EQ("event", nlohmann::json::parse(Vmouse(L"press 4").out, nullptr, false).value("did", ""));
  ASSERT_TRUE(WaitForFile(marker_, kWait));
  ASSERT_TRUE(WaitUntil([&] { return !ReadMarker(marker_).empty(); }, kWait));
  EXPECT_NE(std::wstring::npos, ReadMarker(marker_).find(folder)) << ReadMarker(marker_);
  RemoveDirectoryW(folder.c_str());
}

TEST_F(ComputerActions, ASoundPlaysOnWhileTheWindowAnswersAndTheNextPressIsHandled) {
  // Without an audio device every sound fails at once, blocking or not (scripts/test gives the
  // prefix ALSA's null device, through which a sound plays about four times faster than real).
  ASSERT_GT(waveOutGetNumDevs(), 0u) << "no audio device in the test prefix";
  const std::wstring sound = JoinPath(RunDir(), L"long tone.wav");
  const std::wstring traySound = JoinPath(RunDir(), L"tray tone.wav");
  WriteToneWave(sound, 48);
  WriteToneWave(traySound, 48);
  ASSERT_NE(nullptr, StartWithActions({{3, kActionSound, sound},
                                       {4, kActionProgram, handler_},
                                       {5, kActionSound, traySound}}));
  HWND main = FindTopLevel(kMainTitle, true, app_.Id());
  ASSERT_NE(nullptr, main);

  ASSERT_EQ("event", nlohmann::json::parse(Vmouse(L"press 3").out, nullptr, false).value("did", ""));
  ASSERT_EQ("event", nlohmann::json::parse(Vmouse(L"press 4").out, nullptr, false).value("did", ""));
  // The second press ran its program, and the window answers a message, both while the sound
  // of the first still plays.
  EXPECT_TRUE(WaitForFile(marker_, kWait));
  DWORD_PTR ignored = 0;
  EXPECT_NE(0, SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, kWait, &ignored));
  EXPECT_TRUE(FileHeldOpen(sound)) << "the sound had ended before the press and the message were handled";

  // Closed to the tray, which lets the window's pictures go, a press plays its sound too.
  ASSERT_TRUE(HideAndWait(main));
  ASSERT_FALSE(FileHeldOpen(traySound));
  ASSERT_EQ("event", nlohmann::json::parse(Vmouse(L"press 5").out, nullptr, false).value("did", ""));
  EXPECT_TRUE(WaitUntil([&] { return FileHeldOpen(traySound); }, kWait))
      << "no sound played for a press in the tray";
}

}  // namespace
}  // namespace t7::e2e
