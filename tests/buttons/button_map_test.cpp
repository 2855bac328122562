/*
 * Checks how a profile's seven button slots become the 64-byte map of sixteen four-byte words, and
 * which macro uploads and waits happen on the way. A fake macro writer stands in for the upload
 * and a recording pacer for the delays, so a test can compare bytes, uploads and waits after one
 * call. Macro numbers are handed out during the walk over the slots, which makes the result depend
 * on slot order.
 */
#include <gtest/gtest.h>

#include <map>

#include "buttons/button_map.h"
#include "buttons/function_catalogue.h"

namespace {

using namespace t7;

// Macros that exist by id, each encoding to a given length; records every upload.
class FakeMacroSlots final : public MacroSlotWriter {
 public:
  // An unknown id returns before anything is recorded, so `uploads` lists successful uploads
  // alone. The returned length ends up in the button's word.
  std::optional<int> WriteMacro(uint32_t macroId, uint8_t number) override {
    auto it = lengths.find(macroId);
    if (it == lengths.end()) return std::nullopt;
    uploads.push_back({macroId, number});
    return it->second;
  }
  std::map<uint32_t, int> lengths;
  std::vector<std::pair<uint32_t, uint8_t>> uploads;
};

ProfileRecord WithCodes(std::array<uint32_t, 7> codes) {
  ProfileRecord r;
  for (size_t i = 0; i < 7; ++i) r.buttons[i].functionCode = codes[i];
  return r;
}

std::vector<uint8_t> Words(std::initializer_list<std::array<uint8_t, 4>> words) {
  std::vector<uint8_t> out;
  for (const auto& w : words) out.insert(out.end(), w.begin(), w.end());
  return out;
}

const std::array<uint8_t, 4> Z = {0, 0, 0, 0};
const std::array<uint8_t, 4> F = {0x07, 0, 0x03, 0};

TEST(BuildButtonMap, DefaultProfile) {
  FakeMacroSlots macros;
  RecordingPacer pacer;
  ButtonMap map = BuildButtonMap(WithCodes({1, 2, 4, 8, 16, 11, 22}), ProfileEntry{}, macros, pacer);
  // The map is not in slot order throughout: entry 3 is the fixed word F, entries 6 to 13 stay
  // zero, and slots 5 and 6 land in entries 14 and 15.
  EXPECT_EQ(Words({{1, 0, 0xF0, 0}, {1, 0, 0xF1, 0}, {1, 0, 0xF2, 0}, F, {1, 0, 0xF4, 0}, {1, 0, 0xF3, 0},
                   Z, Z, Z, Z, Z, Z, Z, Z, {1, 0, 0xF7, 0}, {1, 0, 0xF8, 0}}),
            std::vector<uint8_t>(map.begin(), map.end()));
  EXPECT_EQ(std::vector<uint32_t>(7, 3), pacer.waits);
}

TEST(BuildButtonMap, StoredWordsAndSlotsWithoutWord) {
  ProfileRecord r = WithCodes({5, 19, 121, 999, 0, 65, 1});
  r.buttons[0].function.comboWord = MakeWord(0, 0x05, 0x4C, 0);  // Ctrl+Alt+Delete
  r.buttons[0].function.actionWord = 0xDEADBEEF;                // not the word of code 5
  r.buttons[1].function.comboWord = 0xDEADBEEF;                 // not the word of code 19
  // The third byte of this word carries the slot in its low digit, hence D1 for slot 1 in the
  // expected map.
  r.buttons[1].function.actionWord = MakeActionWord(kActionProgram, 1);
  NoMacroSlotWriter macros;
  RecordingPacer pacer;
  ButtonMap map = BuildButtonMap(r, ProfileEntry{}, macros, pacer);
  EXPECT_EQ(Words({{0, 0x05, 0x4C, 0}, {0x06, 0, 0xD1, 0}, Z, F, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z,
                   {0, 0x01, 0x06, 0}, {1, 0, 0xF0, 0}}),
            std::vector<uint8_t>(map.begin(), map.end()));
  // Code 121 produces its (zero) word; codes 999 and 0 produce none and have no wait.
  EXPECT_EQ(std::vector<uint32_t>(5, 3), pacer.waits);
}

TEST(BuildButtonMap, MacrosAreNumberedInSlotOrderSkippingMissingOnes) {
  struct Case {
    const char* name;
    std::map<uint32_t, int> stored;
    std::vector<std::pair<uint32_t, uint8_t>> uploads;
    std::array<uint8_t, 4> entry1, entry15;
    size_t waits;
  };
  const Case cases[] = {
      {"both stored", {{0x101, 12}, {0x106, 300}}, {{0x101, 1}, {0x106, 2}},
       {9, 0, 1, 12}, {9, 0, 2, 300 & 0xFF}, 5 + 2 * 2},
      {"first deleted", {{0x106, 40}}, {{0x106, 1}}, Z, {9, 0, 1, 40}, 5 + 2},
  };
  for (const Case& c : cases) {
    ProfileRecord r = WithCodes({1, 6, 4, 8, 16, 11, 6});
    ProfileEntry entry;
    entry.macroIds[1] = 0x101;
    entry.macroIds[6] = 0x106;
    FakeMacroSlots macros;
    macros.lengths = c.stored;
    RecordingPacer pacer;
    ButtonMap map = BuildButtonMap(r, entry, macros, pacer);
    EXPECT_EQ(c.uploads, macros.uploads) << c.name;
    EXPECT_EQ(Words({c.entry1}), std::vector<uint8_t>(map.begin() + 4, map.begin() + 8)) << c.name;
    EXPECT_EQ(Words({c.entry15}), std::vector<uint8_t>(map.begin() + 60, map.begin() + 64)) << c.name;
    EXPECT_EQ(std::vector<uint32_t>(c.waits, 3), pacer.waits) << c.name;
  }
}

TEST(BuildButtonWord, ReportsWhetherAWordWasMadeAndTheNumberUsed) {
  FakeMacroSlots macros;
  macros.lengths[7] = 20;
  RecordingPacer pacer;
  ButtonSlot macroSlot;
  macroSlot.functionCode = kFunctionMacro;
  ButtonWordResult made = BuildButtonWord(macroSlot, 7, 3, macros, pacer);
  EXPECT_TRUE(made.produced);
  EXPECT_TRUE(made.usedMacroNumber);
  EXPECT_EQ(MakeWord(9, 0, 3, 20), made.word);
  EXPECT_EQ(std::vector<uint32_t>{3}, pacer.waits);  // after the upload
  // Id 8 has no length in the fake, so the upload yields nothing. The number 3 stays free for the
  // next macro, and the wait count remains at one.
  ButtonWordResult missing = BuildButtonWord(macroSlot, 8, 3, macros, pacer);
  EXPECT_FALSE(missing.produced);
  EXPECT_FALSE(missing.usedMacroNumber);
  EXPECT_EQ(1u, pacer.waits.size());
}

}  // namespace
