/*
 * Carries out the settings store operations on the real registry under HKEY_LOCAL_MACHINE. No
 * handle is kept between calls: each one opens what it needs by path and closes it before
 * returning. Reading, writing and listing do not create keys, so CreateKey must come first for a
 * new path. Failures come back as false, nullopt or an empty list, without the Win32 error code.
 */
#include "tests/macros/registry_test_store_win.h"

#include <windows.h>

namespace t7::test {

namespace {

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// Owns one key handle for a scope; get() returns null when the open failed, so callers test that
// first.
class OpenedKey {
 public:
  OpenedKey(std::u16string_view path, uint32_t rights) {
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(path).c_str(), 0, rights, &key_) != ERROR_SUCCESS) {
      key_ = nullptr;
    }
  }
  ~OpenedKey() {
    if (key_) RegCloseKey(key_);
  }
  // A copy would close the same handle twice.
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

bool RegistryTestStore::OpenKey(std::u16string_view path, uint32_t rights) {
  return OpenedKey(path, rights).get() != nullptr;
}

bool RegistryTestStore::CreateKey(std::u16string_view path, uint32_t rights) {
  HKEY key = nullptr;
  // Creates missing parents too, and succeeds on a key that already exists.
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, Wide(path).c_str(), 0, nullptr, 0, rights, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

std::optional<StoredValue> RegistryTestStore::ReadValue(std::u16string_view path,
                                                        std::u16string_view name) {
  OpenedKey key(path, kKeyAllAccess);
  if (!key.get()) return std::nullopt;
  std::wstring valueName = Wide(name);
  DWORD type = 0, length = 0;
  // The first query, without a buffer, only fetches the length to allocate; the second reads the
  // data and reports the length actually used.
  if (RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, nullptr, &length) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  StoredValue value;
  value.data.resize(length);
  if (RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, value.data.data(), &length) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.data.resize(length);
  value.type = type;
  return value;
}

bool RegistryTestStore::WriteValue(std::u16string_view path, std::u16string_view name,
                                   uint32_t type, Bytes data) {
  OpenedKey key(path, kKeyAllAccess);
  return key.get() && RegSetValueExW(key.get(), Wide(name).c_str(), 0, type, data.data(),
                                     static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

std::vector<std::u16string> RegistryTestStore::EnumSubkeys(std::u16string_view path) {
  std::vector<std::u16string> names;
  OpenedKey key(path, kKeyAllAccess);
  if (!key.get()) return names;
  for (DWORD index = 0;; ++index) {
    wchar_t name[260];
    // Reset on every pass, because the call overwrites it with the length of the name it found.
    DWORD length = 260;
    if (RegEnumKeyExW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    names.emplace_back(name, name + length);
  }
  return names;
}

bool RegistryTestStore::DeleteKey(std::u16string_view path) {
  // Fails on a key that still has subkeys, so children must be deleted first.
  return RegDeleteKeyW(HKEY_LOCAL_MACHINE, Wide(path).c_str()) == ERROR_SUCCESS;
}

}  // namespace t7::test
