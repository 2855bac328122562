// The settings store and the start-up settings against Wine's real registry.
#include <windows.h>

#include <gtest/gtest.h>

#include "config/first_run.h"
#include "config/profile_manager.h"
#include "config/program_key.h"
#include "config/registry_settings_store.h"
#include "config/win32_profile_files.h"
#include "tests/config/recording_fakes.h"

namespace {

using namespace t7;

// Runs the settings store and the start-up steps against the live registry and disk, then checks
// the outcome with raw registry calls, so that a mistake in the store cannot hide itself. The
// fixture deletes the program key under HKEY_LOCAL_MACHINE and makes a folder in the temp
// directory named after the process id. Tests seed values with WriteRaw, run StartUp or call the
// store directly, and read back with ReadRaw. The process needs write access to that hive, and
// whatever the key held before the run is lost.
const wchar_t kKey[] = L"Software\\ZELVO\\T7Mouse";

struct RawValue {
  DWORD type = 0;
  std::vector<uint8_t> data;
};

// Read straight through the registry API, not through the store under test.
std::optional<RawValue> ReadRaw(const wchar_t* name) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
  RawValue v;
  DWORD size = 0;
  std::optional<RawValue> result;
  // The first query passes no buffer and learns only the size, the second fetches the bytes. A
  // value of zero length succeeds and comes back as an empty vector, which differs from nullopt
  // for a missing one.
  if (RegQueryValueExW(key, name, nullptr, &v.type, nullptr, &size) == ERROR_SUCCESS) {
    v.data.resize(size);
    if (RegQueryValueExW(key, name, nullptr, &v.type, v.data.data(), &size) == ERROR_SUCCESS) result = v;
  }
  RegCloseKey(key);
  return result;
}

// A failed ASSERT_EQ leaves only this function: the test is marked as failed, but its body goes on
// after the call.
void WriteRaw(const wchar_t* name, DWORD type, std::vector<uint8_t> data) {
  HKEY key;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &key, nullptr));
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, name, 0, type, data.data(), DWORD(data.size())));
  RegCloseKey(key);
}

bool KeyExists() {
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Each test starts without the program key and with an empty program folder.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The result is ignored because the key may well be absent. The assertion after it catches a
    // delete that left the key in place.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kKey);
    ASSERT_FALSE(KeyExists());
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"t7-registry-test-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder_.c_str(), nullptr);
    moduleDir_ = std::u16string(folder_.begin(), folder_.end());
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kKey);
    // RemoveDirectoryW removes only empty folders, so the files go first, then Profile, then its
    // parent.
    for (int k = 1; k <= 5; ++k) {
      DeleteFileW((folder_ + L"Profile\\Profile" + std::to_wstring(k) + L".cfg").c_str());
    }
    RemoveDirectoryW((folder_ + L"Profile").c_str());
    RemoveDirectoryW(folder_.c_str());
  }
  // The manager is gone on return, so what a test can check afterwards is the registry, the disk
  // and the two recorders.
  void StartUp() {
    EnsureFirstRun(store_);
    ProfileManager manager(store_, files_, prompts_, moduleDir_);
    manager.LoadProfileTable(window_);
  }

  std::wstring folder_;
  std::u16string moduleDir_;
  RegistrySettingsStore store_;
  Win32ProfileFiles files_;
  test::RecordingPrompts prompts_;
  test::RecordingWindow window_;
};

TEST_F(RegistryTest, FirstStartCreatesTheKeyFirstRunAndAnEmptyTable) {
  StartUp();
  ASSERT_TRUE(KeyExists());
  auto firstRun = ReadRaw(L"FirstRun");
  ASSERT_TRUE(firstRun);
  EXPECT_EQ(DWORD(REG_BINARY), firstRun->type);
  EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0}), firstRun->data);
  auto table = ReadRaw(L"ConfigInfo");
  ASSERT_TRUE(table);
  EXPECT_EQ(DWORD(REG_BINARY), table->type);
  EXPECT_EQ(std::vector<uint8_t>(8000, 0), table->data);
  EXPECT_FALSE(ReadRaw(L"DefaultSetting"));
  WIN32_FILE_ATTRIBUTE_DATA info;
  ASSERT_TRUE(GetFileAttributesExW((folder_ + L"Profile\\Profile1.cfg").c_str(), GetFileExInfoStandard, &info));
  EXPECT_EQ(22585u, info.nFileSizeLow);
}

TEST_F(RegistryTest, ExistingBinaryFirstRunOfAnyContentStays) {
  // The rounds share one key: each WriteRaw replaces the value of the round before. Lengths of 3,
  // 8 and 0 bytes show that only the type decides whether the value stays.
  for (const auto& content : {std::vector<uint8_t>{7, 7, 7}, std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0},
                              std::vector<uint8_t>{}}) {
    WriteRaw(L"FirstRun", REG_BINARY, content);
    StartUp();
    auto v = ReadRaw(L"FirstRun");
    ASSERT_TRUE(v);
    EXPECT_EQ(DWORD(REG_BINARY), v->type);
    EXPECT_EQ(content, v->data);
  }
}

TEST_F(RegistryTest, ValuesOfTheWrongTypeAreRewritten) {
  // These four bytes are a well-formed UTF-16 "x" with its terminator, so nothing but the type is
  // wrong with the value.
  const std::vector<uint8_t> text = {'x', 0, 0, 0};
  WriteRaw(L"FirstRun", REG_DWORD, {5, 0, 0, 0});
  WriteRaw(L"ConfigInfo", REG_SZ, text);
  StartUp();
  auto firstRun = ReadRaw(L"FirstRun");
  ASSERT_TRUE(firstRun);
  EXPECT_EQ(DWORD(REG_BINARY), firstRun->type);
  EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0}), firstRun->data);
  auto table = ReadRaw(L"ConfigInfo");
  ASSERT_TRUE(table);
  EXPECT_EQ(DWORD(REG_BINARY), table->type);
  EXPECT_EQ(std::vector<uint8_t>(8000, 0), table->data);
}

TEST_F(RegistryTest, StoreReadsWritesEnumeratesAndDeletes) {
  const std::u16string macroKey = u"Software\\ZELVO\\T7Mouse\\Macro\\";
  // With the key absent, opening and writing must both fail: WriteValue does not create the key it
  // needs.
  EXPECT_FALSE(store_.OpenKey(u"Software\\ZELVO\\T7Mouse", kKeyAllAccess));
  EXPECT_FALSE(store_.WriteValue(u"Software\\ZELVO\\T7Mouse", u"V", kValueBinary, {}));
  ASSERT_TRUE(store_.CreateKey(macroKey + u"00000002", kKeyAllAccess));
  ASSERT_TRUE(store_.CreateKey(macroKey + u"00000001", kKeyAllAccess));
  // Nothing created this key by name; it came into being as a parent of the subkeys. Registry
  // names ignore case, so lower case finds it.
  EXPECT_TRUE(store_.OpenKey(u"software\\zelvo\\t7mouse", kKeyAllAccess));

  std::vector<uint8_t> big(30000);
  // The bytes wrap at 256, as in 37 * 7 = 259, stored as 3, so a cut or slightly shifted read
  // would not compare equal.
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
  ASSERT_TRUE(store_.WriteValue(macroKey + u"00000001", u"", kValueBinary, big));
  auto v = store_.ReadValue(macroKey + u"00000001", u"");
  ASSERT_TRUE(v);
  EXPECT_EQ(kValueBinary, v->type);
  EXPECT_EQ(big, v->data);
  EXPECT_FALSE(store_.ReadValue(macroKey + u"00000001", u"missing"));

  auto names = store_.EnumSubkeys(macroKey);
  // The order of enumeration is not relied on, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::u16string>{u"00000001", u"00000002"}), names);
  EXPECT_FALSE(store_.DeleteKey(macroKey));  // still has subkeys
  EXPECT_TRUE(store_.DeleteKey(macroKey + u"00000002"));
  EXPECT_FALSE(store_.OpenKey(macroKey + u"00000002", kKeyAllAccess));
  EXPECT_EQ(1u, store_.EnumSubkeys(macroKey).size());
  EXPECT_TRUE(store_.EnumSubkeys(u"Software\\ZELVO\\NoSuchKey").empty());
}

TEST_F(RegistryTest, AProfileFileHeldOpenElsewhereIsLeftAlone) {
  StartUp();
  const std::wstring path = folder_ + L"Profile\\Profile1.cfg";
  // A share mode of 0 makes every other open of the file fail until the handle is closed.
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  ProfileManager manager(store_, files_, prompts_, moduleDir_);
  // 99 is a marker: finding 1 after the load proves that the settings were reset, not merely left
  // as they were.
  manager.Active().reportRate = 99;
  manager.LoadProfileTable(window_);
  EXPECT_EQ(1u, manager.Active().reportRate);  // the defaults
  EXPECT_EQ(SaveOutcome::NotSaved, manager.SaveActiveProfile(nullptr));
  EXPECT_TRUE(prompts_.messages.empty());
  CloseHandle(held);
  // The same call succeeds once the handle is closed, so the refusal came from the lock alone and
  // left nothing behind.
  EXPECT_EQ(SaveOutcome::SavedToFile, manager.SaveActiveProfile(nullptr));
}

}  // namespace
