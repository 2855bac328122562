/*
 * Keeps settings as a tree of keys in memory, each node holding its child keys and its values in
 * maps ordered without regard to ASCII case. Paths are split at backslashes and walked down from
 * the root, which exists from construction on. The calls of the settings interface ask the failure
 * rule before they touch the tree, so a call made to fail changes nothing.
 */
#include "base/memory_settings_store.h"

namespace t7 {

namespace {

char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }

// Orders names by their folded code units, a shorter name before a longer one it begins.
// is_transparent lets find() take a string_view without building a string. Only A to Z fold, so
// names differing in the case of an accented letter stay distinct.
struct CaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
      char16_t x = FoldAscii(a[i]), y = FoldAscii(b[i]);
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
};

// Drops empty parts, so "\a\\b\" yields a and b, and an empty path yields nothing, which the
// callers take as the root. The parts are views into the caller's text and must not outlive it.
std::vector<std::u16string_view> SplitPath(std::u16string_view path) {
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

struct MemorySettingsStore::Key {
  std::map<std::u16string, std::unique_ptr<Key>, CaseInsensitiveLess> children;
  std::map<std::u16string, StoredValue, CaseInsensitiveLess> values;
};

MemorySettingsStore::MemorySettingsStore() : root_(std::make_unique<Key>()) {}
// Defaulted here rather than in the header because destroying root_ needs the complete Key.
MemorySettingsStore::~MemorySettingsStore() = default;

bool MemorySettingsStore::Fails(Op op, std::u16string_view path,
                                std::u16string_view name) const {
  return fail_ && fail_(op, path, name);
}

MemorySettingsStore::Key* MemorySettingsStore::Find(std::u16string_view path) const {
  Key* key = root_.get();
  for (auto part : SplitPath(path)) {
    auto it = key->children.find(part);
    if (it == key->children.end()) return nullptr;
    key = it->second.get();
  }
  return key;
}

bool MemorySettingsStore::OpenKey(std::u16string_view path, uint32_t) {
  return !Fails(Op::Open, path, {}) && Find(path) != nullptr;
}

bool MemorySettingsStore::CreateKey(std::u16string_view path, uint32_t) {
  if (Fails(Op::Create, path, {})) return false;
  Key* key = root_.get();
  for (auto part : SplitPath(path)) {
    // An existing key keeps the spelling it was first created with, since the map finds it under
    // any ASCII case.
    auto& child = key->children[std::u16string(part)];
    if (!child) child = std::make_unique<Key>();
    key = child.get();
  }
  return true;
}

std::optional<StoredValue> MemorySettingsStore::ReadValue(std::u16string_view path,
                                                          std::u16string_view name) {
  if (Fails(Op::Read, path, name)) return std::nullopt;
  Key* key = Find(path);
  if (!key) return std::nullopt;
  auto it = key->values.find(name);
  if (it == key->values.end()) return std::nullopt;
  return it->second;
}

bool MemorySettingsStore::WriteValue(std::u16string_view path, std::u16string_view name,
                                     uint32_t type, Bytes data) {
  if (Fails(Op::Write, path, name)) return false;
  Key* key = Find(path);
  if (!key) return false;
  // Replaces type and data together; the bytes are copied, so the caller's buffer may go
  // afterwards.
  key->values[std::u16string(name)] = StoredValue{type, {data.begin(), data.end()}};
  return true;
}

std::vector<std::u16string> MemorySettingsStore::EnumSubkeys(std::u16string_view path) {
  std::vector<std::u16string> names;
  if (Fails(Op::Enum, path, {})) return names;
  if (Key* key = Find(path)) {
    // Names come out in the map's case-folded order, not in order of creation.
    for (const auto& [name, child] : key->children) names.push_back(name);
  }
  return names;
}

bool MemorySettingsStore::DeleteKey(std::u16string_view path) {
  if (Fails(Op::Delete, path, {})) return false;
  auto parts = SplitPath(path);
  // An empty path means the root, which has no parent to be erased from and must stay for Find.
  if (parts.empty()) return false;
  Key* parent = root_.get();
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    auto it = parent->children.find(parts[i]);
    if (it == parent->children.end()) return false;
    parent = it->second.get();
  }
  auto it = parent->children.find(parts.back());
  // Only subkeys block a deletion; the values of the key go with it.
  if (it == parent->children.end() || !it->second->children.empty()) return false;
  parent->children.erase(it);
  return true;
}

bool MemorySettingsStore::KeyExists(std::u16string_view path) const {
  return Find(path) != nullptr;
}

size_t MemorySettingsStore::ValueCount(std::u16string_view path) const {
  Key* key = Find(path);
  return key ? key->values.size() : 0;
}

}  // namespace t7
