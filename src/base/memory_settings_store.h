// In-memory settings store for tests and the command-line tools, with injectable failures.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "base/settings_store.h"

namespace t7 {

class MemorySettingsStore final : public SettingsStore {
 public:
  enum class Op { Open, Create, Read, Write, Enum, Delete };
  // Return true to make that call fail (name is empty for key operations).
  using FailureRule = std::function<bool(Op, std::u16string_view path, std::u16string_view name)>;

  MemorySettingsStore();
  ~MemorySettingsStore() override;

  void SetFailureRule(FailureRule rule) { fail_ = std::move(rule); }

  bool OpenKey(std::u16string_view path, uint32_t rights) override;
  bool CreateKey(std::u16string_view path, uint32_t rights) override;
  std::optional<StoredValue> ReadValue(std::u16string_view path,
                                       std::u16string_view name) override;
  bool WriteValue(std::u16string_view path, std::u16string_view name, uint32_t type,
                  Bytes data) override;
  std::vector<std::u16string> EnumSubkeys(std::u16string_view path) override;
  bool DeleteKey(std::u16string_view path) override;

  // Test helpers that bypass failure rules.
  bool KeyExists(std::u16string_view path) const;
  size_t ValueCount(std::u16string_view path) const;

 private:
  struct Key;
  Key* Find(std::u16string_view path) const;
  bool Fails(Op op, std::u16string_view path, std::u16string_view name) const;

  std::unique_ptr<Key> root_;
  FailureRule fail_;
};

}  // namespace t7
