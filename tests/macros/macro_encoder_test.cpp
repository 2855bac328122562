/*
 * Checks the path from a macro record to the mouse: events are encoded into a 512-byte image of
 * 256 two-byte slots, and the image is sent after a command naming the macro slot. Encoding is
 * tested on its own and against a virtual mouse that replays the image. Uploads run on a recording
 * channel and pacer, so commands, waits and data can be inspected. The last tests go through the
 * store and the slot writer, down to the button map entry that refers to the written macro.
 */
#include <gtest/gtest.h>

#include "buttons/button_map.h"
#include "buttons/function_catalogue.h"
#include "macros/macro_encoder.h"
#include "macros/stored_macro_slot_writer.h"
#include "sim/core/virtual_mouse.h"
#include "tests/macros/macro_test_fakes.h"

namespace {

using t7::MacroRecord;

// Only loop count and events are set; tests that save the record also fill in id, size and
// heldLength.
MacroRecord WithEvents(std::vector<uint32_t> events, uint32_t loopCount = 1) {
  MacroRecord record;
  record.loopCount = loopCount;
  record.events = std::move(events);
  return record;
}

std::vector<uint8_t> Head(const t7::MacroImage& image, size_t n) {
  return {image.begin(), image.begin() + static_cast<std::ptrdiff_t>(n)};
}

bool ZeroFrom(const t7::MacroImage& image, size_t at) {
  return std::all_of(image.begin() + static_cast<std::ptrdiff_t>(at), image.end(),
                     [](uint8_t b) { return b == 0; });
}

// Slot 0 holds the loop count, high byte first. A key slot has the direction in bit 7 of its first
// byte, 1 plus the following pause in 10 ms steps below it, and the USB HID key usage in its
// second byte. 100 ms gives 1 + 10 = 0x0B and 1260 ms gives 127 = 0x7F. 1270 ms would give 0x80
// and turn a key-down into a key-up, so the field stops at 0x7F.
TEST(EncodeMacroImage, RecordsPausesAndKeys) {
  // Pauses above 1270 ms take two slots, a unit code and a count: 1 for 20 ms, 2 for 50 ms, 3 for
  // 100 ms, using the smallest unit whose count fits 16 bits. 1310700 / 20 = 65535 just fits;
  // 1310701 / 50 = 26214 = 0x6666. At 7000000 ms even 100 ms units give 70000, so one empty slot
  // is left.
  const struct {
    const char* what;
    // A pause in first place has no key to ride on and is counted in 100 ms units here: 70000 is
    // 0x11170, its low 16 bits are 4464, and 4464 / 100 = 44 = 0x2C.
    std::vector<uint32_t> events;
    uint32_t loopCount;
    std::vector<uint8_t> head;
    // Counts used slots with the loop count included, so an empty macro has 1.
    int slots;
  } cases[] = {
      // clang-format off
      {"short pause rides on the key", {0xC0000041, 0xA0000064, 0xE0000041}, 1,
       {0x00, 0x01, 0x0B, 0x04, 0x81, 0x04}, 3},
      {"20 ms units", {0xC0000041, 0xA00007D0, 0xE0000041}, 5,
       {0x00, 0x05, 0x01, 0x04, 0x00, 0x01, 0x00, 0x64, 0x81, 0x04}, 5},
      {"1260 ms fills the pause field", {0xC0000041, 0xA00004EC}, 1, {0x00, 0x01, 0x7F, 0x04}, 2},
      {"1270 ms stops short of the direction bit", {0xC0000041, 0xA00004F6}, 1,
       {0x00, 0x01, 0x7F, 0x04}, 2},
      {"1270 ms after a release keeps the release", {0xE0000041, 0xA00004F6}, 1,
       {0x00, 0x01, 0xFF, 0x04}, 2},
      {"short pauses in a row stop at the cap", {0xC0000041, 0xA00004EC, 0xA0000064}, 1,
       {0x00, 0x01, 0x7F, 0x04}, 2},
      {"1271 ms is a long pause", {0xC0000041, 0xA00004F7}, 1,
       {0x00, 0x01, 0x01, 0x04, 0x00, 0x01, 0x00, 0x3F}, 4},
      {"1310700 ms in 20 ms units", {0xC0000041, 0xA013FFEC}, 1,
       {0x00, 0x01, 0x01, 0x04, 0x00, 0x01, 0xFF, 0xFF}, 4},
      {"50 ms units", {0xC0000041, 0xA013FFED}, 1,
       {0x00, 0x01, 0x01, 0x04, 0x00, 0x02, 0x66, 0x66}, 4},
      {"100 ms units", {0xC0000041, 0xA04C4B40}, 1,
       {0x00, 0x01, 0x01, 0x04, 0x00, 0x03, 0xC3, 0x50}, 4},
      {"too long leaves an empty slot", {0xC0000041, 0xA06ACFC0, 0xE0000041}, 1,
       {0x00, 0x01, 0x01, 0x04, 0x00, 0x00, 0x81, 0x04}, 4},
      {"a first delay counts only its low 16 bits", {0xA0011170, 0xC0000041}, 1,
       {0x00, 0x01, 0x00, 0x03, 0x00, 0x2C, 0x01, 0x04}, 4},
      {"unknown kind leaves an empty slot", {0xC0000041, 0x12000000, 0xE0000041}, 1,
       {0x00, 0x01, 0x01, 0x04, 0x00, 0x00, 0x81, 0x04}, 4},
      {"single key down header", {0xC0000041}, 0xFFFE, {0xFF, 0xFE, 0x01, 0x04}, 2},
      {"Enter, generic Shift, right Ctrl", {0xC000000D, 0xC0000010, 0xE00000A3}, 1,
       {0x00, 0x01, 0x01, 0x28, 0x01, 0x00, 0x81, 0xE4}, 4},
      {"values above 0xFF name no key", {0xC0000141, 0xC0FFFF0D}, 1,
       {0x00, 0x01, 0x01, 0x00, 0x01, 0x00}, 3},
      {"empty macro", {}, 300, {0x01, 0x2C}, 1},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto encoded = t7::EncodeMacroImage(WithEvents(c.events, c.loopCount));
    EXPECT_EQ(c.head, Head(encoded.image, c.head.size()));
    EXPECT_TRUE(ZeroFrom(encoded.image, c.head.size()));
    EXPECT_EQ(c.slots, encoded.slotCount);
  }
}

// The virtual mouse's replay is the oracle: what the editor built, the mouse plays, within the
// 10 ms a key record's pause may lose at the cap.
TEST(EncodeMacroImage, TheMousePlaysWhatWasRecorded) {
  using Step = t7::sim::MacroStep;
  // The second and third cases record 1270 ms and play 1260, because 0x7F - 1 = 126 steps of 10 ms
  // is the most a key slot holds.
  const struct {
    std::vector<uint32_t> events;
    std::vector<Step> steps;
  } cases[] = {
      {{0xC0000041, 0xA0000064, 0xE0000041},
       {{Step::kDown, 0x04}, {Step::kWait, 100}, {Step::kUp, 0x04}}},
      {{0xC0000041, 0xA00004F6, 0xE0000041},
       {{Step::kDown, 0x04}, {Step::kWait, 1260}, {Step::kUp, 0x04}}},
      {{0xE0000041, 0xA00004F6, 0xC0000042},
       {{Step::kUp, 0x04}, {Step::kWait, 1260}, {Step::kDown, 0x05}}},
      {{0xC0000041, 0xA00007D0, 0xE0000041, 0xA04C4B40, 0xC000000D},
       {{Step::kDown, 0x04},
        {Step::kWait, 2000},
        {Step::kUp, 0x04},
        {Step::kWait, 5000000},
        {Step::kDown, 0x28}}},
  };
  for (const auto& c : cases) {
    auto encoded = t7::EncodeMacroImage(WithEvents(c.events));
    EXPECT_EQ(c.steps, t7::sim::ReplayMacro(encoded.image, encoded.slotCount));
  }
}

TEST(EncodeMacroImage, StopsAtTheFirstEventThatDoesNotFit) {
  std::vector<uint32_t> keys(300, 0xC0000042);
  auto full = t7::EncodeMacroImage(WithEvents(keys));
  EXPECT_EQ(256, full.slotCount);
  // Bytes 510 and 511 are the last slot, holding the 255th key-down: with the loop count in slot
  // 0, 45 of the 300 keys are left out.
  EXPECT_EQ(0x01, full.image[510]);
  EXPECT_EQ(0x05, full.image[511]);

  // 254 keys leave one slot: a long pause needs two, so it and the key after it are left out.
  std::vector<uint32_t> events(254, 0xC0000042);
  events.push_back(0xA00007D0);
  events.push_back(0xE0000042);
  auto cut = t7::EncodeMacroImage(WithEvents(events));
  EXPECT_EQ(255, cut.slotCount);
  EXPECT_EQ(0, cut.image[510]);
  EXPECT_EQ(0, cut.image[511]);
}

class MacroUploadTest : public ::testing::Test {
 protected:
  t7::test::RecordingChannel channel;
  t7::RecordingPacer pacer;
  t7::MacroImage image{};
};

TEST_F(MacroUploadTest, SendsTheCommandThenTheImageAfterTenMilliseconds) {
  image[3] = 0x5A;
  EXPECT_TRUE(t7::UploadMacro(channel, pacer, 7, image));
  ASSERT_EQ(1u, channel.commands.size());
  EXPECT_EQ((t7::DeviceCommand{0x13, 0x01, 0x07, 0x00, 0x02, 0x00, 0x00, 0x00}),
            channel.commands[0]);
  EXPECT_EQ(std::vector<uint32_t>{10}, pacer.waits);
  ASSERT_EQ(1u, channel.chunkCalls.size());
  EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.end()), channel.chunkCalls[0]);
}

TEST_F(MacroUploadTest, RefusesOrReportsFailure) {
  // Slot 7 is accepted above and 8 refused, and 511 bytes is one short of an image. These cases
  // and a closed channel are caught before a command or wait happens.
  EXPECT_FALSE(t7::UploadMacro(channel, pacer, 8, image));
  EXPECT_FALSE(t7::UploadMacro(channel, pacer, 1, t7::Bytes(image).first(511)));
  channel.open = false;
  EXPECT_FALSE(t7::UploadMacro(channel, pacer, 1, image));
  EXPECT_TRUE(channel.commands.empty());
  EXPECT_TRUE(pacer.waits.empty());

  channel.open = true;
  channel.commandSucceeds = false;
  EXPECT_FALSE(t7::UploadMacro(channel, pacer, 1, image));
  EXPECT_TRUE(channel.chunkCalls.empty());
  channel.commandSucceeds = true;
  channel.chunksSucceed = false;
  EXPECT_FALSE(t7::UploadMacro(channel, pacer, 1, image));
}

TEST_F(MacroUploadTest, EncodeMacroReturnsTheSlotCountWhateverTheUpload) {
  EXPECT_EQ(0, t7::EncodeMacro(channel, pacer, 1, nullptr));
  EXPECT_TRUE(channel.commands.empty());

  MacroRecord record = WithEvents({0xC0000041, 0xA0000064, 0xE0000041});
  // The return value describes the encoding, so slot 8 still yields 3 though nothing is sent.
  EXPECT_EQ(3, t7::EncodeMacro(channel, pacer, 8, &record));
  EXPECT_TRUE(channel.commands.empty());

  EXPECT_EQ(3, t7::EncodeMacro(channel, pacer, 2, &record));
  ASSERT_EQ(1u, channel.commands.size());
  EXPECT_EQ((t7::DeviceCommand{0x13, 0x01, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00}),
            channel.commands[0]);
  std::vector<uint8_t> image(512, 0);
  const uint8_t head[] = {0x00, 0x01, 0x0B, 0x04, 0x81, 0x04};
  std::copy(std::begin(head), std::end(head), image.begin());
  ASSERT_EQ(1u, channel.chunkCalls.size());
  EXPECT_EQ(image, channel.chunkCalls[0]);

  // A refused command or broken-off chunks leave the result as it was.
  channel.commandSucceeds = false;
  EXPECT_EQ(3, t7::EncodeMacro(channel, pacer, 3, &record));
  channel.commandSucceeds = true;
  channel.chunksSucceed = false;
  EXPECT_EQ(3, t7::EncodeMacro(channel, pacer, 4, &record));
  EXPECT_EQ(3u, channel.commands.size());
}

TEST_F(MacroUploadTest, SlotWriterLoadsEncodesAndUploads) {
  t7::MemorySettingsStore settings;
  t7::test::FixedUsage usage;
  t7::test::RecordedMessages messages;
  t7::CMacroStore store(settings, usage, messages);
  MacroRecord record = WithEvents({0xC0000041, 0xA00007D0, 0xE0000041}, 5);
  record.id = 0x2468;
  // 64 + 4 * 3 = 76, the size of a record with three rows.
  record.size = record.heldLength = 76;
  ASSERT_TRUE(store.SaveMacro(record));
  t7::StoredMacroSlotWriter writer(store, channel, pacer);

  // An id that is not stored gives nullopt and sends nothing, unlike a failed upload, which still
  // returns the slot count.
  EXPECT_EQ(std::nullopt, writer.WriteMacro(0x1357, 1));
  EXPECT_TRUE(channel.commands.empty());

  EXPECT_EQ(std::optional<int>(5), writer.WriteMacro(0x2468, 3));
  EXPECT_EQ((std::vector<uint32_t>{10}), pacer.waits);
  EXPECT_EQ(3, channel.commands[0][2]);
  EXPECT_EQ(
      (std::vector<uint8_t>{0x00, 0x05, 0x01, 0x04, 0x00, 0x01, 0x00, 0x64, 0x81, 0x04}),
      std::vector<uint8_t>(channel.chunkCalls[0].begin(), channel.chunkCalls[0].begin() + 10));

  channel.open = false;
  EXPECT_EQ(std::optional<int>(5), writer.WriteMacro(0x2468, 4));
}

TEST_F(MacroUploadTest, TheButtonMapPointsAtTheSlotsItsMacrosWereWrittenInto) {
  t7::MemorySettingsStore settings;
  t7::test::FixedUsage usage;
  t7::test::RecordedMessages messages;
  t7::CMacroStore store(settings, usage, messages);
  MacroRecord record = WithEvents({0xC0000041, 0xA00007D0, 0xE0000041}, 5);
  record.id = 0x106;
  record.size = record.heldLength = 76;
  ASSERT_TRUE(store.SaveMacro(record));
  t7::ProfileRecord profile;
  profile.buttons[1].functionCode = t7::kFunctionMacro;  // its macro 0x101 was never stored
  profile.buttons[6].functionCode = t7::kFunctionMacro;
  t7::ProfileEntry entry;
  // Function codes and macro ids sit in two separate structures and are matched by button index.
  entry.macroIds[1] = 0x101;
  entry.macroIds[6] = 0x106;
  t7::StoredMacroSlotWriter writer(store, channel, pacer);

  t7::ButtonMap map = t7::BuildButtonMap(profile, entry, writer, pacer);
  ASSERT_EQ(1u, channel.commands.size());
  // Button 6 gets macro slot 1: the missing macro of button 1 used up no slot number.
  EXPECT_EQ(1, channel.commands[0][2]);
  EXPECT_EQ(0x64, channel.chunkCalls[0][7]);
  // A map entry is four bytes, found through kSlotMapEntry; the third byte here matches the slot
  // number in the upload command.
  EXPECT_EQ((std::vector<uint8_t>{0x09, 0x00, 0x01, 0x05}),
            std::vector<uint8_t>(map.begin() + 4 * t7::kSlotMapEntry[6],
                                 map.begin() + 4 * t7::kSlotMapEntry[6] + 4));
  // The button whose macro was missing has an all-zero entry.
  EXPECT_EQ(0u, t7::ReadU32(map, 4 * t7::kSlotMapEntry[1]));
}

}  // namespace
