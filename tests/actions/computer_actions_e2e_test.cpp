// Presses that need the computer, end to end: the mouse reports the press, the configurator
// opens the slot's file or folder through the shell. Handlers registered in the test prefix
// for a document type and for folders record what the shell handed them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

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

  // Profile 1 with a computer action of `kind` on slot `slot`, applied to the mouse.
  HWND StartWithAction(int slot, uint8_t kind, const std::wstring& path) {
    ProfileRecord record = DefaultProfileRecord(u"Actions");
    record.buttons[slot].functionCode = kFunctionAction;
    record.buttons[slot].function.actionWord = MakeActionWord(kind, static_cast<uint8_t>(slot));
    record.buttons[slot].function.path.assign(path.begin(), path.end());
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

}  // namespace
}  // namespace t7::e2e
