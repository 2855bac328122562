/*
 * Checks the binary layout of a macro record by encoding one in memory, altering its bytes or
 * fields, and decoding it again. Nearly every test starts from the same three-event record, so
 * expected offsets and lengths are fixed numbers. The tests cover the exact bytes, zero padding,
 * the limits on names, and stored values whose length, size field and event count disagree.
 */
#include <gtest/gtest.h>

#include <functional>

#include "macros/macro_record.h"

namespace {

using t7::MacroRecord;

// The top byte gives the kind and the low bits the value: key 0x41 down, a pause of 0x78 = 120 ms,
// key 0x41 up.
const std::vector<uint32_t> kThreeEvents{0xC0000041, 0xA0000078, 0xE0000041};

MacroRecord ThreeEventRecord() {
  MacroRecord record;
  // 64 header bytes plus three events of 4 bytes make 76.
  record.size = 76;
  record.heldLength = 76;
  record.id = 0x00ABCDEF;
  // Not zero, so that a codec that drops or clears this field fails the round trip.
  record.reserved = 0x11223344;
  record.loopCount = 0xFFFE;
  record.name = u"Ab";
  record.events = kThreeEvents;
  return record;
}

// Copies n bytes from offset at; at + n must not pass the end of b.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& b, size_t at, size_t n) {
  return {b.begin() + static_cast<std::ptrdiff_t>(at),
          b.begin() + static_cast<std::ptrdiff_t>(at + n)};
}

TEST(MacroRecord, EveryFieldSitsAtItsOffset) {
  std::vector<uint8_t> b = t7::EncodeMacroRecord(ThreeEventRecord());
  ASSERT_EQ(76u, b.size());
  EXPECT_EQ((std::vector<uint8_t>{0x4C, 0, 0, 0}), Slice(b, 0, 4));
  EXPECT_EQ((std::vector<uint8_t>{0x10, 0x00, 0xE8, 0xE8}), Slice(b, 4, 4));
  EXPECT_EQ((std::vector<uint8_t>{0xEF, 0xCD, 0xAB, 0x00}), Slice(b, 8, 4));
  EXPECT_EQ((std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11}), Slice(b, 12, 4));
  EXPECT_EQ((std::vector<uint8_t>{0xFE, 0xFF, 0, 0}), Slice(b, 16, 4));
  // The name field is 40 bytes, 20 little-endian UTF-16 units, so ASCII letters land on even
  // offsets and the rest stays zero.
  std::vector<uint8_t> name(40, 0);
  name[0] = 'A';
  name[2] = 'b';
  EXPECT_EQ(name, Slice(b, 20, 40));
  EXPECT_EQ((std::vector<uint8_t>{3, 0, 0, 0}), Slice(b, 60, 4));
  EXPECT_EQ((std::vector<uint8_t>{0x41, 0, 0, 0xC0, 0x78, 0, 0, 0xA0, 0x41, 0, 0, 0xE0}),
            Slice(b, 64, 12));

  auto decoded = t7::DecodeMacroRecord(b);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(76u, decoded->size);
  EXPECT_EQ(t7::kMacroSignature, decoded->signature);
  EXPECT_EQ(0x00ABCDEFu, decoded->id);
  EXPECT_EQ(0x11223344u, decoded->reserved);
  EXPECT_EQ(0xFFFEu, decoded->loopCount);
  EXPECT_EQ(u"Ab", decoded->name);
  EXPECT_EQ(kThreeEvents, decoded->events);
  EXPECT_EQ(76u, decoded->heldLength);
}

TEST(MacroRecord, BuilderPaddingAfterTheEventsIsWrittenAsZeros) {
  MacroRecord record = ThreeEventRecord();
  record.size = record.heldLength = 84;  // two rows were dropped delays
  std::vector<uint8_t> b = t7::EncodeMacroRecord(record);
  ASSERT_EQ(84u, b.size());
  // The events end at 64 + 3 * 4 = 76, which leaves 8 bytes up to the size of 84; the event count
  // stays 3.
  EXPECT_EQ(std::vector<uint8_t>(8, 0), Slice(b, 76, 8));
  EXPECT_EQ(3u, b[60]);
}

TEST(MacroRecord, NameIsReadUpToTheEndOfItsFieldAndWrittenWithRoomForTheNul) {
  std::vector<uint8_t> b = t7::EncodeMacroRecord(ThreeEventRecord());
  // Only the low bytes are set, as the high ones are already zero. With all 20 units filled, only
  // the field's end can stop the reader before the count at offset 60.
  for (size_t i = 0; i < 20; ++i) b[20 + 2 * i] = static_cast<uint8_t>('a' + i);  // no NUL
  auto decoded = t7::DecodeMacroRecord(b);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(u"abcdefghijklmnopqrst", decoded->name);  // 20 units, eventCount not read as text

  MacroRecord record = ThreeEventRecord();
  record.name = u"abcdefghijklmnopqrstuvwxyz";
  auto rewritten = t7::DecodeMacroRecord(t7::EncodeMacroRecord(record));
  // Writing keeps 19 units, a to s, because the twentieth holds the NUL.
  EXPECT_EQ(u"abcdefghijklmnopqrs", rewritten->name);
  EXPECT_EQ(3u, rewritten->events.size());
}

TEST(MacroRecord, FittingANameNeverSplitsASurrogatePair) {
  std::u16string name(18, u'x');
  name += u"\U0001F600";  // units 18 and 19
  // A plain cut at 19 units would keep unit 18, half of the pair, so both halves go and 18 units
  // remain.
  EXPECT_EQ(std::u16string(18, u'x'), t7::FitMacroName(name));
  EXPECT_EQ(u"short", t7::FitMacroName(u"short"));
  EXPECT_EQ(std::u16string(19, u'y'), t7::FitMacroName(std::u16string(30, u'y')));
}

// Truncated and oversized stored values: no reader goes past the bytes read, and a rewrite
// never writes more than the record holds.
TEST(MacroRecord, TruncatedAndOversizedValuesYieldOnlyWhatWasRead) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    bool decodes;
    size_t events;
    // In the cases that decode, this is the smaller of the size field and the bytes present: 70
    // bytes with size 76 give 70, and 200 bytes with size 76 give 76.
    size_t rewrittenLength;
  };
  auto setU32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { t7::WriteU32(b, at, v); };
  const Case cases[] = {
      {"intact", [](auto&) {}, true, 3, 76},
      {"cut inside the events", [](auto& b) { b.resize(70); }, true, 1, 70},
      {"cut after the header", [](auto& b) { b.resize(64); }, true, 0, 64},
      {"cut before eventCount", [](auto& b) { b.resize(60); }, true, 0, 60},
      {"cut inside the name", [](auto& b) { b.resize(59); }, false, 0, 0},
      {"empty", [](auto& b) { b.clear(); }, false, 0, 0},
      {"eventCount huge", [&](auto& b) { setU32(b, 60, 0xFFFFFFFF); }, true, 3, 76},
      {"size huge", [&](auto& b) { setU32(b, 0, 0xFFFFFFFF); }, true, 3, 76},
      {"size and eventCount huge",
       [&](auto& b) {
         setU32(b, 0, 0xFFFFFFFF);
         setU32(b, 60, 1000000);
       },
       true, 3, 76},
      {"value longer than size", [](auto& b) { b.resize(200, 0xAA); }, true, 3, 76},
      {"value longer, eventCount past size",
       [&](auto& b) {
         b.resize(200, 0xAA);
         // Thirty events would end at 64 + 120 = 184, inside the 200 bytes, so only the size of 76
         // keeps the 0xAA filler from being read as events.
         setU32(b, 60, 30);
       },
       true, 3, 76},
      {"size ends inside the events", [&](auto& b) { setU32(b, 0, 68); }, true, 1, 68},
      {"size smaller than the header", [&](auto& b) { setU32(b, 0, 10); }, true, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> stored = t7::EncodeMacroRecord(ThreeEventRecord());
    c.change(stored);
    auto decoded = t7::DecodeMacroRecord(stored);
    ASSERT_EQ(c.decodes, decoded.has_value());
    if (!decoded) continue;
    // The surviving events must be an unbroken run from the start: a cut at 70 leaves 6 bytes
    // after the header, one whole event, and the 2 odd bytes yield none.
    EXPECT_EQ(std::vector<uint32_t>(kThreeEvents.begin(),
                                    kThreeEvents.begin() + static_cast<std::ptrdiff_t>(c.events)),
              decoded->events);
    EXPECT_EQ(0x00ABCDEFu, decoded->id);
    EXPECT_EQ(u"Ab", decoded->name);
    std::vector<uint8_t> rewritten = t7::EncodeMacroRecord(*decoded);
    EXPECT_EQ(c.rewrittenLength, rewritten.size());
    // Rewrites of 60 or 10 bytes end before the event count, so there is nothing to read at offset
    // 60.
    if (rewritten.size() >= 64) {
      EXPECT_EQ(c.events, t7::ReadU32(rewritten, 60));
    }
  }
}

}  // namespace
