#include <algorithm>
#include <vector>

#include "base/memory_settings_store.h"
#include "config/memory_profile_files.h"
#include "config/profile_manager.h"
#include "config/program_key.h"
#include "fuzz/exercises.h"
#include "tests/config/recording_fakes.h"

namespace t7::fuzz {

namespace {

constexpr char16_t kModuleDirectory[] = u"C:\\T7\\";

struct ProfileWorld {
  MemorySettingsStore store;
  MemoryProfileFiles files;
  test::RecordingPrompts prompts;
  ProfileManager profiles{store, files, prompts, kModuleDirectory};

  ProfileWorld() { files.AddFolder(profiles.ProfileFolder()); }
};

std::vector<uint8_t> RecordBytes(const ProfileRecord& record) { return EncodeProfileRecord(record); }

}  // namespace

bool ExerciseProfileFile(const uint8_t* data, size_t size) {
  ProfileWorld world;
  const std::u16string path = world.profiles.ProfilePath(0);
  world.files.PutFile(path, std::vector<uint8_t>(data, data + size));
  const std::vector<uint8_t> before = RecordBytes(world.profiles.Active());

  const int result = world.profiles.LoadProfileFile(path, u"Profile 1", nullptr, false);
  T7_INVARIANT(result >= -1 && result <= 1);
  // A rejected file says so once; any other outcome is silent.
  T7_INVARIANT((result == -1) == (world.prompts.messages.size() == 1));
  T7_INVARIANT(world.prompts.messages.size() <= 1);
  if (result != 1) {
    T7_INVARIANT(RecordBytes(world.profiles.Active()) == before);
    return true;
  }

  // What was loaded is what the file's record bytes say, and it survives a save and a load.
  const std::vector<uint8_t> loaded = RecordBytes(world.profiles.Active());
  T7_INVARIANT(loaded.size() == kProfileRecordSize);
  T7_INVARIANT(loaded == RecordBytes(DecodeProfileRecord(Bytes(data, std::min(size, kProfileRecordSize)))));
  T7_INVARIANT(world.profiles.SaveActiveProfile(nullptr) == SaveOutcome::SavedToFile);
  const std::vector<uint8_t>* saved = world.files.File(path);
  T7_INVARIANT(saved && saved->size() >= kProfileRecordSize);
  T7_INVARIANT(std::equal(loaded.begin(), loaded.end(), saved->begin()));
  world.profiles.ResetProfile();
  T7_INVARIANT(world.profiles.LoadProfileFile(path, u"Profile 1", nullptr, false) == 1);
  T7_INVARIANT(RecordBytes(world.profiles.Active()) == loaded);
  return true;
}

bool ExerciseProfileTable(const uint8_t* data, size_t size) {
  ProfileWorld world;
  // The first byte chooses which profile files exist, so the table's active flags meet both
  // loadable and missing files.
  const uint8_t present = size > 0 ? data[0] : 0;
  for (size_t k = 0; k < kProfileCount; ++k) {
    if (present & (1u << k)) world.profiles.CreateDefaultProfileFile(world.profiles.ProfilePath(k), u"");
  }
  world.store.CreateKey(kProgramKey, kKeyAllAccess);
  world.store.WriteValue(kProgramKey, kConfigInfoValue, (present & 0x80) ? kValueString : kValueBinary,
                         Bytes(data, size));

  test::RecordingWindow window;
  world.profiles.LoadProfileTable(window);
  T7_INVARIANT(world.profiles.ActiveIndex() < kProfileCount);
  for (size_t k = 0; k < kProfileCount; ++k) {
    const ProfileEntry& entry = world.profiles.Table().entries[k];
    T7_INVARIANT(entry.magic == kProfileEntryMagic && entry.filePath == world.profiles.ProfilePath(k));
  }
  // The active record ends as a loaded file or the defaults, never as garbage.
  T7_INVARIANT(world.profiles.Active().magic == kProfileMagic);
  // The table stays writable, and what is written reads back to the same bytes.
  T7_INVARIANT(world.profiles.SaveProfileTable());
  const auto stored = world.store.ReadValue(kProgramKey, kConfigInfoValue);
  T7_INVARIANT(stored && stored->data.size() == kProfileTableSize);
  T7_INVARIANT(EncodeProfileTable(DecodeProfileTable(stored->data)) == stored->data);
  return true;
}

}  // namespace t7::fuzz
