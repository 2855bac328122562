/*
 * Each method opens the key it needs through a local RegKey, does its registry calls and lets the
 * destructor close the handle on every return path. Failures come back as false, nullopt or the
 * names gathered so far; the Windows error code is not passed on. Writing and deleting need an
 * existing key, so CreateKey has to come first for a new path.
 */
#include <windows.h>

#include "config/registry_settings_store.h"
#include "win/text_win.h"

namespace t7 {

namespace {

// Key paths may end in a backslash ("...\Macro\"); the registry functions get them without.
std::wstring KeyPath(std::u16string_view path) {
  while (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
  return std::wstring(path.begin(), path.end());
}

using win::Wide;

// Owns one registry handle at most. Open or Create is called once per object, because a second
// success would overwrite the handle without closing the first.
class RegKey {
 public:
  RegKey() = default;
  ~RegKey() {
    if (key_) RegCloseKey(key_);
  }
  // A copy would close the same handle twice.
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  bool Open(std::u16string_view path, REGSAM rights) {
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyPath(path).c_str(), 0, rights, &key_) == ERROR_SUCCESS;
  }
  bool Create(std::u16string_view path, REGSAM rights) {
    // Opens the key if it exists, otherwise creates it together with missing parent keys.
    return RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyPath(path).c_str(), 0, nullptr,
                           REG_OPTION_NON_VOLATILE, rights, nullptr, &key_, nullptr) == ERROR_SUCCESS;
  }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

bool RegistrySettingsStore::OpenKey(std::u16string_view path, uint32_t rights) {
  // The temporary closes its handle when the statement ends, so the result only tells whether the
  // key opens with these rights.
  return RegKey().Open(path, rights);
}

bool RegistrySettingsStore::CreateKey(std::u16string_view path, uint32_t rights) {
  return RegKey().Create(path, rights);
}

std::optional<StoredValue> RegistrySettingsStore::ReadValue(std::u16string_view path,
                                                            std::u16string_view name) {
  RegKey key;
  if (!key.Open(path, KEY_QUERY_VALUE)) return std::nullopt;
  const std::wstring valueName = Wide(name);
  // The value may change size between the two calls; try again while it grows.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0, size = 0;
    // Without a buffer this call only reports the size.
    if (RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    StoredValue value;
    value.data.resize(size);
    LONG rc = RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type,
                               size ? value.data.data() : nullptr, &size);
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS) return std::nullopt;
    value.type = type;
    // The value may have shrunk since it was measured, so only the bytes delivered are kept.
    value.data.resize(size);
    return value;
  }
  return std::nullopt;
}

bool RegistrySettingsStore::WriteValue(std::u16string_view path, std::u16string_view name,
                                       uint32_t type, Bytes data) {
  RegKey key;
  if (!key.Open(path, KEY_SET_VALUE)) return false;
  return RegSetValueExW(key.get(), Wide(name).c_str(), 0, type, data.data(),
                        static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

std::vector<std::u16string> RegistrySettingsStore::EnumSubkeys(std::u16string_view path) {
  std::vector<std::u16string> names;
  RegKey key;
  if (!key.Open(path, KEY_ENUMERATE_SUB_KEYS)) return names;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];  // the registry's limit on key names
    // In: the buffer's capacity; out: the name's length without terminator. It must therefore be
    // reset for each key.
    DWORD length = 256;
    LONG rc = RegEnumKeyExW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (rc != ERROR_SUCCESS) break;
    names.emplace_back(name, name + length);
  }
  return names;
}

bool RegistrySettingsStore::DeleteKey(std::u16string_view path) {
  RegKey key;
  DWORD subkeys = 0;
  // A key with subkeys is refused, so a tree has to be deleted from its leaves upwards.
  if (!key.Open(path, KEY_QUERY_VALUE) ||
      RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
      subkeys != 0) {
    return false;
  }
  return RegDeleteKeyW(HKEY_LOCAL_MACHINE, KeyPath(path).c_str()) == ERROR_SUCCESS;
}

}  // namespace t7
