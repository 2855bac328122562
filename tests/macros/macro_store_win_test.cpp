// The macro store against the real registry under HKEY_LOCAL_MACHINE.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "macros/macro_builder.h"
#include "tests/macros/macro_test_fakes.h"
#include "config/registry_settings_store.h"
#include "text/language.h"

namespace {

using t7::EventRow;
using t7::RowType;

// The fixture deletes the keys of these ids before and after each test, so they must not belong to
// macros worth keeping on the machine.
constexpr uint32_t kIds[] = {0x00F1E0AB, 0x00F1E0CD, 0x00F1E0EF};

// Copies unit by unit, which keeps the text intact because wchar_t is 16 bits wide on Windows.
std::wstring KeyPath(uint32_t id) {
  std::u16string path = t7::MacroKeyPath(id);
  return std::wstring(path.begin(), path.end());
}

// Reads the default value with the Win32 calls directly, so the bytes are seen without the store's
// own checks. A value over 4096 bytes makes the query fail and gives nullopt, as does a missing
// key; type may be null.
std::optional<std::vector<uint8_t>> RawValue(uint32_t id, DWORD* type) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyPath(id).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::vector<uint8_t> data(4096);
  DWORD length = static_cast<DWORD>(data.size());
  LONG status = RegQueryValueExW(key, nullptr, nullptr, type, data.data(), &length);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return std::nullopt;
  data.resize(length);
  return data;
}

bool KeyExists(const wchar_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The keys a save may create, deepest last; the test removes those it created.
const wchar_t* const kParentKeys[] = {L"Software\\ZELVO", L"Software\\ZELVO\\T7Mouse",
                                      L"Software\\ZELVO\\T7Mouse\\Macro"};

// Runs the store on the machine's real registry, so it needs write access to HKEY_LOCAL_MACHINE
// and must leave behind only what was there before.
class MacroStoreRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to run before the first save, which creates missing parents; afterwards there is no
    // telling whose keys they are.
    for (size_t i = 0; i < std::size(kParentKeys); ++i) existed_[i] = KeyExists(kParentKeys[i]);
    // Clears what an interrupted earlier run may have left, so each test starts without its ids.
    RemoveTestKeys();
  }
  void TearDown() override {
    RemoveTestKeys();
    // Counts down from the deepest key, indexes 2, 1, 0, because RegDeleteKeyW refuses a key that
    // still has subkeys. For the same reason a parent that has gained other subkeys stays.
    for (size_t i = std::size(kParentKeys); i-- > 0;) {
      if (!existed_[i]) RegDeleteKeyW(HKEY_LOCAL_MACHINE, kParentKeys[i]);
    }
    t7::ClearLanguageTexts();
  }
  static void RemoveTestKeys() {
    for (uint32_t id : kIds) RegDeleteKeyW(HKEY_LOCAL_MACHINE, KeyPath(id).c_str());
  }
  bool Save(uint32_t id, std::u16string name, std::vector<EventRow> rows) {
    // The built record is dereferenced unchecked, so the rows passed in must be ones that
    // BuildMacroRecord accepts.
    return store.SaveMacro(*t7::BuildMacroRecord(rows, u"2", id, name));
  }
  // The listing restricted to this test's macros, in the registry's order.
  std::vector<t7::MacroListEntry> OurMacros() {
    // The machine may hold macros of its own, so counts and names are compared only for the ids in
    // kIds.
    std::vector<t7::MacroListEntry> ours;
    for (const auto& entry : store.EnumMacros()) {
      if (std::count(std::begin(kIds), std::end(kIds), entry.id)) ours.push_back(entry);
    }
    return ours;
  }

  bool existed_[std::size(kParentKeys)] = {};
  t7::RegistrySettingsStore registry;
  t7::test::FixedUsage usage;
  t7::test::RecordedMessages messages;
  t7::CMacroStore store{registry, usage, messages};
};

TEST_F(MacroStoreRegistry, SavesUnderLowercaseHexKeysAsBinaryValues) {
  // The leading delay counts towards the size but yields no event: 64 + 3 * 4 = 76 bytes, while
  // the count at offset 60 is 2 and loading returns just the down and up of 0x41.
  ASSERT_TRUE(Save(kIds[0], u"First",
                   {{RowType::Delay, 5}, {RowType::KeyDown, 0x41}, {RowType::KeyUp, 0x41}}));
  DWORD type = 0;
  auto raw = RawValue(kIds[0], &type);
  ASSERT_TRUE(raw);
  EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
  EXPECT_EQ(76u, raw->size());
  EXPECT_EQ(76u, t7::ReadU32(*raw, 0));
  EXPECT_EQ(2u, t7::ReadU32(*raw, 60));

  // Registry lookups ignore case, so only the enumerated name can prove that the key was created
  // in lowercase.
  auto names = registry.EnumSubkeys(t7::kMacroRoot);
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), u"00f1e0ab"));
  EXPECT_EQ((std::vector<uint32_t>{0xC0000041, 0xE0000041}), store.LoadMacro(kIds[0])->events);
}

TEST_F(MacroStoreRegistry, ListsRenamesAndDeletes) {
  t7::SetLanguageText(u"str_macro_msg8", u"assigned");
  ASSERT_TRUE(Save(kIds[0], u"One", {{RowType::KeyDown, 0x41}}));
  ASSERT_TRUE(Save(kIds[1], u"Two", {{RowType::KeyDown, 0x42}}));
  ASSERT_TRUE(Save(kIds[2], u"Three", {{RowType::KeyDown, 0x43}}));
  auto listed = OurMacros();
  ASSERT_EQ(3u, listed.size());
  std::vector<std::u16string> listedNames;
  for (const auto& entry : listed) listedNames.push_back(entry.name);
  // Sorting makes the comparison independent of the order in which the registry lists the keys.
  std::sort(listedNames.begin(), listedNames.end());
  EXPECT_EQ((std::vector<std::u16string>{u"One", u"Three", u"Two"}), listedNames);

  EXPECT_TRUE(store.RenameMacro(kIds[1], u"Renamed"));
  EXPECT_EQ(u"Renamed", store.LoadMacro(kIds[1])->name);

  usage.ids = {kIds[2]};
  EXPECT_EQ(t7::MacroDeleteResult::InUse, store.DeleteMacro(kIds[2]));
  EXPECT_TRUE(store.LoadMacro(kIds[2]));
  EXPECT_EQ((std::vector<std::u16string>{u"assigned"}), messages.infos);

  EXPECT_EQ(t7::MacroDeleteResult::Deleted, store.DeleteMacro(kIds[0]));
  // Looks past the store to confirm that the key itself is gone, not merely hidden from loading.
  EXPECT_FALSE(RawValue(kIds[0], nullptr));
  EXPECT_EQ(t7::MacroDeleteResult::NotStored, store.DeleteMacro(kIds[0]));
  EXPECT_EQ(2u, OurMacros().size());
}

TEST_F(MacroStoreRegistry, ATruncatedValueLoadsOnlyWhatItHolds) {
  ASSERT_TRUE(Save(kIds[0], u"Cut", {{RowType::KeyDown, 0x41}, {RowType::KeyUp, 0x41}}));
  auto raw = *RawValue(kIds[0], nullptr);
  raw.resize(68);
  // The count now claims far more events than the value holds. Loading must go by the length, (68
  // - 64) / 4 = 1 event, and the rename then writes that 1 back in place of the false count.
  t7::WriteU32(raw, 60, 0xFFFFFFFF);
  HKEY key = nullptr;
  // Written through the registry directly, since the aim is a value whose count and length
  // disagree.
  ASSERT_EQ(ERROR_SUCCESS,
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyPath(kIds[0]).c_str(), 0, KEY_SET_VALUE, &key));
  RegSetValueExW(key, nullptr, 0, REG_BINARY, raw.data(), static_cast<DWORD>(raw.size()));
  RegCloseKey(key);

  EXPECT_EQ((std::vector<uint32_t>{0xC0000041}), store.LoadMacro(kIds[0])->events);
  ASSERT_TRUE(store.RenameMacro(kIds[0], u"Mended"));
  auto rewritten = *RawValue(kIds[0], nullptr);
  EXPECT_EQ(68u, rewritten.size());
  EXPECT_EQ(1u, t7::ReadU32(rewritten, 60));
}

}  // namespace
