/*
 * Pins down the byte layout of the profile record and the profile table. Helpers fill each field
 * with a value of its own, the encoders turn that into bytes, and the tests read those bytes back
 * at literal offsets, so a moved or swapped field shows up. Further tests decode again and compare
 * whole structures, and cover cut input and strings that fill or exceed their field. The offsets
 * are written out as numbers so that a layout change cannot pass unnoticed.
 */
#include <gtest/gtest.h>

#include "config/profile_record.h"

namespace {

using namespace t7;

// Repeats a run of 20 characters, so a string that is cut or shifted differs from the expected
// one. Text(u'a', 259) is exactly the start of Text(u'a', 300).
std::u16string Text(char16_t first, size_t length) {
  std::u16string s;
  for (size_t i = 0; i < length; ++i) s.push_back(static_cast<char16_t>(first + i % 20));
  return s;
}

// Each field has its own base value plus i, so a mix-up of fields or of slots gives a wrong
// number. The last digit of the strings is one character, so i must stay below 10.
ButtonSlot DistinctSlot(uint32_t i) {
  ButtonSlot s;
  s.functionCode = 0x100 + i;
  s.macroPosition = 0x200 + i;
  s.function.modifiers = static_cast<uint8_t>(0x10 + i);
  s.function.key = static_cast<uint8_t>(0x20 + i);
  s.function.comboWord = 0x31323300 + i;
  s.function.actionWord = 0x41424300 + i;
  s.function.path = u"C:\\p" + std::u16string(1, u'0' + i);
  s.label = u"label" + std::u16string(1, u'0' + i);
  return s;
}

ProfileRecord DistinctRecord() {
  ProfileRecord r;
  r.magic = kProfileMagic;
  for (uint32_t i = 0; i < kSlotCount; ++i) r.buttons[i] = DistinctSlot(i);
  r.dpiLevels = {501, 1002, 2003};
  r.reportRate = 8;
  r.profileName = u"Gaming \u00e9";
  r.customColour = 0x00112233;
  r.presetColour = 0x00445566;
  r.customColourInUse = 7;
  r.presetIndex = 25;
  r.lightingMode = 3;
  r.enhancePointerPrecision = 1;
  r.pointerSpeed = 19;
  r.lightingBrightness = 9;
  r.lightingSpeed = 4;
  return r;
}

TEST(ProfileRecordCodec, EveryFieldLandsAtItsOffset) {
  const auto b = EncodeProfileRecord(DistinctRecord());
  ASSERT_EQ(22584u, b.size());
  EXPECT_EQ(kProfileMagic, ReadU32(b, 0));
  EXPECT_EQ((std::vector<uint8_t>{0xBA, 0xBA, 0x80, 0x80}), std::vector<uint8_t>(b.begin(), b.begin() + 4));
  for (size_t i = 0; i < 7; ++i) {
    // The slots follow the 4-byte magic without gaps. Slot 6 starts at 4 + 6 * 3144 = 18868 and
    // ends at 22012, where the DPI levels begin.
    const size_t slot = 4 + i * 3144;
    EXPECT_EQ(0x100 + i, ReadU32(b, slot + 0)) << i;
    EXPECT_EQ(0x200 + i, ReadU32(b, slot + 4)) << i;
    EXPECT_EQ(0x10 + i, b[slot + 8]) << i;
    EXPECT_EQ(0x20 + i, b[slot + 9]) << i;
    EXPECT_EQ(0u, ReadU16(b, slot + 10)) << i;
    EXPECT_EQ(0x31323300 + i, ReadU32(b, slot + 12)) << i;  // combination word
    EXPECT_EQ(0x41424300 + i, ReadU32(b, slot + 16)) << i;  // action word
    // 260 units take 520 bytes, so the path ends at slot + 540. The label starts at 544 and ends
    // at 1064 in the same way.
    EXPECT_EQ(u"C:\\p" + std::u16string(1, u'0' + i), ReadFixedUtf16(b, slot + 20, 260)) << i;
    EXPECT_EQ(0u, ReadU32(b, slot + 540)) << i;
    EXPECT_EQ(u"label" + std::u16string(1, u'0' + i), ReadFixedUtf16(b, slot + 544, 260)) << i;
    // The remaining 2080 bytes of a slot have no field and must be written as zeros. ASSERT stops
    // at the first wrong byte instead of reporting thousands.
    for (size_t k = slot + 1064; k < slot + 3144; ++k) ASSERT_EQ(0, b[k]) << i << " " << k;
  }
  EXPECT_EQ(501u, ReadU32(b, 22012));
  EXPECT_EQ(1002u, ReadU32(b, 22016));
  EXPECT_EQ(2003u, ReadU32(b, 22020));
  EXPECT_EQ(8u, ReadU32(b, 22024));
  EXPECT_EQ(u"Gaming \u00e9", ReadFixedUtf16(b, 22028, 260));
  EXPECT_EQ(0x00112233u, ReadU32(b, 22548));
  EXPECT_EQ(0x00445566u, ReadU32(b, 22552));
  EXPECT_EQ(7u, ReadU32(b, 22556));
  EXPECT_EQ(25u, ReadU32(b, 22560));
  EXPECT_EQ(3u, ReadU32(b, 22564));
  EXPECT_EQ(1u, ReadU32(b, 22568));
  EXPECT_EQ(19u, ReadU32(b, 22572));
  EXPECT_EQ(9u, ReadU32(b, 22576));
  EXPECT_EQ(4u, ReadU32(b, 22580));
}

TEST(ProfileRecordCodec, RoundTripsEveryField) {
  const ProfileRecord r = DistinctRecord();
  EXPECT_EQ(r, DecodeProfileRecord(EncodeProfileRecord(r)));
  const ButtonSlot s = DistinctSlot(3);
  const auto slotBytes = EncodeButtonSlot(s);
  ASSERT_EQ(3144u, slotBytes.size());
  EXPECT_EQ(s, DecodeButtonSlot(slotBytes));
  // The function record is the part of a slot from byte 8 to 544, hence 536 bytes.
  ASSERT_EQ(536u, EncodeFunctionRecord(s.function).size());
  EXPECT_EQ(s.function, DecodeFunctionRecord(EncodeFunctionRecord(s.function)));
}

TEST(ProfileRecordCodec, ShortInputReadsAsZeroPadded) {
  auto b = EncodeProfileRecord(DistinctRecord());
  // Cuts at 22018: the first level is complete and the second keeps its two low bytes. 1002 is
  // 0x03EA and fits in those two, so it still reads as 1002.
  b.resize(22012 + 6);  // cut in the middle of the second DPI level
  const ProfileRecord r = DecodeProfileRecord(b);
  EXPECT_EQ(kProfileMagic, r.magic);
  EXPECT_EQ(DistinctSlot(6), r.buttons[6]);
  EXPECT_EQ(501u, r.dpiLevels[0]);
  EXPECT_EQ(1002u & 0xFFFF, r.dpiLevels[1]);
  EXPECT_EQ(0u, r.dpiLevels[2]);
  EXPECT_EQ(u"", r.profileName);
  EXPECT_EQ(0u, r.lightingSpeed);
  // Empty input gives the same record as a default-constructed one, so its magic is not the valid
  // one.
  EXPECT_EQ(ProfileRecord{}, DecodeProfileRecord({}));
}

TEST(ProfileRecordCodec, StringFieldsStopAtTheirOwnEnd) {
  // Every unit of the label and of the following unused area non-zero: the label must yield
  // its 260 units and nothing of what follows.
  std::vector<uint8_t> b(3144, 0);
  for (size_t k = 544; k < 3144; k += 2) WriteU16(b, k, u'x');
  EXPECT_EQ(std::u16string(260, u'x'), DecodeButtonSlot(b).label);

  ButtonSlot longLabel;
  longLabel.label = Text(u'a', 300);
  const auto encoded = EncodeButtonSlot(longLabel);
  // Of 300 units only 259 are kept, because the encoder reserves the last of the 260 for the
  // terminator. The decoder alone accepts all 260, as checked above.
  EXPECT_EQ(Text(u'a', 259), DecodeButtonSlot(encoded).label);
  EXPECT_EQ(0u, ReadU16(encoded, 544 + 2 * 259));  // terminator kept
  EXPECT_EQ(0u, ReadU16(encoded, 544 + 2 * 260));  // nothing spills into the unused area
}

ProfileEntry DistinctEntry(uint32_t k) {
  ProfileEntry e;
  e.magic = kProfileEntryMagic + k;
  e.active = 10 + k;
  e.autoSwitch = 20 + k;
  e.displayName = u"Profile" + std::u16string(1, u'1' + k);
  e.filePath = u"C:\\T7\\Profile\\Profile" + std::u16string(1, u'1' + k) + u".cfg";
  e.programName = Text(u'A' + k, 260);  // no terminator in the field
  // The step of 16 per entry exceeds the seven ids, so no two values coincide. Entry 1, id 2 gives
  // 0x00ABC012.
  for (uint32_t i = 0; i < 7; ++i) e.macroIds[i] = 0x00ABC000 + 16 * k + i;
  return e;
}

TEST(ProfileTableCodec, EveryFieldOfEveryEntryLandsAtItsOffset) {
  ProfileTable t;
  for (uint32_t k = 0; k < 5; ++k) t.entries[k] = DistinctEntry(k);
  const auto b = EncodeProfileTable(t);
  ASSERT_EQ(8000u, b.size());
  for (uint32_t k = 0; k < 5; ++k) {
    // An entry is 12 bytes of numbers, three strings of 520 bytes at 12, 532 and 1052, and seven
    // ids from 1572, which ends at 1600.
    const size_t at = k * 1600;
    EXPECT_EQ(0xBEBE + k, ReadU32(b, at + 0));
    EXPECT_EQ(10 + k, ReadU32(b, at + 4));
    EXPECT_EQ(20 + k, ReadU32(b, at + 8));
    EXPECT_EQ(t.entries[k].displayName, ReadFixedUtf16(b, at + 12, 260));
    EXPECT_EQ(t.entries[k].filePath, ReadFixedUtf16(b, at + 532, 260));
    // The name was 260 units long, and the encoder dropped the last one for the terminator.
    EXPECT_EQ(Text(u'A' + k, 259), ReadFixedUtf16(b, at + 1052, 260));
    for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(0x00ABC000 + 16 * k + i, ReadU32(b, at + 1572 + 4 * i));
  }
  ASSERT_EQ(1600u, EncodeProfileEntry(t.entries[2]).size());
  EXPECT_EQ(EncodeProfileEntry(t.entries[2]),
            std::vector<uint8_t>(b.begin() + 3200, b.begin() + 4800));
}

TEST(ProfileTableCodec, RoundTripsEveryFieldAndReadsUnterminatedNamesToTheirEnd) {
  std::vector<uint8_t> b(8000, 0);
  for (uint32_t k = 0; k < 5; ++k) {
    const auto e = EncodeProfileEntry(DistinctEntry(k));
    std::copy(e.begin(), e.end(), b.begin() + k * 1600);
    // Written straight into the bytes, because the encoder would end the name with a terminator.
    // The ids at 1572 follow directly and must not be read as part of it.
    for (size_t u = 0; u < 260; ++u) WriteU16(b, k * 1600 + 1052 + 2 * u, u'Q');  // no NUL
  }
  const ProfileTable t = DecodeProfileTable(b);
  for (uint32_t k = 0; k < 5; ++k) {
    ProfileEntry expected = DistinctEntry(k);
    expected.programName = std::u16string(260, u'Q');
    EXPECT_EQ(expected, t.entries[k]) << k;
  }
  ProfileTable shortened = t;
  shortened.entries[4] = ProfileEntry{};
  // 6400 bytes hold four whole entries, so the fifth decodes as zeros.
  EXPECT_EQ(shortened, DecodeProfileTable(Bytes(b).first(6400)));
  ProfileEntry plain = DistinctEntry(1);
  // The 260-unit name from DistinctEntry would lose a unit when encoded, so a round trip needs a
  // shorter one.
  plain.programName = u"game.exe";
  EXPECT_EQ(plain, DecodeProfileEntry(EncodeProfileEntry(plain)));
}

}  // namespace
