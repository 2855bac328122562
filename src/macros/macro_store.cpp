/*
 * Lists, loads, saves, renames and deletes macro records in the settings store, with ReadRecord
 * behind every read. Loading applies no acceptance test, listing takes a record that meets either
 * of two conditions, and saving demands both, so a listed macro can still fail to be renamed. A
 * rename is a load, a change of name and a save.
 */
#include "macros/macro_store.h"

#include <algorithm>
#include <cstdio>

#include "text/language.h"

namespace t7 {

namespace {

// Eight digits and the terminator fill the buffer, and the terminator stays out of the result: id
// 0x1A gives 0000001a.
std::u16string KeyName(uint32_t id) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", id);
  return std::u16string(text, text + 8);
}

// The listing's acceptance test; saving demands both conditions.
bool IsListable(const MacroRecord& record) {
  // A record of size 64 with the magic is listed, though SaveMacro refuses it.
  return record.size >= kMacroMinSaveSize || record.HasMagic();
}

std::optional<MacroRecord> ReadRecord(SettingsStore& settings, const std::u16string& path) {
  if (!settings.OpenKey(path, kKeyAllAccess)) return std::nullopt;
  std::optional<StoredValue> value = settings.ReadValue(path, u"");
  if (!value || value->type != kValueBinary) return std::nullopt;
  return DecodeMacroRecord(value->data);
}

}  // namespace

std::u16string MacroKeyPath(uint32_t id) { return std::u16string(kMacroRoot) + KeyName(id); }

std::vector<MacroListEntry> CMacroStore::EnumMacros() {
  std::vector<MacroListEntry> list;
  if (!settings_.OpenKey(kMacroRoot, kKeyAllAccess)) return list;
  for (const std::u16string& subkey : settings_.EnumSubkeys(kMacroRoot)) {
    std::optional<MacroRecord> record = ReadRecord(settings_, std::u16string(kMacroRoot) + subkey);
    if (record && IsListable(*record)) list.push_back({record->id, record->name});
  }
  return list;
}

CMacroStore::MacroPositions CMacroStore::ListMacroPositions(size_t limit) {
  MacroPositions scan;
  if (!settings_.OpenKey(kMacroRoot, kKeyAllAccess)) return scan;
  std::vector<std::u16string> subkeys = settings_.EnumSubkeys(kMacroRoot);
  scan.more = subkeys.size() > limit;
  // The min keeps resize from padding a short list with empty names. With 5 subkeys and a limit of
  // 3, more is true and 3 positions come back.
  subkeys.resize(std::min(subkeys.size(), limit));
  for (const std::u16string& subkey : subkeys) {
    std::optional<MacroRecord> record = ReadRecord(settings_, std::u16string(kMacroRoot) + subkey);
    if (record && IsListable(*record)) {
      scan.positions.push_back(MacroListEntry{record->id, record->name});
    } else {
      scan.positions.push_back(std::nullopt);
    }
  }
  return scan;
}

std::optional<MacroRecord> CMacroStore::LoadMacro(uint32_t id) {
  return ReadRecord(settings_, MacroKeyPath(id));
}

bool CMacroStore::SaveMacro(const MacroRecord& record) {
  if (record.size < kMacroMinSaveSize || !record.HasMagic()) return false;
  std::u16string path = MacroKeyPath(record.id);
  if (!settings_.OpenKey(path, kKeyAllAccess)) {
    // A missing macro key is created only once its root has been opened or created.
    if (!settings_.OpenKey(kMacroRoot, kKeyAllAccess) &&
        !settings_.CreateKey(kMacroRoot, kKeyAllAccess)) {
      return false;
    }
    if (!settings_.CreateKey(path, kKeyAllAccess)) return false;
  }
  return settings_.WriteValue(path, u"", kValueBinary, EncodeMacroRecord(record));
}

bool CMacroStore::RenameMacro(uint32_t id, std::u16string_view newName) {
  std::optional<MacroRecord> record = LoadMacro(id);
  if (!record) return false;
  record->name = FitMacroName(newName);
  // A record that SaveMacro's own test turns down counts as a failed save and brings up the
  // message too.
  if (SaveMacro(*record)) return true;
  prompts_.ShowMessage(owner_, kWarningCaption, kRenameErrorText);
  return false;
}

MacroDeleteResult CMacroStore::DeleteMacro(uint32_t id) {
  // Asked before the key is looked for, so an id in use but not stored gives InUse, not NotStored.
  if (usage_.IsMacroInUse(id)) {
    prompts_.ShowInformation(owner_, LanguageText(u"str_macro_msg8"), false);
    return MacroDeleteResult::InUse;
  }
  std::u16string path = MacroKeyPath(id);
  if (!settings_.OpenKey(path, kKeyAllAccess)) return MacroDeleteResult::NotStored;
  return settings_.DeleteKey(path) ? MacroDeleteResult::Deleted : MacroDeleteResult::Failed;
}

}  // namespace t7
