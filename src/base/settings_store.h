// The machine-wide settings store: registry keys under HKEY_LOCAL_MACHINE in the program, an
// in-memory tree in tests. Paths are backslash-separated key paths below the hive, compared
// without regard to ASCII case as the registry does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/little_endian.h"

namespace t7 {

inline constexpr uint32_t kValueBinary = 3;      // REG_BINARY
inline constexpr uint32_t kValueString = 1;      // REG_SZ
inline constexpr uint32_t kValueDword = 4;       // REG_DWORD
inline constexpr uint32_t kKeyAllAccess = 0x2001F;  // read, set value, create subkey

struct StoredValue {
  uint32_t type = 0;
  std::vector<uint8_t> data;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // True when the key exists and opens with the rights.
  virtual bool OpenKey(std::u16string_view path, uint32_t rights) = 0;
  // Creates the key and any missing parents (opening it when it exists); true on success.
  virtual bool CreateKey(std::u16string_view path, uint32_t rights) = 0;
  // An empty name is the key's unnamed (default) value.
  virtual std::optional<StoredValue> ReadValue(std::u16string_view path,
                                               std::u16string_view name) = 0;
  // Fails when the key does not exist.
  virtual bool WriteValue(std::u16string_view path, std::u16string_view name, uint32_t type,
                          Bytes data) = 0;
  // Names of the direct subkeys, in the store's enumeration order; empty when the key is
  // missing.
  virtual std::vector<std::u16string> EnumSubkeys(std::u16string_view path) = 0;
  // Deletes a key that has no subkeys; true on success.
  virtual bool DeleteKey(std::u16string_view path) = 0;
};

}  // namespace t7
