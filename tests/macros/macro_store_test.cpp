/*
 * Checks CMacroStore against a settings store in memory, so results can be compared with the raw
 * bytes under the macro keys. Tests fill that store through SaveMacro, or put bytes straight under
 * a key to plant records that saving would refuse. Failure rules make chosen store operations
 * fail, and the recorded prompts show what the user would have been told. The last test replaces
 * the fixed set of used ids with usage read from a profile table.
 */
#include <gtest/gtest.h>

#include "macros/macro_builder.h"
#include "macros/profile_macro_usage.h"
#include "tests/macros/macro_test_fakes.h"
#include "text/language.h"

namespace {

using t7::CMacroStore;
using t7::MacroDeleteResult;
using t7::MacroListEntry;
using t7::MacroRecord;
using t7::MemorySettingsStore;
using Op = t7::MemorySettingsStore::Op;

// Builds a record of one key press, down and up of 0x41. heldLength never drops below 72, the 64
// bytes before the events plus 2 * 4 for the events, so a smaller size such as 60 changes only
// what the record claims.
MacroRecord Record(uint32_t id, std::u16string name, uint32_t size = 72,
                   uint32_t signature = t7::kMacroSignature) {
  MacroRecord record;
  record.size = size;
  record.heldLength = std::max<uint32_t>(size, 72);
  record.signature = signature;
  record.id = id;
  record.name = std::move(name);
  record.events = {0xC0000041, 0xE0000041};
  return record;
}

class MacroStoreTest : public ::testing::Test {
 protected:
  MemorySettingsStore settings;
  t7::test::FixedUsage usage;
  t7::test::RecordedMessages messages;
  const int page = 0;  // stands for the owner window
  // Declared last because it is built from the members above, which are initialised before it and
  // destroyed after it.
  CMacroStore store{settings, usage, messages, &page};
};

// A record is listed when either its size or its signature is acceptable: size 60 with the right
// signature and size 100 with a wrong one both pass, size 64 with a wrong one does not. Saving is
// stricter and needs both.
TEST_F(MacroStoreTest, ListingTakesIdsFromRecordsAndSkipsWhatItCannotAccept) {
  EXPECT_TRUE(store.EnumMacros().empty());  // no root key
  // The key name says 1 but the record says 0x77, and the listing must give 0x77.
  t7::test::PutMacroValue(settings, u"00000001", t7::EncodeMacroRecord(Record(0x77, u"Seventy")));
  auto short60 = t7::EncodeMacroRecord(Record(2, u"Sixty", 60));
  short60.resize(60);
  t7::test::PutMacroValue(settings, u"00000002", short60);
  t7::test::PutMacroValue(settings, u"00000003",
                          t7::EncodeMacroRecord(Record(3, u"Unsigned", 100, 0x12340010)));
  t7::test::PutMacroValue(settings, u"00000004",
                          t7::EncodeMacroRecord(Record(4, u"Neither", 64, 0x12340010)));
  t7::test::PutMacroValue(settings, u"00000005", t7::EncodeMacroRecord(Record(5, u"Text")),
                          t7::kValueString);
  // One byte shorter than the 60-byte record that is still listed.
  t7::test::PutMacroValue(settings, u"00000006", std::vector<uint8_t>(59, 0xE8));
  settings.CreateKey(std::u16string(t7::kMacroRoot) + u"00000007", t7::kKeyAllAccess);  // no value
  t7::test::PutMacroValue(settings, u"00000008", t7::EncodeMacroRecord(Record(8, u"Unreadable")));
  // Only opening key 8 fails, which must cost that one entry and not the whole listing.
  settings.SetFailureRule([](Op op, std::u16string_view path, std::u16string_view) {
    return op == Op::Open && path.ends_with(u"00000008");
  });
  EXPECT_EQ((std::vector<MacroListEntry>{{0x77, u"Seventy"}, {2, u"Sixty"}, {3, u"Unsigned"}}),
            store.EnumMacros());
}

TEST_F(MacroStoreTest, LoadingNeedsABinaryValueUnderTheIdsKey) {
  EXPECT_FALSE(store.LoadMacro(0xABCDEF));
  // The id turns into eight lowercase hex digits, so 0xABCDEF is looked up as 00abcdef.
  t7::test::PutMacroValue(settings, u"00abcdef", t7::EncodeMacroRecord(Record(0xABCDEF, u"Hex")));
  auto loaded = store.LoadMacro(0xABCDEF);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(u"Hex", loaded->name);
  EXPECT_EQ(2u, loaded->events.size());
  // The bytes are those of a good record; the value type alone makes the load fail.
  t7::test::PutMacroValue(settings, u"00000009", t7::EncodeMacroRecord(Record(9, u"Dword")),
                          t7::kValueDword);
  EXPECT_FALSE(store.LoadMacro(9));
}

TEST_F(MacroStoreTest, SavingDemandsSizeAndSignatureAndCreatesTheKeys) {
  EXPECT_FALSE(store.SaveMacro(Record(1, u"a", 60)));
  EXPECT_FALSE(store.SaveMacro(Record(1, u"a", 100, 0x12340010)));
  // Both refusals come before any key is created, so even the macro root is absent.
  EXPECT_FALSE(settings.KeyExists(t7::kMacroRoot));

  ASSERT_TRUE(store.SaveMacro(Record(0xABCDEF, u"First")));
  auto value = settings.ReadValue(u"Software\\ZELVO\\T7Mouse\\Macro\\00abcdef", u"");
  ASSERT_TRUE(value);
  EXPECT_EQ(t7::kValueBinary, value->type);
  EXPECT_EQ(t7::EncodeMacroRecord(Record(0xABCDEF, u"First")), value->data);

  // A second save under the same id overwrites the value in place, leaving one subkey.
  ASSERT_TRUE(store.SaveMacro(Record(0xABCDEF, u"Second")));
  EXPECT_EQ(u"Second", store.LoadMacro(0xABCDEF)->name);
  EXPECT_EQ(1u, settings.EnumSubkeys(t7::kMacroRoot).size());
}

TEST_F(MacroStoreTest, SavingNeverWritesMoreThanTheRecordHolds) {
  // size claims 0x100000 bytes while only 72 are held, and the stored length must follow
  // heldLength.
  MacroRecord claimsMore = Record(5, u"Big", 0x100000);
  claimsMore.heldLength = 72;
  ASSERT_TRUE(store.SaveMacro(claimsMore));
  EXPECT_EQ(72u, settings.ReadValue(t7::MacroKeyPath(5), u"")->data.size());
}

TEST_F(MacroStoreTest, SavingReportsAFailedCreateOrWrite) {
  const Op failing[] = {Op::Create, Op::Write};
  for (Op op : failing) {
    // Each pass replaces the rule, so by the second pass creating keys works again and only the
    // write fails.
    settings.SetFailureRule(t7::test::FailEvery(op));
    EXPECT_FALSE(store.SaveMacro(Record(1, u"a")));
  }
}

TEST_F(MacroStoreTest, RenamingRewritesTheNameOrShowsTheRenameError) {
  EXPECT_FALSE(store.RenameMacro(0x42, u"Nobody"));  // never saved: no message
  EXPECT_TRUE(messages.boxes.empty());

  ASSERT_TRUE(store.SaveMacro(Record(0x42, u"Old")));
  EXPECT_TRUE(store.RenameMacro(0x42, u"New name"));
  auto renamed = store.LoadMacro(0x42);
  EXPECT_EQ(u"New name", renamed->name);
  EXPECT_EQ(2u, renamed->events.size());

  // The macro is found this time and only writing it back fails, which is the case that shows a
  // box, owned by the page given to the constructor.
  settings.SetFailureRule(t7::test::FailEvery(Op::Write));
  EXPECT_FALSE(store.RenameMacro(0x42, u"Refused"));
  EXPECT_EQ((std::vector<std::u16string>{u"Warning|      Rename Error     "}), messages.boxes);
  EXPECT_EQ((std::vector<t7::OwnerWindow>{&page}), messages.owners);
}

TEST_F(MacroStoreTest, RenamingATruncatedRecordKeepsTheEventsItReallyHolds) {
  auto bytes = t7::EncodeMacroRecord(Record(0x43, u"Cut"));
  // The cut leaves 64 bytes plus one 4-byte event, so the rename must store a count of 1 at offset
  // 60 instead of carrying over the stale 2.
  bytes.resize(68);  // size still says 72, eventCount 2
  t7::test::PutMacroValue(settings, u"00000043", bytes);
  ASSERT_TRUE(store.RenameMacro(0x43, u"Mended"));
  auto value = settings.ReadValue(t7::MacroKeyPath(0x43), u"");
  EXPECT_EQ(68u, value->data.size());
  EXPECT_EQ(1u, t7::ReadU32(value->data, 60));
  EXPECT_EQ(u"Mended", store.LoadMacro(0x43)->name);
}

TEST_F(MacroStoreTest, DeletingReportsWhatHappened) {
  t7::SetLanguageText(u"str_macro_msg8", u"The macro is in use");
  ASSERT_TRUE(store.SaveMacro(Record(0x10, u"Used")));
  ASSERT_TRUE(store.SaveMacro(Record(0x11, u"Free")));
  // Takes effect although the store already exists, because usage is asked at the time of the
  // delete.
  usage.ids = {0x10};

  EXPECT_EQ(MacroDeleteResult::InUse, store.DeleteMacro(0x10));
  EXPECT_EQ((std::vector<std::u16string>{u"The macro is in use"}), messages.infos);
  EXPECT_TRUE(store.LoadMacro(0x10));

  EXPECT_EQ(MacroDeleteResult::NotStored, store.DeleteMacro(0x99));

  settings.SetFailureRule(t7::test::FailEvery(Op::Delete));
  EXPECT_EQ(MacroDeleteResult::Failed, store.DeleteMacro(0x11));
  EXPECT_TRUE(store.LoadMacro(0x11));
  settings.SetFailureRule(nullptr);
  EXPECT_EQ(MacroDeleteResult::Deleted, store.DeleteMacro(0x11));
  EXPECT_FALSE(store.LoadMacro(0x11));
  // Still just the message for the macro in use; the missing id, the failed delete and the
  // successful one add none.
  EXPECT_EQ(1u, messages.infos.size());
  // The texts are not part of the fixture, so they would otherwise remain set for later tests.
  t7::ClearLanguageTexts();
}

TEST(ProfileTableMacroUsage, EveryMacroIdOfEveryEntryCounts) {
  t7::ProfileTable table;
  table.entries[4].macroIds[2] = 0xABC;  // button 3 of profile 5
  table.entries[0].macroIds[6] = 0xDEF;
  t7::ProfileTableMacroUsage usage(table);
  EXPECT_TRUE(usage.IsMacroInUse(0xABC));
  EXPECT_TRUE(usage.IsMacroInUse(0xDEF));
  EXPECT_FALSE(usage.IsMacroInUse(0x123));

  t7::SetLanguageText(u"str_macro_msg8", u"assigned");
  MemorySettingsStore settings;
  t7::test::RecordedMessages messages;
  CMacroStore store(settings, usage, messages);
  ASSERT_TRUE(store.SaveMacro(Record(0xABC, u"Used")));
  EXPECT_EQ(MacroDeleteResult::InUse, store.DeleteMacro(0xABC));
  EXPECT_EQ(std::vector<std::u16string>{u"assigned"}, messages.infos);
  // The usage object sees this change to the table without being rebuilt, so the same delete now
  // goes through.
  table.entries[4].macroIds[2] = 0;
  EXPECT_EQ(MacroDeleteResult::Deleted, store.DeleteMacro(0xABC));
  t7::ClearLanguageTexts();
}

}  // namespace
