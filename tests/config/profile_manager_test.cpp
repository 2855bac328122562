/*
 * Drives ProfileManager against an in-memory settings store and in-memory files, while fakes
 * record the messages and the window calls. A typical test seeds the stored table and some profile
 * files, calls LoadProfileTable, and then switches, edits or saves. It checks the active record,
 * the table, the file bytes and the order of window calls. Failure rules on the two fakes pick
 * which operations fail, so each cause of failure can be tested apart from the others. The
 * language texts are shared by the whole process and affect default records and messages, so they
 * must be set before either is compared.
 */
#include <gtest/gtest.h>

#include "base/memory_settings_store.h"
#include "config/default_profile.h"
#include "config/first_run.h"
#include "config/memory_profile_files.h"
#include "config/profile_manager.h"
#include "config/program_key.h"
#include "tests/config/recording_fakes.h"
#include "text/language.h"

namespace {

using namespace t7;
using t7::test::Message;
using t7::test::RecordingPrompts;
using t7::test::RecordingWindow;

const std::u16string kModuleDir = u"C:\\T7\\";
const std::u16string kFolder = u"C:\\T7\\Profile";
// File numbers start at 1 while table entries start at 0, so entry k belongs to PathOf(k + 1). The
// digit is a single character, which limits n to 9.
std::u16string PathOf(int n) { return kFolder + u"\\Profile" + std::u16string(1, u'0' + n) + u".cfg"; }

// A profile file is the encoded record followed by one extra byte, 22584 + 1 = 22585 bytes. The
// manager has to carry that byte from load to save, so tests give it a recognisable value.
std::vector<uint8_t> FileOf(const ProfileRecord& r, uint8_t trailing) {
  auto b = EncodeProfileRecord(r);
  b.push_back(trailing);
  return b;
}

// Starts from the defaults, so the magic is valid and the record loads unless a test spoils it.
// The button labels come from the language texts set at the time of the call.
ProfileRecord Named(std::u16string name, uint32_t rate = 2) {
  ProfileRecord r = DefaultProfileRecord(name);
  r.reportRate = rate;
  return r;
}

// Gives each test an empty store, a disk with only the program folder, and a manager that has not
// loaded anything yet.
class ProfileManagerTest : public ::testing::Test {
 protected:
  ProfileManagerTest() : manager(store, files, prompts, kModuleDir) {
    // The texts outlive a single test, so they are cleared both here and in the destructor.
    // Otherwise one test's names could show up in the next.
    ClearLanguageTexts();
    for (int k = 1; k <= 5; ++k) {
      SetLanguageText(u"str_profile" + std::u16string(1, u'0' + k), u"Profile " + std::u16string(1, u'0' + k));
    }
    // The extra percent sequences are there on purpose: a message must have its path put in as
    // plain text, and running it through a printf-style formatter would alter or misread them.
    SetLanguageText(u"str_msg2", u"Cannot save %s (%d%%)");
    SetLanguageText(u"str_msg3", u"%n Bad file %s, not %s");
    SetLanguageText(u"str_msg5", u"Cannot save the profile");
    SetLanguageText(u"str_click", u"Click");
    // The Profile folder itself is left out, so a first run has to create it before it can write a
    // file.
    files.AddFolder(u"C:\\T7");
  }
  ~ProfileManagerTest() override { ClearLanguageTexts(); }

  // A stored table with the given entry marked active.
  void StoreTable(int activeEntry, uint32_t autoSwitch = 0) {
    ProfileTable t;
    // These names differ from the language texts, so a test can see which of the two the manager
    // ends up with.
    for (size_t k = 0; k < 5; ++k) t.entries[k].displayName = u"old name " + std::u16string(1, u'1' + k);
    t.entries[activeEntry].active = 1;
    t.entries[activeEntry].autoSwitch = autoSwitch;
    t.entries[activeEntry].programName = u"game.exe";
    t.entries[activeEntry].macroIds[3] = 0x123;
    // The key has to exist before a value is written under it.
    store.CreateKey(kProgramKey, kKeyAllAccess);
    store.WriteValue(kProgramKey, kConfigInfoValue, kValueBinary, EncodeProfileTable(t));
  }
  // Takes the file number, not the entry index: StoreTable(2) goes together with PutProfile(3).
  void PutProfile(int n, const ProfileRecord& r, uint8_t trailing = 0) {
    files.AddFolder(kFolder);
    files.PutFile(PathOf(n), FileOf(r, trailing));
  }
  // Gives an empty vector when the value is absent, so two absent tables compare as equal.
  std::vector<uint8_t> StoredTable() {
    auto v = store.ReadValue(kProgramKey, kConfigInfoValue);
    return v ? v->data : std::vector<uint8_t>{};
  }

  MemorySettingsStore store;
  MemoryProfileFiles files;
  RecordingPrompts prompts;
  RecordingWindow window;
  // Declared last because it is built from the members above: they are constructed before it and
  // destroyed after it.
  ProfileManager manager;
};

TEST_F(ProfileManagerTest, FirstRunStoresEmptyTableAndCreatesProfile1) {
  manager.LoadProfileTable(window);

  auto stored = store.ReadValue(kProgramKey, kConfigInfoValue);
  ASSERT_TRUE(stored);
  EXPECT_EQ(kValueBinary, stored->type);
  // Five entries of 1600 bytes give 8000. The zero table is stored before the magic, paths, names
  // and active flag are filled in, so those exist only in memory at this point.
  EXPECT_EQ(std::vector<uint8_t>(8000, 0), stored->data);

  ASSERT_NE(nullptr, files.File(PathOf(1)));
  EXPECT_EQ(FileOf(DefaultProfileRecord(u"Profile 1"), 0), *files.File(PathOf(1)));
  EXPECT_EQ(DefaultProfileRecord(u"Profile 1"), manager.Active());
  EXPECT_EQ(u"Click", manager.Active().buttons[0].label);
  EXPECT_EQ(0u, manager.ActiveIndex());
  for (size_t k = 0; k < 5; ++k) {
    const ProfileEntry& e = manager.Table().entries[k];
    EXPECT_EQ(kProfileEntryMagic, e.magic);
    EXPECT_EQ(PathOf(int(k) + 1), e.filePath);
    EXPECT_EQ(u"Profile " + std::u16string(1, u'1' + k), e.displayName);
    EXPECT_EQ(k == 0 ? 1u : 0u, e.active);
  }
  // With no active entry in the stored table, the fallback to profile 1 only marks it. No toggle
  // or program call is made.
  EXPECT_EQ((std::vector<std::string>{"mark 0"}), window.calls);
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ProfileManagerTest, StartUpLoadsTheActiveEntryAndKeepsItsTrailingByte) {
  // Entry 2 with autoSwitch 1 leads to the toggle on and program calls checked below, and its file
  // is Profile3.cfg.
  StoreTable(2, 1);
  const auto tableBefore = StoredTable();
  ProfileRecord r = Named(u"My profile");
  PutProfile(3, r, 0x5A);

  manager.LoadProfileTable(window);

  EXPECT_EQ(2u, manager.ActiveIndex());
  EXPECT_EQ(r, manager.Active());
  EXPECT_EQ(0x5A, manager.TrailingByte());
  EXPECT_EQ(0x123u, manager.ActiveEntry().macroIds[3]);
  EXPECT_EQ(u"Profile 3", manager.ActiveEntry().displayName);  // language name, not the stored one
  EXPECT_EQ(tableBefore, StoredTable());                        // a good table is not rewritten
  EXPECT_EQ((std::vector<std::string>{"toggle on", "program game.exe shown", "mark 2"}), window.calls);
  EXPECT_TRUE(files.Writes().empty());

  // Saving without any edit must give back the same file, including the 0x5A that is not part of
  // the record.
  ASSERT_EQ(SaveOutcome::SavedToFile, manager.SaveActiveProfile(nullptr));
  EXPECT_EQ(FileOf(r, 0x5A), *files.File(PathOf(3)));
}

// A missing file or one with a wrong magic is replaced by defaults. A read that fails for another
// reason says nothing about the content, so that file must stay as it is. In all four cases the
// start then falls back to profile 1.
TEST_F(ProfileManagerTest, StartUpReplacesOnlyMissingOrRejectedFiles) {
  struct Case {
    const char* name;
    bool fileExists;
    FileError readFailure;
    bool replaced;
    size_t messages;
  };
  const Case cases[] = {
      {"missing", false, FileError::None, true, 0},
      {"wrong magic", true, FileError::None, true, 1},
      {"sharing violation", true, FileError::Other, false, 0},
      {"access denied", true, FileError::AccessDenied, false, 0},
  };
  for (const Case& c : cases) {
    // Each case gets its own fakes and manager, so files, messages and rules from one case cannot
    // leak into the next.
    MemorySettingsStore caseStore;
    MemoryProfileFiles caseFiles;
    RecordingPrompts casePrompts;
    RecordingWindow caseWindow;
    ProfileManager m(caseStore, caseFiles, casePrompts, kModuleDir);
    caseFiles.AddFolder(u"C:\\T7");
    caseFiles.AddFolder(kFolder);
    ProfileTable t;
    t.entries[1].active = 1;
    caseStore.CreateKey(kProgramKey, kKeyAllAccess);
    caseStore.WriteValue(kProgramKey, kConfigInfoValue, kValueBinary, EncodeProfileTable(t));
    ProfileRecord bad = Named(u"keep me");
    // Only the cases without a read failure get a bad magic. In the other two the file is good, so
    // replacing it would destroy a usable profile.
    if (c.readFailure == FileError::None) bad.magic = 0x12345678;
    if (c.fileExists) caseFiles.PutFile(PathOf(2), FileOf(bad, 7));
    ProfileRecord first = Named(u"first", 8);
    caseFiles.PutFile(PathOf(1), FileOf(first, 0));
    // Only reads of Profile2.cfg fail, so the fallback to Profile1.cfg can still succeed.
    caseFiles.SetFailureRule([&](MemoryProfileFiles::Op op, std::u16string_view path) {
      return op == MemoryProfileFiles::Op::Read && path == PathOf(2) ? c.readFailure : FileError::None;
    });

    m.LoadProfileTable(caseWindow);

    const auto* file2 = caseFiles.File(PathOf(2));
    ASSERT_NE(nullptr, file2) << c.name;
    if (c.replaced) {
      // The fixture has a language text for profile 2, yet the new file carries the empty stored
      // name. The replacement is therefore made before the language names are put into the table.
      EXPECT_EQ(FileOf(DefaultProfileRecord(u""), 0), *file2) << c.name;  // display name as stored: empty
    } else {
      EXPECT_EQ(FileOf(bad, 7), *file2) << c.name;
    }
    EXPECT_EQ(c.messages, casePrompts.messages.size()) << c.name;
    EXPECT_EQ(0u, m.ActiveIndex()) << c.name;
    EXPECT_EQ(first, m.Active()) << c.name;
    // The active flag has to move along with the fallback, or two entries would be marked active
    // at once.
    EXPECT_EQ(0u, m.Table().entries[1].active) << c.name;
    EXPECT_EQ(1u, m.Table().entries[0].active) << c.name;
  }
}

TEST_F(ProfileManagerTest, RejectedFileMessageCarriesThePathWithoutFormatting) {
  StoreTable(1);
  ProfileRecord bad = Named(u"x");
  bad.magic = 0;
  PutProfile(2, bad);
  manager.LoadProfileTable(window);
  ASSERT_FALSE(prompts.messages.empty());
  // Only the first %s is replaced by the path. The %n in front and the second %s must come out
  // literally.
  EXPECT_EQ((Message{&window, u"Info", u"%n Bad file " + PathOf(2) + u", not %s"}), prompts.messages[0]);
}

TEST_F(ProfileManagerTest, NoLoadableFileEndsWithDefaultsEvenWhenProfile1CannotBeRead) {
  StoreTable(3);
  ProfileRecord kept = Named(u"unreadable");
  PutProfile(1, kept, 9);
  // Every profile read fails with Other, so neither the stored choice, Profile4.cfg, nor the
  // fallback, Profile1.cfg, can be loaded.
  files.SetFailureRule([](MemoryProfileFiles::Op op, std::u16string_view path) {
    return op == MemoryProfileFiles::Op::Read && path.ends_with(u".cfg") ? FileError::Other : FileError::None;
  });
  manager.ResetProfile();
  // Leaves an odd value in memory first. If the fallback skipped filling in the defaults, 77 would
  // still be there afterwards.
  manager.Active().reportRate = 77;

  manager.LoadProfileTable(window);

  EXPECT_EQ(DefaultProfileRecord(u"Profile 1"), manager.Active());
  EXPECT_EQ(0u, manager.ActiveIndex());
  EXPECT_EQ(FileOf(kept, 9), *files.File(PathOf(1)));  // left untouched
  // A failure of kind Other does not mean the file is missing, so no default file is created for
  // entry 3.
  EXPECT_EQ(nullptr, files.File(PathOf(4)));
}

TEST_F(ProfileManagerTest, TableOfWrongTypeIsRewrittenAndALongOneReadToItsSize) {
  store.CreateKey(kProgramKey, kKeyAllAccess);
  const uint8_t text[] = {'a', 0, 0, 0};
  // The value exists but is a string, so it counts as no table at all and is replaced by the 8000
  // zero bytes of a first run.
  store.WriteValue(kProgramKey, kConfigInfoValue, kValueString, text);
  manager.LoadProfileTable(window);
  auto v = store.ReadValue(kProgramKey, kConfigInfoValue);
  ASSERT_TRUE(v);
  EXPECT_EQ(kValueBinary, v->type);
  EXPECT_EQ(std::vector<uint8_t>(8000, 0), v->data);

  ProfileTable t;
  t.entries[4].active = 1;
  auto longer = EncodeProfileTable(t);
  // The first 8000 bytes are a valid table and the 0xEE tail must be ignored. Entry 4 can only be
  // found active if the read accepts the longer value.
  longer.resize(9000, 0xEE);
  store.WriteValue(kProgramKey, kConfigInfoValue, kValueBinary, longer);
  PutProfile(5, Named(u"five"));
  // A new manager stands for the next program start, since the first one already holds its table
  // in memory.
  ProfileManager second(store, files, prompts, kModuleDir);
  second.LoadProfileTable(window);
  EXPECT_EQ(4u, second.ActiveIndex());
  EXPECT_EQ(Named(u"five"), second.Active());
  EXPECT_EQ(9000u, store.ReadValue(kProgramKey, kConfigInfoValue)->data.size());  // not rewritten
}

TEST_F(ProfileManagerTest, WithoutTheKeyTheTableStaysZeroAndProfile1IsActive) {
  // Both opening and creating the key fail, so the table can be neither read nor stored.
  store.SetFailureRule([](MemorySettingsStore::Op op, std::u16string_view, std::u16string_view) {
    return op == MemorySettingsStore::Op::Open || op == MemorySettingsStore::Op::Create;
  });
  manager.LoadProfileTable(window);
  EXPECT_EQ(0u, store.ValueCount(kProgramKey));
  EXPECT_EQ(0u, manager.ActiveIndex());
  EXPECT_EQ(1u, manager.ActiveEntry().active);
  EXPECT_EQ(u"", manager.ActiveEntry().programName);
  // The profile files do not depend on the key, so Profile1.cfg is still created.
  EXPECT_NE(nullptr, files.File(PathOf(1)));
  EXPECT_FALSE(manager.SaveProfileTable());
}

TEST_F(ProfileManagerTest, ShortFileWithTheMagicReadsAsZeroPadded) {
  files.AddFolder(kFolder);
  auto bytes = EncodeProfileRecord(Named(u"short"));
  // The magic takes 4 bytes, the seven slots of 3144 bytes 22008, and the three DPI levels and the
  // report rate 16, which adds up to 22028. The trailing byte lies beyond the cut too and reads as
  // 0.
  bytes.resize(22028);  // ends before the profile name
  files.PutFile(PathOf(2), bytes);
  ASSERT_EQ(1, manager.LoadProfileFile(PathOf(2), u"", nullptr, false));
  EXPECT_EQ(Named(u"short").buttons, manager.Active().buttons);
  EXPECT_EQ(u"", manager.Active().profileName);
  EXPECT_EQ(0u, manager.Active().lightingSpeed);
  EXPECT_EQ(0, manager.TrailingByte());

  // Even padded with a zero byte this gives 0x0080BABA, not 0x8080BABA.
  files.PutFile(PathOf(3), {0xBA, 0xBA, 0x80});  // too short for the magic
  EXPECT_EQ(-1, manager.LoadProfileFile(PathOf(3), u"", nullptr, false));
  // A rejected file must not touch the active record, so the magic has to be checked before
  // anything is taken over.
  EXPECT_EQ(Named(u"short").buttons, manager.Active().buttons);  // unchanged by the rejection
}

// The first switch finds no file, writes a default one and returns false. The second finds that
// file and succeeds, so the caller has to ask twice.
TEST_F(ProfileManagerTest, SwitchToAMissingProfileCreatesItButStaysOnTheCurrentOne) {
  StoreTable(0);
  PutProfile(1, Named(u"one"));
  manager.LoadProfileTable(window);
  manager.Active().lightingMode = 2;  // an unsaved edit survives the failed switch
  const ProfileRecord before = manager.Active();
  window.calls.clear();

  EXPECT_FALSE(manager.SwitchProfile(3, window, &window));
  EXPECT_EQ(before, manager.Active());
  EXPECT_EQ(0u, manager.ActiveIndex());
  EXPECT_EQ(1u, manager.Table().entries[0].active);
  // A window is passed for the upload, yet nothing may be sent or redrawn when the switch fails.
  EXPECT_TRUE(window.calls.empty());
  ASSERT_NE(nullptr, files.File(PathOf(4)));
  EXPECT_EQ(FileOf(DefaultProfileRecord(u"Profile 4"), 0), *files.File(PathOf(4)));

  EXPECT_TRUE(manager.SwitchProfile(3, window, nullptr));
  EXPECT_EQ(DefaultProfileRecord(u"Profile 4"), manager.Active());
  EXPECT_EQ(3u, manager.ActiveIndex());
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(k == 3 ? 1u : 0u, manager.Table().entries[k].active);
  // Entry 3 has autoSwitch 0, hence toggle off. With a null third argument there is no apply call.
  EXPECT_EQ((std::vector<std::string>{"toggle off", "mark 3", "refresh"}), window.calls);
}

TEST_F(ProfileManagerTest, SwitchToACorruptProfileLeavesEverythingAsItWas) {
  StoreTable(0);
  PutProfile(1, Named(u"one"), 3);
  ProfileRecord corrupt = Named(u"corrupt");
  // Differs from the valid magic 0x8080BABA only in its lowest byte, so a partial comparison would
  // let it through.
  corrupt.magic = 0x8080BABB;
  PutProfile(2, corrupt, 4);
  manager.LoadProfileTable(window);
  const ProfileRecord before = manager.Active();
  const ProfileTable tableBefore = manager.Table();

  EXPECT_FALSE(manager.SwitchProfile(1, window, &window));
  EXPECT_EQ(before, manager.Active());
  EXPECT_EQ(tableBefore, manager.Table());
  // The corrupt file ends in 4. Still seeing 3 shows that its trailing byte was not taken over
  // ahead of the check.
  EXPECT_EQ(3, manager.TrailingByte());
  ASSERT_EQ(1u, prompts.messages.size());
  EXPECT_EQ(FileOf(corrupt, 4), *files.File(PathOf(2)));  // a switch never replaces a file
  // Valid indices are 0 to 4, so 5 is refused.
  EXPECT_FALSE(manager.SwitchProfile(5, window, &window));
}

TEST_F(ProfileManagerTest, SwitchWithUploadSendsBeforeTheRefresh) {
  StoreTable(0);
  PutProfile(1, Named(u"one"));
  PutProfile(5, Named(u"five"), 0x11);
  manager.LoadProfileTable(window);
  // Changed only in memory after loading. The switch must use this table and not read the stored
  // one again.
  manager.Table().entries[4].autoSwitch = 1;
  window.calls.clear();

  EXPECT_TRUE(manager.SwitchProfile(4, window, &window));
  // The upload comes after the entry is marked and before the window is refreshed.
  EXPECT_EQ((std::vector<std::string>{"toggle on", "mark 4", "apply", "refresh"}), window.calls);
  EXPECT_EQ(Named(u"five"), manager.Active());
  EXPECT_EQ(0x11, manager.TrailingByte());
}

// The registry is a fallback for one situation only: profile 1 when its file refuses the write. A
// message appears when the file has vanished or when that fallback fails too. The remaining
// failures are reported by the return value alone.
TEST_F(ProfileManagerTest, SaveFailuresByCause) {
  struct Case {
    const char* name;
    size_t profile;  // 0-based
    bool fileExists;
    FileError writeFailure;
    bool registryWorks;
    SaveOutcome outcome;
    std::u16string message;  // empty: none
  };
  const Case cases[] = {
      {"missing file", 2, false, FileError::None, true, SaveOutcome::NotSaved, u"Cannot save " + PathOf(3) + u" (%d%%)"},
      {"path not found", 2, true, FileError::PathNotFound, true, SaveOutcome::NotSaved, u""},
      {"other", 0, true, FileError::Other, true, SaveOutcome::NotSaved, u""},
      {"denied, profile 1", 0, true, FileError::AccessDenied, true, SaveOutcome::SavedToRegistry, u""},
      {"denied, profile 1, registry fails", 0, true, FileError::AccessDenied, false, SaveOutcome::NotSaved,
       u"Cannot save the profile"},
      {"denied, profile 3", 2, true, FileError::AccessDenied, true, SaveOutcome::NotSaved, u""},
  };
  for (const Case& c : cases) {
    MemorySettingsStore caseStore;
    MemoryProfileFiles caseFiles;
    RecordingPrompts casePrompts;
    RecordingWindow caseWindow;
    ProfileManager m(caseStore, caseFiles, casePrompts, kModuleDir);
    caseFiles.AddFolder(u"C:\\T7");
    caseFiles.AddFolder(kFolder);
    // The file is there for loading in every case, even the missing file one. Without it the load
    // would fall back to profile 1 and the case would test the wrong profile.
    caseFiles.PutFile(PathOf(int(c.profile) + 1), FileOf(Named(u"on disk"), 0));
    ProfileTable t;
    t.entries[c.profile].active = 1;
    caseStore.CreateKey(kProgramKey, kKeyAllAccess);
    caseStore.WriteValue(kProgramKey, kConfigInfoValue, kValueBinary, EncodeProfileTable(t));
    ClearLanguageTexts();  // no display names: profile 3 must not pass for profile 1
    SetLanguageText(u"str_msg2", u"Cannot save %s (%d%%)");
    SetLanguageText(u"str_msg5", u"Cannot save the profile");
    m.LoadProfileTable(caseWindow);
    ASSERT_EQ(c.profile, m.ActiveIndex()) << c.name;
    // Removed between load and save, so the save meets a file that disappeared while the program
    // was running.
    if (!c.fileExists) caseFiles.RemoveFile(PathOf(int(c.profile) + 1));
    // Set after the load, so only the save sees the failure. The missing file case needs no rule,
    // because the absent file fails by itself.
    caseFiles.SetFailureRule([&](MemoryProfileFiles::Op op, std::u16string_view) {
      return op == MemoryProfileFiles::Op::WriteExisting ? c.writeFailure : FileError::None;
    });
    caseStore.SetFailureRule([&](MemorySettingsStore::Op op, std::u16string_view, std::u16string_view) {
      return !c.registryWorks && op == MemorySettingsStore::Op::Write;
    });
    // Makes the active record differ from the copy on disk, so the registry value checked below
    // must come from memory.
    m.Active().pointerSpeed = 15;

    EXPECT_EQ(c.outcome, m.SaveActiveProfile(&caseWindow)) << c.name;
    if (c.message.empty()) {
      EXPECT_TRUE(casePrompts.messages.empty()) << c.name;
    } else {
      ASSERT_EQ(1u, casePrompts.messages.size()) << c.name;
      EXPECT_EQ((Message{&caseWindow, u"Info", c.message}), casePrompts.messages[0]) << c.name;
    }
    auto setting = caseStore.ReadValue(kProgramKey, kDefaultSettingValue);
    EXPECT_EQ(c.outcome == SaveOutcome::SavedToRegistry, setting.has_value()) << c.name;
    EXPECT_EQ(c.outcome == SaveOutcome::SavedToRegistry, m.profile1InRegistry()) << c.name;
    if (setting) {
      // The registry copy is the bare record of 22584 bytes, without the trailing byte a file has.
      EXPECT_EQ(EncodeProfileRecord(m.Active()), setting->data) << c.name;
    }
    if (!c.fileExists) {
      // A save must not bring back a file that was removed.
      EXPECT_EQ(nullptr, caseFiles.File(PathOf(int(c.profile) + 1))) << c.name;
    }
  }
}

TEST_F(ProfileManagerTest, AfterARegistrySaveProfile1LoadsFromTheRegistryWhileTheValueIsARecord) {
  PutProfile(1, Named(u"file copy"), 0x42);
  manager.LoadProfileTable(window);
  // Denying the write to profile 1 is what sends the save to the registry. Reads still work, which
  // the later loads from the file need.
  files.SetFailureRule([](MemoryProfileFiles::Op op, std::u16string_view) {
    return op == MemoryProfileFiles::Op::WriteExisting ? FileError::AccessDenied : FileError::None;
  });
  ProfileRecord edited = Named(u"registry copy", 8);
  edited.magic = 0;  // the registry copy is taken without a magic check
  manager.Active() = edited;
  ASSERT_EQ(SaveOutcome::SavedToRegistry, manager.SaveActiveProfile(nullptr));
  // Overwrites the active record, so the next load has to bring the saved one back for the
  // comparison to hold.
  manager.Active() = Named(u"something else");

  ASSERT_EQ(1, manager.LoadProfileFile(PathOf(1), u"", nullptr, false));
  EXPECT_EQ(edited, manager.Active());
  // The registry value has no room for the trailing byte, so the 0x42 that came with the file has
  // to remain in force.
  EXPECT_EQ(0x42, manager.TrailingByte());

  // A value that is not a whole record counts as a failed read: the file is used.
  struct Bad {
    uint32_t type;
    size_t size;
  };
  // A record is 22584 bytes. The cases are one byte short, one byte long, and the right length
  // with the wrong type. The fill of ones would decode to something other than the file copy.
  for (Bad bad : {Bad{kValueBinary, 22583}, Bad{kValueBinary, 22585}, Bad{kValueDword, 22584}}) {
    store.WriteValue(kProgramKey, kDefaultSettingValue, bad.type, std::vector<uint8_t>(bad.size, 1));
    ASSERT_EQ(1, manager.LoadProfileFile(PathOf(1), u"", nullptr, false)) << bad.size;
    EXPECT_EQ(Named(u"file copy"), manager.Active()) << bad.size;
  }
}

TEST_F(ProfileManagerTest, WritesStayInTheProfileFolderAndTheProgramKey) {
  EXPECT_FALSE(manager.CreateDefaultProfileFile(u"C:\\Windows\\win.ini", u"x"));
  // Being inside the folder is not enough: the path must belong to one of the five profiles.
  EXPECT_FALSE(manager.CreateDefaultProfileFile(kFolder + u"\\Profile6.cfg", u"x"));
  EXPECT_TRUE(files.Writes().empty());

  std::vector<std::u16string> storeWrites;
  // Used only to listen: it notes the path of each write or create and returns false, so nothing
  // fails.
  store.SetFailureRule([&](MemorySettingsStore::Op op, std::u16string_view path, std::u16string_view) {
    if (op == MemorySettingsStore::Op::Write || op == MemorySettingsStore::Op::Create) {
      storeWrites.emplace_back(path);
    }
    return false;
  });
  StoreTable(1);
  manager.LoadProfileTable(window);
  manager.SwitchProfile(4, window, nullptr);
  // The first switch only creates Profile5.cfg and the second one loads it, so both the creating
  // and the loading path are covered.
  manager.SwitchProfile(4, window, nullptr);
  manager.SaveActiveProfile(nullptr);
  manager.SaveProfileTable();
  for (const auto& path : files.Writes()) {
    EXPECT_TRUE(path == kFolder || path.starts_with(kFolder + u"\\")) << std::string(path.begin(), path.end());
  }
  // Keeps the loop above from passing merely because nothing was written.
  EXPECT_FALSE(files.Writes().empty());
  for (const auto& path : storeWrites) EXPECT_EQ(kProgramKey, path);
}

TEST_F(ProfileManagerTest, ResetFillsTheDefaultsWithAnEmptyName) {
  PutProfile(1, Named(u"custom"), 0x33);
  manager.LoadProfileTable(window);
  manager.ResetProfile();
  EXPECT_EQ(DefaultProfileRecord(u""), manager.Active());
  // The trailing byte belongs to the file and not to the record, so a reset leaves it alone.
  EXPECT_EQ(0x33, manager.TrailingByte());
}

// A standard user where Windows does not keep per-user copies: the machine's key and profile
// folder read but refuse every change (every open of the key asks for write rights, so it
// fails too). The configurator still starts on the machine's first profile without a word,
// switches between the profiles that exist, keeps edits in memory, and tells only the failed
// save of profile 1; the machine's copies stay as they were.
TEST_F(ProfileManagerTest, ReadOnlyMachinePlacesStillStartSwitchAndTellTheFailedSave) {
  // The store is filled before its failure rule is set, because the rule would refuse these writes
  // as well.
  StoreTable(2);
  const ProfileRecord first = Named(u"machine one", 8), second = Named(u"machine two", 1);
  PutProfile(1, first, 0x21);
  PutProfile(2, second, 0x22);
  store.WriteValue(kProgramKey, kFirstRunValue, kValueBinary, std::vector<uint8_t>{1, 0, 0, 0});
  const auto tableBefore = StoredTable();
  const size_t valuesBefore = store.ValueCount(kProgramKey);
  using StoreOp = MemorySettingsStore::Op;
  store.SetFailureRule([](StoreOp op, std::u16string_view, std::u16string_view) {
    return op == StoreOp::Open || op == StoreOp::Create || op == StoreOp::Write || op == StoreOp::Delete;
  });
  files.SetFailureRule([](MemoryProfileFiles::Op op, std::u16string_view) {
    return op == MemoryProfileFiles::Op::Read ? FileError::None : FileError::AccessDenied;
  });

  EnsureFirstRun(store);
  manager.LoadProfileTable(window);
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(0u, manager.ActiveIndex());  // the table cannot be opened: profile 1
  EXPECT_EQ(first, manager.Active());
  EXPECT_EQ(0x21, manager.TrailingByte());

  manager.Active().pointerSpeed = 17;
  const ProfileRecord edited = manager.Active();
  // The file refuses the write, then the registry fallback refuses too, and that second failure is
  // the one that is told.
  EXPECT_EQ(SaveOutcome::NotSaved, manager.SaveActiveProfile(&window));
  ASSERT_EQ(1u, prompts.messages.size());
  EXPECT_EQ((Message{&window, u"Info", u"Cannot save the profile"}), prompts.messages[0]);
  EXPECT_FALSE(manager.profile1InRegistry());
  EXPECT_EQ(edited, manager.Active());  // the edit stays on screen
  EXPECT_FALSE(manager.SaveProfileTable());

  // Switching only has to read a file, so it works although nothing can be written.
  EXPECT_TRUE(manager.SwitchProfile(1, window, nullptr));
  EXPECT_EQ(second, manager.Active());
  // Profile 2 has no registry fallback, so its denied save returns NotSaved without a message.
  EXPECT_EQ(SaveOutcome::NotSaved, manager.SaveActiveProfile(&window));
  EXPECT_FALSE(manager.SwitchProfile(3, window, nullptr));  // no file, and none can be made
  EXPECT_EQ(1u, manager.ActiveIndex());
  EXPECT_EQ(second, manager.Active());
  EXPECT_EQ(1u, prompts.messages.size()) << "only profile 1's failed save is told";

  EXPECT_TRUE(files.Writes().empty());
  EXPECT_EQ(FileOf(first, 0x21), *files.File(PathOf(1)));
  EXPECT_EQ(FileOf(second, 0x22), *files.File(PathOf(2)));
  EXPECT_EQ(nullptr, files.File(PathOf(4)));
  // Lifted first, so the stored table can be read again for the comparison.
  store.SetFailureRule({});
  EXPECT_EQ(tableBefore, StoredTable());
  EXPECT_EQ(valuesBefore, store.ValueCount(kProgramKey));
}

}  // namespace
