// ApplyProfile over the program's own profile model: the active record's values, its button
// map slot by slot with the macro writer, and the saves through the profile manager.
#include <gtest/gtest.h>

#include <map>

#include "base/hex.h"
#include "base/memory_settings_store.h"
#include "buttons/button_map.h"
#include "config/memory_profile_files.h"
#include "config/program_key.h"
#include "device/profile_upload.h"
#include "macros/macro_encoder.h"
#include "tests/config/recording_fakes.h"
#include "tests/device/device_fixture.h"

namespace t7 {
namespace {

// Hands out slot counts for macros it knows, and records what it was asked to write.
class ScriptedMacros final : public MacroSlotWriter {
 public:
  // The request is noted before the id is looked at, so a refused macro still shows up in
  // `written`. The low byte of the id serves as the slot count: 0x103 gives 3 and 0x205 gives 5.
  std::optional<int> WriteMacro(uint32_t macroId, uint8_t number) override {
    written.push_back({macroId, number});
    if (macroId == 0) return std::nullopt;  // a deleted macro
    return static_cast<int>(macroId & 0xFF);
  }
  std::vector<std::pair<uint32_t, uint8_t>> written;
};

// The DeviceLink base is built before the members and the constructor body, so the channel and the
// mouse are ready when the body opens the one and clears the log of the other.
struct ProfileUpload : test::DeviceLink {
  ProfileUpload() : profiles(store, files, prompts, u"C:\\T7\\") {
    files.AddFolder(u"C:\\T7");
    profiles.LoadProfileTable(window);  // first run: defaults in Profile1.cfg
    EXPECT_TRUE(channel.OpenChannel());
    // Opening the channel leaves its own lines in the log; with them gone, the tests count just
    // what the apply sends.
    mouse.ClearLog();
  }
  // Members are built in the order they are declared: store, files and prompts must stay above
  // `profiles`, whose constructor takes them.
  MemorySettingsStore store;
  MemoryProfileFiles files;
  test::RecordingPrompts prompts;
  test::RecordingWindow window;
  ProfileManager profiles;
  ScriptedMacros macros;
};

// The numbers differ from one another, so two swapped fields would fail here. The zero DPI level
// must pass through as it is, and the report rate becomes the rate code unchanged.
TEST(ProfileUpload, ValuesComeFromTheActiveRecord) {
  ProfileRecord r;
  r.customColour = 1;
  r.presetColour = 2;
  r.customColourInUse = 0;
  r.lightingMode = 3;
  r.lightingBrightness = 4;
  r.lightingSpeed = 5;
  r.dpiLevels = {250, 0, 3000};
  r.reportRate = 8;
  r.enhancePointerPrecision = 1;
  r.pointerSpeed = 19;
  ProfileUploadValues v = UploadValuesOf(r);
  EXPECT_EQ(v.customColour, 1u);
  EXPECT_EQ(v.presetColour, 2u);
  EXPECT_FALSE(v.customColourInUse);
  EXPECT_EQ(v.lightingMode, 3u);
  EXPECT_EQ(v.lightingBrightness, 4u);
  EXPECT_EQ(v.lightingSpeed, 5u);
  EXPECT_EQ(v.dpiLevels, (std::array<uint32_t, 3>{250, 0, 3000}));
  EXPECT_EQ(v.rateCode, 8u);
  EXPECT_TRUE(v.enhancePointerPrecision);
  EXPECT_EQ(v.pointerSpeed, 19u);
}

TEST(ProfileUpload, TheDefaultProfileGoesOutAndIsSaved) {
  ProfileUpload u;
  // Changed in memory alone; finding 13 again at the pointer and in the decoded file shows that
  // the apply uses and saves the edited record.
  u.profiles.Active().pointerSpeed = 13;
  ASSERT_TRUE(ApplyActiveProfile(u.Link(), u.profiles, u.macros, nullptr, nullptr));
  auto requests = test::Requests(u.mouse.Log());
  ASSERT_EQ(requests.size(), 8u);
  // Sixteen words of four bytes, eight hex digits each: six at the start, eight empty ones (64
  // zeros), then two for the wheel.
  EXPECT_EQ(sim::StateJson(u.mouse.State())["buttonMap"],
            "0100f0000100f1000100f200070003000100f4000100f300" + std::string(64, '0') +
                "0100f7000100f800");
  // Seven waits of 3 ms come from building the map, one per slot. The rest belong to the sending:
  // 10 ms, 20 ms before each of the two 32-byte halves of the map, and 10 ms.
  EXPECT_EQ(u.pacer.waits, (std::vector<uint32_t>{3, 3, 3, 3, 3, 3, 3, 10, 20, 20, 10}));
  EXPECT_EQ(u.pointer.speeds, std::vector<uint32_t>{13});
  const std::vector<uint8_t>* file = u.files.File(u"C:\\T7\\Profile\\Profile1.cfg");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(DecodeProfileRecord(*file).pointerSpeed, 13u);
  EXPECT_TRUE(u.store.ReadValue(kProgramKey, kConfigInfoValue).has_value());
}

TEST(ProfileUpload, SlotBySlotMapEqualsTheMapBuilderWithItsMacrosAndWaits) {
  ProfileUpload u;
  // Function code 6 makes a slot a macro slot; its macro id is taken from the same index of
  // `macroIds`.
  u.profiles.Active().buttons[1].functionCode = 6;
  u.profiles.Active().buttons[4].functionCode = 6;
  u.profiles.Active().buttons[6].functionCode = 6;
  u.profiles.ActiveEntry().macroIds[1] = 0x103;  // 3 slots
  u.profiles.ActiveEntry().macroIds[4] = 0;      // deleted: no word, number not used
  u.profiles.ActiveEntry().macroIds[6] = 0x205;  // 5 slots
  ActiveProfileUploadSteps steps(u.profiles, u.macros, u.pacer, nullptr);
  std::vector<int> slots;
  ButtonMap map = steps.BuildButtonMap([&](int slot) { slots.push_back(slot); });
  EXPECT_EQ(HexBytes(map),
            "0100f000"    // 0: left click
            "09000103"    // 1: macro 1, 3 slots
            "0100f200"    // 2: middle click
            "07000300"    // 3: fixed entry
            "0100f400"    // 4: slot 3
            "00000000"    // 5: slot 4, its macro is gone
            + std::string(64, '0') +  // 6..13
            "0100f700"    // 14: wheel up
            "09000205");  // 15: macro 2, 5 slots
  // Slot 4 is reported too, although its macro is gone and its word stays zero.
  EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  // Number 2 is offered twice: slot 4 gets no macro for it, so slot 6 takes it. Macro numbers
  // therefore stay without gaps.
  EXPECT_EQ(u.macros.written, (std::vector<std::pair<uint32_t, uint8_t>>{
                                  {0x103, 1}, {0, 2}, {0x205, 2}}));
  // 3 ms after each word, and 3 ms more after each macro that was written.
  EXPECT_EQ(u.pacer.waits, (std::vector<uint32_t>{3, 3, 3, 3, 3, 3, 3, 3}));
}

// Encodes recorded macros with the program's own encoder and uploads them.
class EncodingMacros final : public MacroSlotWriter {
 public:
  EncodingMacros(DeviceChannel& channel, Pacer& pacer) : channel_(channel), pacer_(pacer) {}
  // An id without a record is answered like a deleted macro. For a known one the upload happens
  // right here, while the button map is still being built, so macro data reaches the mouse before
  // the map that refers to it.
  std::optional<int> WriteMacro(uint32_t macroId, uint8_t number) override {
    auto it = records.find(macroId);
    if (it == records.end()) return std::nullopt;
    return EncodeMacro(channel_, pacer_, number, &it->second);
  }
  std::map<uint32_t, MacroRecord> records;

 private:
  DeviceChannel& channel_;
  Pacer& pacer_;
};

MacroRecord Recorded(uint32_t loop, std::vector<uint32_t> events) {
  MacroRecord r;
  r.loopCount = loop;
  r.events = std::move(events);
  return r;
}

// What the user recorded comes back from the mouse as the same keys (HID usages) and pauses.
TEST(ProfileUpload, RecordedMacrosReplayFromTheMouseAsRecorded) {
  // The top three bits tell the kind of event and the low bits hold the key or the pause in ms:
  // 0xC0000041 is key 0x41 going down. Keys are recorded as Windows virtual-key codes, so A (0x41)
  // must come back as HID usage 0x04.
  constexpr uint32_t kDown = 0xC0000000, kUp = 0xE0000000, kPause = 0xA0000000;
  struct Case {
    std::vector<uint32_t> events;
    std::vector<std::string> steps;
  };
  // The cases cover one key, two keys with long pauses, and a macro that begins and ends with a
  // pause. The last also shows that 5000000 ms comes back as one wait and that no pause appears
  // between a down and an up recorded without one.
  const std::vector<Case> cases = {
      {{kDown | 0x41, kPause | 100, kUp | 0x41}, {"down:0x04", "wait:100", "up:0x04"}},
      {{kDown | 0x41, kPause | 2000, kUp | 0x41, kPause | 20, kDown | 0x0D, kPause | 1260,
        kUp | 0x0D},
       {"down:0x04", "wait:2000", "up:0x04", "wait:20", "down:0x28", "wait:1260", "up:0x28"}},
      {{kPause | 300, kDown | 0x20, kUp | 0x20, kPause | 5000000},
       {"wait:300", "down:0x2c", "up:0x2c", "wait:5000000"}},
  };
  for (const Case& c : cases) {
    // A new mouse and profile for each case, so no macro of the case before can be replayed by
    // mistake.
    ProfileUpload u;
    EncodingMacros macros(u.channel, u.pacer);
    macros.records[0x77] = Recorded(4, c.events);
    u.profiles.Active().buttons[2].functionCode = 6;
    u.profiles.ActiveEntry().macroIds[2] = 0x77;
    ASSERT_TRUE(ApplyActiveProfile(u.Link(), u.profiles, macros, nullptr, nullptr));
    nlohmann::json press = sim::PressJson(2, u.mouse.Press(2));
    EXPECT_EQ(press["did"], "macro");
    EXPECT_EQ(press["loop"], 4);
    EXPECT_EQ(press["steps"], nlohmann::json(c.steps)) << press.dump();
  }
}

TEST(ProfileUpload, AProfileFileThatCannotBeWrittenFailsTheApply) {
  ProfileUpload u;
  // Set after the constructor has written Profile1.cfg, so the first run succeeds and the save
  // during the apply, which overwrites that file, is what fails.
  u.files.SetFailureRule([](MemoryProfileFiles::Op op, std::u16string_view) {
    return op == MemoryProfileFiles::Op::WriteExisting ? FileError::Other : FileError::None;
  });
  ApplyResult r = ApplyActiveProfile(u.Link(), u.profiles, u.macros, nullptr, nullptr);
  EXPECT_EQ(r.failure, ApplyFailure::kProfileNotSaved);
  // The same eight requests as in a successful apply: a failed save is reported but does not keep
  // the profile from the mouse.
  EXPECT_EQ(test::Requests(u.mouse.Log()).size(), 8u);
}

}  // namespace
}  // namespace t7
