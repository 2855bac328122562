#include <gtest/gtest.h>

#include "base/memory_settings_store.h"
#include "config/first_run.h"
#include "config/program_key.h"

namespace {

using namespace t7;

TEST(EnsureFirstRun, CreatesTheKeyAndKeepsAnyBinaryValue) {
  const std::vector<uint8_t> one = {1, 0, 0, 0};
  struct Case {
    const char* name;
    bool keyExists;
    std::optional<StoredValue> before;
    StoredValue after;
  };
  const Case cases[] = {
      {"first start", false, std::nullopt, {kValueBinary, one}},
      {"value missing", true, std::nullopt, {kValueBinary, one}},
      {"binary of any content", true, StoredValue{kValueBinary, {9, 8, 7, 6, 5, 4}}, {kValueBinary, {9, 8, 7, 6, 5, 4}}},
      {"empty binary", true, StoredValue{kValueBinary, {}}, {kValueBinary, {}}},
      {"not binary", true, StoredValue{kValueDword, {2, 0, 0, 0}}, {kValueBinary, one}},
  };
  for (const Case& c : cases) {
    MemorySettingsStore store;
    if (c.keyExists) store.CreateKey(kProgramKey, kKeyAllAccess);
    if (c.before) store.WriteValue(kProgramKey, kFirstRunValue, c.before->type, c.before->data);
    EnsureFirstRun(store);
    auto v = store.ReadValue(kProgramKey, kFirstRunValue);
    ASSERT_TRUE(v) << c.name;
    EXPECT_EQ(c.after.type, v->type) << c.name;
    EXPECT_EQ(c.after.data, v->data) << c.name;
    EXPECT_EQ(1u, store.ValueCount(kProgramKey)) << c.name;
  }
}

TEST(EnsureFirstRun, FailuresAreSilent) {
  MemorySettingsStore store;
  store.SetFailureRule([](MemorySettingsStore::Op op, std::u16string_view, std::u16string_view) {
    return op == MemorySettingsStore::Op::Create;
  });
  EnsureFirstRun(store);
  EXPECT_FALSE(store.KeyExists(kProgramKey));
}

}  // namespace
