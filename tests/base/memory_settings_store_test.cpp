/*
 * Drives the in-memory settings store with registry-style paths, first creating, reading, listing
 * and deleting keys, then with a rule that makes chosen calls fail. Each test has its own store,
 * so nothing carries over.
 */
#include <gtest/gtest.h>

#include "base/memory_settings_store.h"

namespace {

using t7::MemorySettingsStore;

const uint8_t kBytes[] = {1, 2, 3};

TEST(MemorySettingsStore, KeysValuesAndSubkeysBehaveAsTheRegistry) {
  MemorySettingsStore store;
  EXPECT_FALSE(store.OpenKey(u"Software\\ZELVO\\T7Mouse", t7::kKeyAllAccess));
  EXPECT_FALSE(store.WriteValue(u"Software\\ZELVO\\T7Mouse", u"FirstRun", t7::kValueBinary, kBytes));
  // Creating Macro also makes its missing parents, which is why T7Mouse itself can be opened and
  // written below. The trailing backslash adds no level of its own.
  ASSERT_TRUE(store.CreateKey(u"Software\\ZELVO\\T7Mouse\\Macro\\", t7::kKeyAllAccess));
  EXPECT_TRUE(store.OpenKey(u"software\\zelvo\\t7mouse", t7::kKeyAllAccess));  // any case
  ASSERT_TRUE(store.WriteValue(u"Software\\ZELVO\\T7Mouse", u"FirstRun", t7::kValueBinary, kBytes));
  auto v = store.ReadValue(u"Software\\ZELVO\\T7Mouse", u"firstrun");
  ASSERT_TRUE(v);
  EXPECT_EQ(t7::kValueBinary, v->type);
  EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), v->data);
  EXPECT_FALSE(store.ReadValue(u"Software\\ZELVO\\T7Mouse", u"Other"));

  store.CreateKey(u"Software\\ZELVO\\T7Mouse\\Macro\\00abcdef", t7::kKeyAllAccess);
  store.CreateKey(u"Software\\ZELVO\\T7Mouse\\Macro\\00000001", t7::kKeyAllAccess);
  // The keys were created the other way round, so the list does not follow the order of creation.
  EXPECT_EQ((std::vector<std::u16string>{u"00000001", u"00abcdef"}),
            store.EnumSubkeys(u"Software\\ZELVO\\T7Mouse\\Macro\\"));
  EXPECT_FALSE(store.DeleteKey(u"Software\\ZELVO\\T7Mouse\\Macro"));  // has subkeys
  EXPECT_TRUE(store.DeleteKey(u"Software\\ZELVO\\T7Mouse\\Macro\\00abcdef"));
  EXPECT_FALSE(store.DeleteKey(u"Software\\ZELVO\\T7Mouse\\Macro\\00abcdef"));
  EXPECT_EQ(1u, store.EnumSubkeys(u"Software\\ZELVO\\T7Mouse\\Macro").size());
}

TEST(MemorySettingsStore, FailureRuleFailsOnlyTheChosenCalls) {
  MemorySettingsStore store;
  store.CreateKey(u"K", t7::kKeyAllAccess);
  store.SetFailureRule([](MemorySettingsStore::Op op, std::u16string_view, std::u16string_view name) {
    // Returning true makes the call fail, here for a write to the name Denied.
    return op == MemorySettingsStore::Op::Write && name == u"Denied";
  });
  EXPECT_FALSE(store.WriteValue(u"K", u"Denied", t7::kValueBinary, kBytes));
  EXPECT_TRUE(store.WriteValue(u"K", u"Allowed", t7::kValueBinary, kBytes));
  // One value: the refused write left nothing behind.
  EXPECT_EQ(1u, store.ValueCount(u"K"));
}

}  // namespace
