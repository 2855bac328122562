/*
 * Moves profiles between the files, the settings store and the one record held in memory. Reading
 * is split in two: ReadProfile returns a candidate and its outcome without touching the active
 * record, and Commit takes the candidate over once the caller has accepted it. Start-up loading,
 * switching and plain loading all go through this pair and differ in how they react to a missing,
 * unreadable or rejected file. Saving goes to the file of the active index, so that index has to
 * follow the record whenever another profile becomes active.
 */
#include "config/profile_manager.h"

#include <optional>

#include "config/default_profile.h"
#include "config/program_key.h"
#include "text/language.h"

namespace t7 {

namespace {

constexpr std::u16string_view kInfoTitle = u"Info";
constexpr std::u16string_view kProfileNameKeys[kProfileCount] = {
    u"str_profile1", u"str_profile2", u"str_profile3", u"str_profile4", u"str_profile5"};

// The message texts come from the language file, so they are never used as format strings:
// the path takes the place of the first "%s" and every other character stands as it is.
std::u16string WithPath(std::u16string_view text, std::u16string_view path) {
  std::u16string out(text);
  // Only the first match is replaced: "%s and %s" keeps its second "%s", and a text without one
  // comes back unchanged.
  size_t at = out.find(u"%s");
  if (at != std::u16string::npos) out.replace(at, 2, path);
  return out;
}

// File layout: the encoded record, then one extra byte at offset kProfileRecordSize, where
// ReadProfile picks it up again. The registry value holds the record alone.
std::vector<uint8_t> FileBytes(const ProfileRecord& record, uint8_t trailingByte) {
  std::vector<uint8_t> bytes = EncodeProfileRecord(record);
  bytes.push_back(trailingByte);
  return bytes;
}

}  // namespace

ProfileManager::ProfileManager(SettingsStore& store, ProfileFiles& files, Prompts& prompts,
                               std::u16string moduleDirectory)
    : store_(store), files_(files), prompts_(prompts), moduleDirectory_(std::move(moduleDirectory)) {}

std::u16string ProfileManager::ProfileFolder() const { return moduleDirectory_ + u"Profile"; }

std::u16string ProfileManager::ProfilePath(size_t index) const {
  // Adds the index to the character '1', so 0 gives Profile1.cfg and 4 gives Profile5.cfg. This
  // works for single digits only; callers keep the index below kProfileCount.
  return ProfileFolder() + u"\\Profile" + std::u16string(1, static_cast<char16_t>(u'1' + index)) + u".cfg";
}

bool ProfileManager::IsProfilePath(std::u16string_view path) const {
  for (size_t k = 0; k < kProfileCount; ++k) {
    // An exact comparison: another letter case or a relative spelling of the same file does not
    // match.
    if (path == ProfilePath(k)) return true;
  }
  return false;
}

void ProfileManager::ResetProfile() { active_ = DefaultProfileRecord(u""); }

// Changes no member, but it can show a message and create a file. The outcome tells the caller
// whether the record may be committed.
ProfileManager::LoadedProfile ProfileManager::ReadProfile(std::u16string_view path,
                                                          std::u16string_view displayName,
                                                          OwnerWindow owner, bool createIfMissing) {
  LoadedProfile loaded;
  // The flag starts false in each run and is set by SaveActiveProfile, so a value left in the
  // store by an earlier run is not consulted until a save falls back again.
  if (profile1InRegistry_ && path == ProfilePath(0)) {
    // A value of another type or size is no profile record: fall back to the file.
    auto value = store_.ReadValue(kProgramKey, kDefaultSettingValue);
    if (value && value->type == kValueBinary && value->data.size() == kProfileRecordSize) {
      loaded.outcome = LoadOutcome::Loaded;
      loaded.record = DecodeProfileRecord(value->data);
      loaded.fromRegistry = true;
      return loaded;
    }
  }

  FileReadResult file = files_.Read(path, kProfileFileSize);
  if (file.error != FileError::None) {
    if (file.error == FileError::FileNotFound || file.error == FileError::PathNotFound) {
      // The outcome stays Missing even when the default file was made; the new file is not read
      // back here, and the created flag tells the two cases apart.
      if (createIfMissing) loaded.created = CreateDefaultProfileFile(path, displayName);
      loaded.outcome = LoadOutcome::Missing;
    } else {
      loaded.outcome = LoadOutcome::Unreadable;
    }
    return loaded;
  }
  // A short file reads as zero-padded.
  loaded.record = DecodeProfileRecord(file.data);
  // The decoder ignores everything past the record, so the extra byte is fetched here; a file that
  // ends with or before the record gives 0.
  loaded.trailingByte = file.data.size() > kProfileRecordSize ? file.data[kProfileRecordSize] : 0;
  // The magic is the only content check. A file cut off after its first four bytes can still pass,
  // with the remaining fields as zeros.
  if (loaded.record.magic != kProfileMagic) {
    prompts_.ShowMessage(owner, kInfoTitle, WithPath(LanguageText(u"str_msg3"), path));
    loaded.outcome = LoadOutcome::Rejected;
    return loaded;
  }
  loaded.outcome = LoadOutcome::Loaded;
  return loaded;
}

void ProfileManager::Commit(const LoadedProfile& loaded) {
  active_ = loaded.record;
  // The registry value has no trailing byte, so the one already held is kept for the next save to
  // the file. The active index is left to the callers.
  if (!loaded.fromRegistry) trailingByte_ = loaded.trailingByte;
}

int ProfileManager::LoadProfileFile(std::u16string_view path, std::u16string_view displayName,
                                    OwnerWindow owner, bool createIfMissing) {
  LoadedProfile loaded = ReadProfile(path, displayName, owner, createIfMissing);
  switch (loaded.outcome) {
    case LoadOutcome::Loaded:
      Commit(loaded);
      return 1;
    case LoadOutcome::Rejected:
      return -1;
    // Missing and Unreadable both give 0, also when a default file has just been created.
    default:
      return 0;
  }
}

bool ProfileManager::CreateDefaultProfileFile(std::u16string_view path,
                                              std::u16string_view displayName) {
  // Refused before anything is created or truncated, so a caller-supplied path cannot overwrite a
  // file outside the five.
  if (!IsProfilePath(path)) return false;
  files_.CreateFolder(ProfileFolder());  // an existing folder is fine; a failure shows below
  return files_.CreateOrTruncate(path, FileBytes(DefaultProfileRecord(displayName), 0)) ==
         FileError::None;
}

SaveOutcome ProfileManager::SaveActiveProfile(OwnerWindow owner) {
  const std::u16string path = ProfilePath(activeIndex_);
  // WriteExisting does not create a file, so a deleted profile is reported instead of silently
  // reappearing.
  switch (files_.WriteExisting(path, FileBytes(active_, trailingByte_))) {
    case FileError::None:
      return SaveOutcome::SavedToFile;
    case FileError::FileNotFound:
      prompts_.ShowMessage(owner, kInfoTitle, WithPath(LanguageText(u"str_msg2"), path));
      return SaveOutcome::NotSaved;
    case FileError::AccessDenied:
      // Only profile 1 has a place in the registry. It is told by its index: comparing display
      // names would take every profile for the first when the language lacks the names.
      if (activeIndex_ != 0) return SaveOutcome::NotSaved;
      if (store_.OpenKey(kProgramKey, kKeyAllAccess) &&
          store_.WriteValue(kProgramKey, kDefaultSettingValue, kValueBinary, EncodeProfileRecord(active_))) {
        // Set only after the value was written; from here on ReadProfile tries the registry first
        // for profile 1.
        profile1InRegistry_ = true;
        return SaveOutcome::SavedToRegistry;
      }
      prompts_.ShowMessage(owner, kInfoTitle, LanguageText(u"str_msg5"));
      return SaveOutcome::NotSaved;
    // A missing folder and other errors, such as a sharing violation, end here without a message.
    default:
      return SaveOutcome::NotSaved;
  }
}

bool ProfileManager::SaveProfileTable() {
  return store_.OpenKey(kProgramKey, kKeyAllAccess) &&
         store_.WriteValue(kProgramKey, kConfigInfoValue, kValueBinary, EncodeProfileTable(table_));
}

// Relies on LoadProfileTable having cleared the table: when nothing usable is stored, those empty
// entries are what gets written.
void ProfileManager::ReadTableFromStore() {
  bool created = false;
  if (!store_.OpenKey(kProgramKey, kKeyAllAccess)) {
    if (!store_.CreateKey(kProgramKey, kKeyAllAccess)) return;  // the table stays all zero
    created = true;
  }
  auto value = store_.ReadValue(kProgramKey, kConfigInfoValue);
  const bool usable = value && value->type == kValueBinary;
  if (usable) table_ = DecodeProfileTable(value->data);  // at most the table's 8000 bytes
  // Stores the table as it is before LoadProfileTable fills in paths, magics and names.
  if (created || !usable) {
    store_.WriteValue(kProgramKey, kConfigInfoValue, kValueBinary, EncodeProfileTable(table_));
  }
}

void ProfileManager::LoadProfileTable(ProfileWindow& mainWindow) {
  table_ = ProfileTable{};
  ReadTableFromStore();
  for (size_t k = 0; k < kProfileCount; ++k) {
    // The stored path is always replaced, so the entries follow the program's folder when it has
    // moved.
    table_.entries[k].filePath = ProfilePath(k);
    table_.entries[k].magic = kProfileEntryMagic;
  }

  std::optional<size_t> loadedEntry;
  // The first flagged entry that loads wins. With entries 1 and 3 flagged and Profile2.cfg
  // missing, a default Profile2.cfg is made, entry 1 loses its flag and Profile4.cfg is tried
  // next.
  for (size_t k = 0; k < kProfileCount; ++k) {
    ProfileEntry& entry = table_.entries[k];
    if (!entry.active) continue;
    LoadedProfile loaded = ReadProfile(ProfilePath(k), entry.displayName, mainWindow.Owner(), true);
    if (loaded.outcome == LoadOutcome::Loaded) {
      Commit(loaded);
      loadedEntry = k;
      break;
    }
    entry.active = 0;
    // A missing file was just created; a file that exists but cannot be opened (sharing, an
    // I/O error) may still be good and is left alone.
    if (loaded.outcome == LoadOutcome::Rejected) CreateDefaultProfileFile(ProfilePath(k), entry.displayName);
  }

  // Runs after the loop, so default files made above carry the stored names, while the fallback
  // below uses the names from the language file.
  for (size_t k = 0; k < kProfileCount; ++k) {
    table_.entries[k].displayName = LanguageText(kProfileNameKeys[k]);
  }

  if (loadedEntry) {
    activeIndex_ = *loadedEntry;
    const ProfileEntry& entry = table_.entries[activeIndex_];
    mainWindow.ShowAutoSwitchToggle(entry.autoSwitch != 0);
    mainWindow.ShowAutoSwitchProgram(entry.programName, entry.autoSwitch != 0);
  } else {
    activeIndex_ = 0;
    ProfileEntry& first = table_.entries[0];
    // Creation is off because the branch below makes the default file itself, for a missing and a
    // rejected file alike.
    LoadedProfile loaded = ReadProfile(ProfilePath(0), first.displayName, mainWindow.Owner(), false);
    if (loaded.outcome == LoadOutcome::Loaded) {
      Commit(loaded);
    } else {
      if (loaded.outcome != LoadOutcome::Unreadable) {
        CreateDefaultProfileFile(ProfilePath(0), first.displayName);
      }
      // The defaults go into memory even if the file could not be written or was left alone as
      // unreadable.
      active_ = DefaultProfileRecord(first.displayName);
      trailingByte_ = 0;
    }
    first.active = 1;
  }
  mainWindow.MarkActiveProfile(activeIndex_);
}

SwitchResult ProfileManager::SwitchProfile(size_t entry, ProfileWindow& mainWindow,
                                           ProfileUpload* upload) {
  // Checked first because the entry indexes the table and forms the file name.
  if (entry >= kProfileCount) return {SwitchOutcome::NoSuchEntry};
  LoadedProfile loaded = ReadProfile(ProfilePath(entry), table_.entries[entry].displayName,
                                     mainWindow.Owner(), true);
  // Unless it loaded, the active profile stays as it was.
  switch (loaded.outcome) {
    case LoadOutcome::Loaded:
      break;
    case LoadOutcome::Missing:
      return {loaded.created ? SwitchOutcome::FileCreated : SwitchOutcome::CreateFailed};
    case LoadOutcome::Unreadable:
      return {SwitchOutcome::Unreadable};
    case LoadOutcome::Rejected:
      return {SwitchOutcome::Rejected};
  }
  Commit(loaded);
  // Moves together with the record; otherwise the next save would write this profile into the
  // previous one's file.
  activeIndex_ = entry;
  mainWindow.ShowAutoSwitchToggle(table_.entries[entry].autoSwitch != 0);
  // Clearing all flags before setting one leaves exactly one active entry, even if the stored
  // table had several. The change is in memory until SaveProfileTable runs.
  for (ProfileEntry& e : table_.entries) e.active = 0;
  table_.entries[entry].active = 1;
  mainWindow.MarkActiveProfile(entry);
  if (upload) upload->ApplyProfile(false);
  mainWindow.Refresh();
  return {SwitchOutcome::Switched};
}

}  // namespace t7
