/*
 * Pins how key and pause rows become a stored macro record, and how the loop text beside them is
 * read. Rows go to BuildMacroRecord, which merges neighbouring pauses in the caller's vector,
 * leaves a leading pause out of the events and packs kind and value into 32-bit words. Merging,
 * loop counts and decimal parsing are also tested alone.
 */
#include <gtest/gtest.h>

#include "macros/macro_builder.h"

namespace {

using t7::EventRow;
using t7::RowType;

EventRow Down(uint32_t vk) { return {RowType::KeyDown, vk}; }
EventRow Up(uint32_t vk) { return {RowType::KeyUp, vk}; }
EventRow Delay(uint32_t ms) { return {RowType::Delay, ms}; }

TEST(BuildMacroRecord, MergesDelaysDropsLeadingOnesAndSizesByRows) {
  // The two leading pauses merge to 100 ms and stay in the rows but give no event. The size still
  // counts that row: 64 + 4 * 4 = 80 for four rows, with three events.
  std::vector<EventRow> rows{Delay(40), Delay(60), Down(0x41), Delay(120), Up(0x41)};
  auto record = t7::BuildMacroRecord(rows, u"1", 0x123456, u"Macro");
  ASSERT_TRUE(record);
  EXPECT_EQ((std::vector<EventRow>{Delay(100), Down(0x41), Delay(120), Up(0x41)}), rows);
  EXPECT_EQ(80u, record->size);
  EXPECT_EQ(80u, record->heldLength);
  EXPECT_EQ(t7::kMacroSignature, record->signature);
  EXPECT_EQ(0x123456u, record->id);
  EXPECT_EQ(u"Macro", record->name);
  EXPECT_EQ(1u, record->loopCount);
  EXPECT_EQ((std::vector<uint32_t>{0xC0000041, 0xA0000078, 0xE0000041}), record->events);
}

TEST(BuildMacroRecord, NoRowsBuildsNothingAndDelaysOnlyBuildNoEvents) {
  std::vector<EventRow> none;
  EXPECT_FALSE(t7::BuildMacroRecord(none, u"1", 1, u"x"));
  std::vector<EventRow> delays{Delay(5), Delay(7)};
  auto record = t7::BuildMacroRecord(delays, u"3", 1, u"x");
  ASSERT_TRUE(record);
  // One merged row gives 64 + 4 = 68, although no event is kept.
  EXPECT_EQ(68u, record->size);
  EXPECT_TRUE(record->events.empty());
  EXPECT_EQ(3u, record->loopCount);
}

TEST(MergeDelayRows, RunsCollapseWithTheCapAndTheLastMergedRowIsReported) {
  std::vector<EventRow> rows{Delay(200000), Delay(200000)};
  EXPECT_EQ(std::optional<size_t>(0), t7::MergeDelayRows(rows));
  EXPECT_EQ((std::vector<EventRow>{Delay(327670)}), rows);

  rows = {Down(1), Delay(1), Delay(2), Delay(3), Up(1), Delay(0xFFFFFF), Delay(0xFFFFFF), Down(2)};
  // The reported index is counted after merging: the second run collapses into row 3, behind
  // key-down, pause and key-up.
  EXPECT_EQ(std::optional<size_t>(3), t7::MergeDelayRows(rows));
  EXPECT_EQ((std::vector<EventRow>{Down(1), Delay(6), Up(1), Delay(327670), Down(2)}), rows);

  rows = {Down(1), Delay(2), Up(1)};
  EXPECT_FALSE(t7::MergeDelayRows(rows));
  EXPECT_EQ(u"327670  ms", t7::DelayRowText(327670));
}

TEST(BuildMacroRecord, SingleKeyDownIgnoresTheLoopTextButASingleKeyUpDoesNot) {
  std::vector<EventRow> down{Delay(50), Down(0x41)};  // the delay is dropped: one event kept
  EXPECT_EQ(t7::kLoopSingleKeyDown, t7::BuildMacroRecord(down, u"7", 1, u"x")->loopCount);
  std::vector<EventRow> up{Up(0x41)};
  EXPECT_EQ(7u, t7::BuildMacroRecord(up, u"7", 1, u"x")->loopCount);
  std::vector<EventRow> two{Down(0x41), Down(0x42)};
  EXPECT_EQ(7u, t7::BuildMacroRecord(two, u"7", 1, u"x")->loopCount);
}

TEST(LoopCountFromText, ParsesAsWcstolAndCaps) {
  // A negative number ends on the cap like one that is too large, while zero or trailing
  // characters, even a space, give 1.
  const struct {
    std::u16string text;
    uint32_t loop;
  } cases[] = {
      {u"0", 1},         {u"", 1},
      {u"abc", 1},       {u"12x", 1},
      {u"65533", 65533}, {u"99999", 65533},
      {u"-3", 65533},    {u"  42", 42},
      {u"+5", 5},        {u"12 ", 1},
      {u"-", 1},         {u"   ", 1},
      {u"-0", 1},        {u"99999999999", 65533},
      {u"\t9", 9},       {u"65532", 65532},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(c.loop, t7::LoopCountFromText(c.text));
  }
}

TEST(ParseDecimalText, ClampsOutOfRangeAsA32BitLong) {
  EXPECT_EQ(std::optional<int32_t>(2147483647), t7::ParseDecimalText(u"99999999999"));
  // The minimum is written as a subtraction because 2147483648 does not fit a 32-bit int.
  EXPECT_EQ(std::optional<int32_t>(-2147483647 - 1), t7::ParseDecimalText(u"-99999999999"));
  EXPECT_EQ(std::optional<int32_t>(-2147483647 - 1), t7::ParseDecimalText(u"-2147483648"));
  EXPECT_FALSE(t7::ParseDecimalText(u"0x10"));
}

}  // namespace
