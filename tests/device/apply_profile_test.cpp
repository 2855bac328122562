// The whole profile upload against the virtual mouse: exact requests, exact waits, and what
// happens when the mouse, the driver or the disk lets it down.
#include <gtest/gtest.h>

#include "device/apply_profile.h"
#include "tests/device/device_fixture.h"

namespace t7 {
namespace {

using test::DefaultSlots;
using test::DeviceLink;
using test::MakeImage;
using test::Requests;
using test::ScriptedUploadSteps;
using test::SlotFunction;

class RecordingProgress final : public ApplyProgress {
 public:
  void Open() override { calls.push_back("open"); }
  void SetPosition(int p) override { calls.push_back(std::to_string(p)); }
  void Repaint() override { calls.push_back("repaint"); }
  void Close() override { calls.push_back("close"); }
  std::vector<std::string> calls;
};


// This is the map DefaultSlots builds: 64 bytes, so 128 hex digits. Each slot's word starts at
// four times its entry, so 0xF4 and 0xF3, which belong to entries 4 and 5, stand at bytes 16 and
// 20. Entry 3 holds the fixed 07 00 03 00, and entries 6 to 13 stay zero: 32 bytes, hence the 64
// zero digits.
std::string DefaultMapHex() {
  return "0100f0000100f1000100f200070003000100f4000100f300" + std::string(64, '0') +
         "0100f7000100f800";
}

// DeviceLink is a base, not a member, so its channel and pacer exist before steps takes references
// to them.
struct Upload : DeviceLink {
  Upload(std::array<SlotFunction, 7> slots = DefaultSlots()) : steps(channel, pacer, slots) {
    EXPECT_TRUE(channel.OpenChannel());
    // Opening the channel logs an option call and a registration; with those cleared, the log
    // starts at the upload's first request.
    mouse.ClearLog();
  }
  ApplyResult Apply(const ProfileUploadValues& values = {}, ApplyProgress* progress = nullptr) {
    return ApplyProfile(Link(), values, steps, progress);
  }
  ScriptedUploadSteps steps;
};

// The order matters to the tests below, which index into these eight requests: the map command and
// its two chunks, colour, effect, the DPI command and its block, then the rate.
TEST(ApplyProfile, DefaultProfileSendsTheFixedSequenceWithItsWaits) {
  Upload u;
  RecordingProgress progress;
  ASSERT_TRUE(u.Apply({}, &progress));
  std::string map = DefaultMapHex();
  EXPECT_EQ(Requests(u.mouse.Log()),
            (std::vector<std::string>{
                "8:1201004000000000", "256:" + map.substr(0, 64), "256:" + map.substr(64),
                "8:0c0100ff00000000", "8:0d01020a02000000", "8:1101031000000000",
                "256:02040880808080800204088080808080", "8:0101000000000000"}));
  // Seven waits of 3 ms follow the seven slot words, 10 follows the map command, 20 precedes each
  // map chunk, 10 follows the DPI command, and 700 holds the finished progress window.
  EXPECT_EQ(u.pacer.waits,
            (std::vector<uint32_t>{3, 3, 3, 3, 3, 3, 3, 10, 20, 20, 10, 700}));
  // The second 0 is slot 0: slot i is reported as 4 * i, so the seven slots run from 0 to 24
  // before the jump to 100.
  EXPECT_EQ(progress.calls,
            (std::vector<std::string>{"open", "0", "10", "0", "4", "8", "12", "16", "20", "24",
                                      "100", "repaint", "close"}));
  EXPECT_EQ(u.pointer.mouse, (std::vector<std::array<int, 3>>{{0, 0, 0}}));
  EXPECT_EQ(u.pointer.speeds, std::vector<uint32_t>{10});
  EXPECT_EQ(u.steps.tableSaves, 1);
  EXPECT_EQ(u.steps.profileSaves, 1);
  nlohmann::json state = sim::StateJson(u.mouse.State());
  EXPECT_EQ(state["buttonMap"], map);
  EXPECT_EQ(state["colour"], nlohmann::json({255, 0, 0}));
  EXPECT_EQ(state["effect"], nlohmann::json({2, 10, 2}));
  EXPECT_EQ(state["dpi"], "02040880808080800204088080808080");
  EXPECT_EQ(state["rate"], 1);
}

TEST(ApplyProfile, WithoutTheProgressWindowThereIsNoHoldingWait) {
  Upload u;
  ASSERT_TRUE(u.Apply());
  EXPECT_EQ(u.pacer.waits, (std::vector<uint32_t>{3, 3, 3, 3, 3, 3, 3, 10, 20, 20, 10}));
}

TEST(ApplyProfile, SettingsBecomeTheirCommandBytes) {
  struct Case {
    const char* what;
    std::function<void(ProfileUploadValues&)> edit;
    size_t request;  // index among the requests of the upload
    std::string expected;
  };
  // Each DPI level is turned into a code: 500 becomes 02 and 2500 becomes 25, while 0 and 750 have
  // none and become 80. The three codes and five bytes of 80 are then sent twice. Lighting mode 1
  // with brightness 0 gives the same bytes as modes 0 and 5, which are off.
  const std::vector<Case> cases = {
      {"dpi 500 2500 unused", [](auto& v) { v.dpiLevels = {500, 2500, 0}; }, 6,
       "256:02258080808080800225808080808080"},
      {"dpi every code", [](auto& v) { v.dpiLevels = {250, 1250, 1500}; }, 6,
       "256:01050680808080800105068080808080"},
      {"dpi 3000 and no code", [](auto& v) { v.dpiLevels = {3000, 750, 1000}; }, 6,
       "256:26800480808080802680048080808080"},
      {"custom colour green", [](auto& v) { v.customColour = 0x8000; }, 3, "8:0c01800000000000"},
      {"colour bytes G R B", [](auto& v) { v.customColour = 0x00332211; }, 3,
       "8:0c01221133000000"},
      {"preset colour when custom unused",
       [](auto& v) {
         // The default custom colour is red, so blue in the request shows that the preset was
         // taken. Red sits in the low byte of a colour value, so 0x00FF0000 goes out as 00 00 ff.
         v.customColourInUse = false;
         v.presetColour = 0x00FF0000;
       },
       3, "8:0c010000ff000000"},
      {"mode 1 brightness 0", [](auto& v) { v.lightingMode = 1, v.lightingBrightness = 0; }, 4,
       "8:0d01000000000000"},
      {"mode 1 brightness 7", [](auto& v) { v.lightingMode = 1, v.lightingBrightness = 7; }, 4,
       "8:0d01010701000000"},
      {"mode 2 speed 4", [](auto& v) { v.lightingMode = 2, v.lightingSpeed = 4; }, 4,
       "8:0d01020401000000"},
      {"mode 3", [](auto& v) { v.lightingMode = 3; }, 4, "8:0d01030203000000"},
      {"mode 0 is off", [](auto& v) { v.lightingMode = 0; }, 4, "8:0d01000000000000"},
      {"mode 5 is off", [](auto& v) { v.lightingMode = 5; }, 4, "8:0d01000000000000"},
      {"rate 8", [](auto& v) { v.rateCode = 8; }, 7, "8:0108000000000000"},
  };
  for (const Case& c : cases) {
    Upload u;
    ProfileUploadValues values;
    c.edit(values);
    ASSERT_TRUE(u.Apply(values)) << c.what;
    auto requests = Requests(u.mouse.Log());
    ASSERT_EQ(requests.size(), 8u) << c.what;
    EXPECT_EQ(requests[c.request], c.expected) << c.what;
  }
}

TEST(ApplyProfile, PointerPrecisionOnSetsThresholdsAndAcceleration) {
  Upload u;
  ProfileUploadValues values;
  values.enhancePointerPrecision = true;
  values.pointerSpeed = 17;
  ASSERT_TRUE(u.Apply(values));
  EXPECT_EQ(u.pointer.mouse, (std::vector<std::array<int, 3>>{{6, 10, 1}}));
  EXPECT_EQ(u.pointer.speeds, std::vector<uint32_t>{17});
}

// The channel is still open, so it is the presence check that stops the upload, and it does so
// before the progress window opens.
TEST(ApplyProfile, MouseAbsentSendsAndSavesNothing) {
  Upload u;
  u.mouse.Plug(false);
  RecordingProgress progress;
  ApplyResult r = u.Apply({}, &progress);
  EXPECT_EQ(r.failure, ApplyFailure::kMouseAbsent);
  EXPECT_TRUE(u.mouse.Log().empty());
  EXPECT_TRUE(progress.calls.empty());
  EXPECT_EQ(u.steps.tableSaves + u.steps.profileSaves, 0);
  EXPECT_TRUE(u.pointer.speeds.empty());
}

// The mouse is still listed, so the upload passes the presence check and opens the progress window
// before it meets the closed channel. That window must be closed on this path too.
TEST(ApplyProfile, DriverMissingShowsTheProgressBrieflyAndSavesNothing) {
  Upload u;
  u.channel.CloseChannel();
  u.mouse.SetDriver(false);
  // Closing an open channel logs its unregister request; clearing the log leaves the empty-log
  // check below to the upload alone.
  u.mouse.ClearLog();
  RecordingProgress progress;
  ApplyResult r = u.Apply({}, &progress);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.failure, ApplyFailure::kChannelClosed);
  EXPECT_EQ(progress.calls.front(), "open");
  EXPECT_EQ(progress.calls.back(), "close");
  EXPECT_TRUE(u.mouse.Log().empty());
  EXPECT_EQ(u.steps.tableSaves + u.steps.profileSaves, 0);
}

TEST(ApplyProfile, ProfileThatCannotBeSavedIsAFailureAfterEverythingWasSent) {
  Upload u;
  u.steps.profileSaveWorks = false;
  ApplyResult r = u.Apply();
  EXPECT_EQ(r.failure, ApplyFailure::kProfileNotSaved);
  EXPECT_EQ(Requests(u.mouse.Log()).size(), 8u);
  EXPECT_EQ(u.steps.tableSaves, 1);
}

TEST(ApplyProfile, ProfileTableThatCannotBeSavedIsAFailureButTheProfileIsStillSaved) {
  struct Case {
    bool tableWorks, profileWorks;
    ApplyFailure failure;
  };
  // When both saves fail, the profile's failure is the one reported and the table's is not.
  for (Case c : {Case{false, true, ApplyFailure::kTableNotSaved},
                 Case{false, false, ApplyFailure::kProfileNotSaved},
                 Case{true, true, ApplyFailure::kNone}}) {
    Upload u;
    u.steps.tableSaveWorks = c.tableWorks;
    u.steps.profileSaveWorks = c.profileWorks;
    ApplyResult r = u.Apply();
    EXPECT_EQ(r.failure, c.failure) << c.tableWorks << c.profileWorks;
    EXPECT_EQ(r.ok(), c.tableWorks && c.profileWorks);
    EXPECT_EQ(Requests(u.mouse.Log()).size(), 8u);
    EXPECT_EQ(u.steps.profileSaves, 1);
  }
}

// The macro adds 17 requests ahead of the map command: its upload command and 512 / 32 = 16
// chunks.
std::array<SlotFunction, 7> SlotsWithMacroOnSlotZero() {
  auto slots = DefaultSlots();
  slots[0] = {std::nullopt, MakeImage(1, {0x0B, 0x04, 0x81, 0x04}), 3};
  return slots;
}

// Refuses the k-th data request of the upload: 16 macro chunks, 2 map chunks, the DPI block.
TEST(ApplyProfile, DriverRefusingTheKthChunk) {
  for (int k = 1; k <= 19; ++k) {
    Upload u(SlotsWithMacroOnSlotZero());
    int dataRequests = 0;
    // The first word of a request is its kind, and the && keeps commands out of the count.
    // dataRequests equals k only once, so one chunk is refused and the later ones pass.
    u.mouse.SetRefusal([&](uint32_t, Bytes in) { return ReadU32(in, 0) == 256 && ++dataRequests == k; });
    ApplyResult r = u.Apply();
    auto requests = Requests(u.mouse.Log());
    auto refused = std::find_if(requests.begin(), requests.end(),
                                [](const std::string& s) { return s.ends_with("refused"); });
    ASSERT_NE(refused, requests.end()) << k;
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& s) { return s.ends_with("refused"); }),
              1)
        << k;
    if (k <= 16) {
      // The rest of that macro is not sent; the map and the settings still go.
      EXPECT_TRUE(r) << k;
      EXPECT_EQ(*(refused + 1), "8:1201004000000000") << k;
      // The macro command, k chunks including the refused one, and the usual eight requests: k = 1
      // gives 10 and k = 16 gives 25.
      EXPECT_EQ(requests.size(), 1 + k + 8u) << k;
      EXPECT_EQ(u.steps.profileSaves, 1) << k;
    } else if (k <= 18) {
      // The map did not go through: nothing after it, nothing saved.
      EXPECT_EQ(r.failure, ApplyFailure::kButtonMapNotDelivered) << k;
      EXPECT_EQ(refused + 1, requests.end()) << k;
      EXPECT_EQ(u.steps.tableSaves + u.steps.profileSaves, 0) << k;
      EXPECT_TRUE(u.pointer.speeds.empty()) << k;
    } else {
      // A refused DPI block is ignored.
      EXPECT_TRUE(r) << k;
      EXPECT_EQ(*(refused + 1), "8:0101000000000000") << k;
      EXPECT_EQ(u.steps.profileSaves, 1) << k;
    }
  }
}

// Unplugs the mouse at the n-th wait of the upload.
class UnpluggingPacer final : public Pacer {
 public:
  UnpluggingPacer(sim::VirtualMouse& mouse, size_t at) : mouse_(mouse), at_(at) {}
  void Wait(uint32_t ms) override {
    // Before the push, the size is the zero-based index of the current wait, so the mouse is
    // already gone for whatever is sent after it.
    if (waits.size() == at_) mouse_.Plug(false);
    waits.push_back(ms);
  }
  std::vector<uint32_t> waits;

 private:
  sim::VirtualMouse& mouse_;
  size_t at_;
};

TEST(ApplyProfile, UnplugDuringTheUpload) {
  // Waits: 0 after command 19, 1..16 before the macro's chunks, 17..23 after the slots, 24
  // after command 18, 25..26 before the map's chunks, 27 after command 17, 28 the hold.
  struct Case {
    size_t waitIndex;
    bool applied;
  };
  // Wait 5 falls among the macro's chunks, 18 among the slots and 25 just before the first map
  // chunk, so all three lose the map. At 27 the map has arrived; only the DPI block and the rate
  // are lost, and neither fails the upload.
  for (Case c : {Case{5, false}, Case{18, false}, Case{25, false}, Case{27, true}}) {
    // DeviceLink does not fit here because its channel is tied to its own RecordingPacer; the
    // channel, the steps and ApplyProfile must all share the unplugging one.
    sim::VirtualMouse mouse{[] { return 0.0; }};
    sim::SimDriverPort port{mouse};
    sim::SimDeviceList devices{mouse};
    CountingSemaphore semaphore;
    UnpluggingPacer pacer(mouse, c.waitIndex);
    DriverChannel channel(port, semaphore, pacer);
    test::RecordingPointer pointer;
    ScriptedUploadSteps steps(channel, pacer, SlotsWithMacroOnSlotZero());
    ASSERT_TRUE(channel.OpenChannel());
    RecordingProgress progress;
    ApplyResult r = ApplyProfile({devices, channel, pacer, pointer}, {}, steps, &progress);
    EXPECT_EQ(r.ok(), c.applied) << c.waitIndex;
    EXPECT_EQ(steps.profileSaves, c.applied ? 1 : 0) << c.waitIndex;
    EXPECT_EQ(progress.calls.back(), "close") << c.waitIndex;
    // Wait 16 comes before the macro's last chunk, so the macro is complete only if the mouse
    // stays plugged in beyond it.
    EXPECT_EQ(mouse.State().macros[1].has_value(), c.waitIndex > 16) << c.waitIndex;
    if (!c.applied) {
      EXPECT_EQ(r.failure, ApplyFailure::kButtonMapNotDelivered) << c.waitIndex;
      EXPECT_EQ(mouse.State().buttonMap, ButtonMap{}) << c.waitIndex;
    }
  }
}

TEST(ApplyProfile, MacroImagesReachTheMouseBeforeTheMapAndReplayAsRecorded) {
  auto slots = DefaultSlots();
  // key-down A, 100 ms, key-up A, loop 1; and key-down A, 2000 ms, key-up A, loop 5.
  slots[1] = {std::nullopt, MakeImage(1, {0x0B, 0x04, 0x81, 0x04}), 3};
  // Slot 6 holds the second macro and so gets number 2: numbers follow the order of upload, not
  // the slot.
  slots[6] = {std::nullopt, MakeImage(5, {0x01, 0x04, 0x00, 0x01, 0x00, 0x64, 0x81, 0x04}), 5};
  Upload u(slots);
  ASSERT_TRUE(u.Apply());
  auto requests = Requests(u.mouse.Log());
  ASSERT_EQ(requests.size(), 2 * 17 + 8u);
  EXPECT_EQ(requests[0], "8:1301010002000000");
  EXPECT_EQ(requests[17], "8:1301020002000000");
  EXPECT_EQ(requests[34], "8:1201004000000000");
  // The slots take 21 ms, the two macros 660, the map command and its chunks 50, and the DPI
  // command 10, which makes 741. There is no 700 ms hold because no progress is passed.
  EXPECT_EQ(u.pacer.Total(), 7 * 3 + 2 * (10 + 16 * 20) + 10 + 2 * 20 + 10u);

  sim::PressResult right = u.mouse.Press(1);
  EXPECT_EQ(sim::PressJson(1, right).dump(),
            R"({"control":1,"did":"macro","loop":1,"number":1,)"
            R"("steps":["down:0x04","wait:100","up:0x04"],"word":"09000103"})");
  sim::PressResult wheelDown = u.mouse.Press(6);
  EXPECT_EQ(wheelDown.number, 2);
  EXPECT_EQ(wheelDown.loop, 5);
  EXPECT_EQ(sim::PressJson(6, wheelDown)["steps"],
            nlohmann::json({"down:0x04", "wait:2000", "up:0x04"}));
}

}  // namespace
}  // namespace t7
