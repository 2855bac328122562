// The active profile and the profile table: the one ProfileRecord the program keeps in memory
// for the whole run, the five ProfileEntry records, and how they are loaded from and saved to
// the profile files and the settings store.
//
// The program owns exactly one ProfileManager (the main window creates it at start-up); every
// page edits the active record through it, in place. It is the only holder of this state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/settings_store.h"
#include "config/profile_files.h"
#include "config/profile_record.h"
#include "config/profile_window.h"
#include "config/prompts.h"

namespace t7 {

enum class SaveOutcome {
  SavedToFile,
  SavedToRegistry,  // profile 1's file could not be written; "DefaultSetting" holds it
  NotSaved,
};

// Why a switch of profile did or did not happen.
enum class SwitchOutcome {
  Switched,
  FileCreated,   // the file was missing; a default one was made, and loads next time
  CreateFailed,  // the file was missing and could not be made
  Unreadable,    // the file exists but could not be opened this time
  Rejected,      // the file was read and refused for its content (after a message)
  NoSuchEntry,
};

struct SwitchResult {
  SwitchOutcome outcome = SwitchOutcome::NoSuchEntry;
  explicit operator bool() const { return outcome == SwitchOutcome::Switched; }
  bool operator==(const SwitchResult&) const = default;
};

class ProfileManager {
 public:
  // moduleDirectory is the program's own folder, ending with a backslash; the profile files
  // live in its "Profile" folder.
  ProfileManager(SettingsStore& store, ProfileFiles& files, Prompts& prompts,
                 std::u16string moduleDirectory);

  ProfileRecord& Active() { return active_; }
  const ProfileRecord& Active() const { return active_; }
  ProfileTable& Table() { return table_; }
  const ProfileTable& Table() const { return table_; }
  size_t ActiveIndex() const { return activeIndex_; }
  ProfileEntry& ActiveEntry() { return table_.entries[activeIndex_]; }
  const ProfileEntry& ActiveEntry() const { return table_.entries[activeIndex_]; }
  uint8_t TrailingByte() const { return trailingByte_; }
  // Set once a save of profile 1 fell back to the registry; never stored.
  bool profile1InRegistry() const { return profile1InRegistry_; }

  std::u16string ProfileFolder() const;
  // "<module directory>Profile\Profile<index + 1>.cfg"
  std::u16string ProfilePath(size_t index) const;

  // Fills the active record with the defaults (empty profile name); the trailing byte stays.
  void ResetProfile();

  // 1 loaded into the active record, 0 not loaded, -1 rejected for its magic (after a
  // message). A missing file is created with defaults when createIfMissing is set. Only a
  // successful load changes the active record.
  int LoadProfileFile(std::u16string_view path, std::u16string_view displayName,
                      OwnerWindow owner, bool createIfMissing);

  // Writes a default profile with that profile name (and trailing byte 0) to one of the five
  // profile paths, creating the profile folder; the active record is not touched. False when
  // the file cannot be written or the path is not a profile path.
  bool CreateDefaultProfileFile(std::u16string_view path, std::u16string_view displayName);

  // Overwrites the active profile's existing file with the record and the kept trailing byte.
  // Shows "str_msg2" when the file is missing; when access is denied to profile 1's file,
  // keeps the record in "DefaultSetting" instead (or shows "str_msg5" when that fails too).
  SaveOutcome SaveActiveProfile(OwnerWindow owner);

  // Writes the table to "ConfigInfo"; false when the key or the value cannot be written.
  bool SaveProfileTable();

  // The start-up load: reads the table (storing it when missing or not binary), sets the
  // paths, magics and display names, and loads the first active profile that loads, or else
  // profile 1, ending with the loaded file or the defaults in the active record.
  void LoadProfileTable(ProfileWindow& mainWindow);

  // Loads profile `entry` (0..4) and makes it the active one. When it does not load, nothing
  // changes and the result is false. With an upload, the new profile is written into the
  // mouse (without progress window) before the window is refreshed.
  SwitchResult SwitchProfile(size_t entry, ProfileWindow& mainWindow, ProfileUpload* upload);

 private:
  enum class LoadOutcome { Loaded, Missing, Unreadable, Rejected };
  struct LoadedProfile {
    LoadOutcome outcome = LoadOutcome::Unreadable;
    ProfileRecord record;
    uint8_t trailingByte = 0;
    bool fromRegistry = false;
    bool created = false;  // missing, and a default file was made in its place
  };

  LoadedProfile ReadProfile(std::u16string_view path, std::u16string_view displayName,
                            OwnerWindow owner, bool createIfMissing);
  void Commit(const LoadedProfile& loaded);
  bool IsProfilePath(std::u16string_view path) const;
  void ReadTableFromStore();

  SettingsStore& store_;
  ProfileFiles& files_;
  Prompts& prompts_;
  std::u16string moduleDirectory_;

  ProfileTable table_;
  size_t activeIndex_ = 0;
  ProfileRecord active_;
  uint8_t trailingByte_ = 0;
  bool profile1InRegistry_ = false;
};

}  // namespace t7
