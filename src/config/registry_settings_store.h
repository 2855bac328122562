// The settings store on Windows: registry keys below HKEY_LOCAL_MACHINE. Each call opens and
// closes the key it needs, so no handle outlives a call.
#pragma once

#include "base/settings_store.h"

namespace t7 {

class RegistrySettingsStore final : public SettingsStore {
 public:
  bool OpenKey(std::u16string_view path, uint32_t rights) override;
  bool CreateKey(std::u16string_view path, uint32_t rights) override;
  std::optional<StoredValue> ReadValue(std::u16string_view path, std::u16string_view name) override;
  bool WriteValue(std::u16string_view path, std::u16string_view name, uint32_t type,
                  Bytes data) override;
  std::vector<std::u16string> EnumSubkeys(std::u16string_view path) override;
  bool DeleteKey(std::u16string_view path) override;
};

}  // namespace t7
