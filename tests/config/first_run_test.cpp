/*
 * Checks that EnsureFirstRun leaves a binary "FirstRun" value under the program key, and what
 * remains when one store operation fails. An in-memory store takes the place of the real one, and
 * its failure rule both records the calls and makes the chosen kind fail. The first test compares
 * the stored results, the second also the exact order of calls.
 */
#include <gtest/gtest.h>

#include "base/memory_settings_store.h"
#include "config/first_run.h"
#include "config/program_key.h"

namespace {

using namespace t7;

// Only the type decides: binary data of any length, even empty, is kept, while a DWORD is replaced
// by the four bytes of 1.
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
    // One value in total shows that nothing was added beside "FirstRun".
    EXPECT_EQ(1u, store.ValueCount(kProgramKey)) << c.name;
  }
}

// EnsureFirstRun reports nothing to its caller, so the call list and what the store holds
// afterwards are the only evidence.
TEST(EnsureFirstRun, FailuresAreSilent) {
  using Op = MemorySettingsStore::Op;
  const std::vector<uint8_t> one = {1, 0, 0, 0};
  const std::vector<uint8_t> other = {9, 8, 7, 6};
  struct Case {
    const char* name;
    bool keyExists;
    Op failing;
    std::vector<Op> calls;                  // every store call, in order
    std::optional<StoredValue> after;      // "FirstRun" afterwards
  };
  const Case cases[] = {
      // Neither opened nor created: nothing more is tried.
      {"key cannot be created", false, Op::Create, {Op::Open, Op::Create}, std::nullopt},
      // Not opened but created: "FirstRun" is written as after a first start.
      {"key cannot be opened", true, Op::Open, {Op::Open, Op::Create, Op::Write},
       StoredValue{kValueBinary, one}},
      // An unreadable value is written back from the buffer that starts as 1.
      {"value cannot be read", true, Op::Read, {Op::Open, Op::Read, Op::Write},
       StoredValue{kValueBinary, one}},
      {"value cannot be written", true, Op::Write, {Op::Open, Op::Read, Op::Write},
       StoredValue{kValueDword, other}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySettingsStore store;
    if (c.keyExists) {
      store.CreateKey(kProgramKey, kKeyAllAccess);
      store.WriteValue(kProgramKey, kFirstRunValue, kValueDword, other);
      // Stored as binary so that only the failed read can explain the write. A DWORD would be
      // replaced even after a good read.
      if (c.failing == Op::Read) store.WriteValue(kProgramKey, kFirstRunValue, kValueBinary, other);
    }
    std::vector<Op> calls;
    // Installed after the setup, so the setup calls are neither recorded nor made to fail.
    store.SetFailureRule([&](Op op, std::u16string_view, std::u16string_view) {
      calls.push_back(op);
      return op == c.failing;
    });
    EnsureFirstRun(store);
    // Taken off before the checks, whose own store calls would otherwise fail or be added to the
    // list.
    store.SetFailureRule({});
    EXPECT_EQ(c.calls, calls);
    EXPECT_EQ(c.keyExists, store.KeyExists(kProgramKey));
    auto v = store.ReadValue(kProgramKey, kFirstRunValue);
    ASSERT_EQ(c.after.has_value(), v.has_value());
    if (v) {
      EXPECT_EQ(c.after->type, v->type);
      EXPECT_EQ(c.after->data, v->data);
    }
  }
}

}  // namespace
