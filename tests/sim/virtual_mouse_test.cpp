// The virtual T7: what it refuses, what it keeps, and how it performs a press.
#include <gtest/gtest.h>

#include <functional>

#include "device/device_commands.h"
#include "device/driver_request.h"
#include "sim/core/mouse_json.h"
#include "sim/core/virtual_mouse.h"

namespace t7::sim {
namespace {

using nlohmann::json;

// Drives a simulated mouse through device requests and checks what it refuses, stores, performs
// and logs. The Mouse fixture joins a VirtualMouse to a hand-set clock and one handle opened at
// construction; its helpers build a request, pass it to Control and return whether it was
// accepted. Longer settings go as a command that announces a byte count, followed by data blocks,
// so the order of calls matters. The ReplayMacro tests need no device: they decode a 512-byte
// macro image directly.
struct Mouse {
  // The clock reads now through this, so a test moves time by assigning now, and a Mouse must stay
  // where it was built. Members initialise in declaration order, so now is already 0 when Open
  // runs for handle.
  VirtualMouse mouse{[this] { return now; }};
  double now = 0;
  DriverHandle handle = mouse.Open();

  // The empty last argument is the output buffer; a request that brings one is refused, as a case
  // below checks.
  bool Request(const DriverRequest& r) { return mouse.Control(handle, kControlRequest, r, {}); }
  bool Command(const DeviceCommand& c) { return Request(MakeCommandRequest(c)); }
  // The result is dereferenced at once, so bytes must fit one request; the tests pass at most 32.
  bool Data(std::vector<uint8_t> bytes) { return Request(*MakeDataRequest(bytes)); }
  bool Option(uint32_t value) {
    uint8_t v[4];
    WriteU32(v, 0, value);
    return mouse.Control(handle, kControlOption, v, {});
  }
  // The 64-byte map travels as a command and two blocks of 32 bytes. The && chain stops at the
  // first refusal, so true means that all three parts were accepted.
  bool Map(const std::array<uint8_t, 64>& map) {
    return Command(MakeButtonMapCommand()) && Data({map.begin(), map.begin() + 32}) &&
           Data({map.begin() + 32, map.end()});
  }
  // Puts the word in the control's own map entry, four bytes per entry: entry 3 would fill bytes
  // 12 to 15. The other entries go out as zeros, so a second call wipes the word set by the first.
  bool Word(int control, std::array<uint8_t, 4> word) {
    std::array<uint8_t, 64> map{};
    for (int b = 0; b < 4; ++b) map[4 * kControlMapEntries[control] + b] = word[b];
    return Map(map);
  }
};

// Takes the request by value and changes one byte, so that byte alone sets it apart from a
// well-formed request.
DriverRequest WithByte(DriverRequest r, size_t at, uint8_t v) {
  r[at] = v;
  return r;
}

TEST(VirtualMouse, RefusesWhatTheDriverWould) {
  // Static, so that the lambdas below can use it without a capture.
  static const DeviceCommand rate = MakeRateCommand(2);
  struct Case {
    const char* what;
    std::function<bool(Mouse&)> call;
  };
  const std::vector<Case> cases = {
      {"short request", [](Mouse& m) {
         auto r = MakeModeRequest();
         return m.mouse.Control(m.handle, kControlRequest, Bytes(r).first(179), {});
       }},
      {"request with an output", [](Mouse& m) {
         auto r = MakeModeRequest();
         uint8_t out[4];
         return m.mouse.Control(m.handle, kControlRequest, r, out);
       }},
      {"wrong vendor id", [](Mouse& m) { return m.Request(WithByte(MakeModeRequest(), 116, 0x1D)); }},
      {"wrong product id", [](Mouse& m) { return m.Request(WithByte(MakeModeRequest(), 119, 0x6C)); }},
      {"unknown kind", [](Mouse& m) { return m.Request(WithByte(MakeModeRequest(), 0, 4)); }},
      {"register without a semaphore", [](Mouse& m) { return m.Request(MakeRegisterRequest(0)); }},
      {"command of length 7", [](Mouse& m) { return m.Request(WithByte(MakeCommandRequest(rate), 24, 7)); }},
      {"command without its transfer setup",
       [](Mouse& m) { return m.Request(WithByte(MakeCommandRequest(rate), 29, 0)); }},
      {"unknown command", [](Mouse& m) { return m.Command({0x02, 1, 0, 0, 0, 0, 0, 0}); }},
      {"macro slot 8", [](Mouse& m) { return m.Command(MakeMacroCommand(8)); }},
      {"map announcing 32 bytes", [](Mouse& m) { return m.Command({0x12, 1, 0, 32, 0, 0, 0, 0}); }},
      {"data without a command", [](Mouse& m) { return m.Data({1, 2, 3}); }},
      {"data after a plain command", [](Mouse& m) { return m.Command(rate) && m.Data({1}); }},
      {"more data than announced",
       [](Mouse& m) { return m.Command(MakeDpiTableCommand()) && m.Data(std::vector<uint8_t>(17)); }},
      {"data after the announced bytes", [](Mouse& m) {
         // The table command announces 16 bytes: the first block completes the transfer and one
         // further byte is too many.
         return m.Command(MakeDpiTableCommand()) && m.Data(std::vector<uint8_t>(16)) && m.Data({0});
       }},
      {"empty data", [](Mouse& m) { return m.Command(MakeDpiTableCommand()) && m.Data({}); }},
      {"option 14", [](Mouse& m) { return m.Option(14); }},
      {"event read with nothing to read", [](Mouse& m) {
         EventBlock b = MakeEventBlock();
         return m.mouse.Control(m.handle, kControlReadEvent, b, b);
       }},
      {"event read without the ids", [](Mouse& m) {
         // Registering, mapping an event word and pressing leave an event waiting, so the zeroed
         // block is the reason for the refusal, not an empty queue.
         m.Request(MakeRegisterRequest(5));
         m.Word(0, {0x06, 0, 0xC0, 0});
         m.mouse.Press(0);
         EventBlock b{};
         return m.mouse.Control(m.handle, kControlReadEvent, b, b);
       }},
      {"unknown control code", [](Mouse& m) {
         auto r = MakeModeRequest();
         return m.mouse.Control(m.handle, 0x222404, r, {});
       }},
      {"unknown handle", [](Mouse& m) {
         auto r = MakeModeRequest();
         return m.mouse.Control(m.handle + 1, kControlRequest, r, {});
       }},
      {"while unplugged", [](Mouse& m) { m.mouse.Plug(false); return m.Command(rate); }},
      {"without the driver", [](Mouse& m) { m.mouse.SetDriver(false); return m.Command(rate); }},
      {"an old handle after a replug", [](Mouse& m) {
         // The command still goes out on the handle opened before the unplug. Plugging back in
         // does not revive it; a client has to call Open again.
         m.mouse.Plug(false);
         m.mouse.Plug(true);
         return m.Command(rate);
       }},
  };
  for (const Case& c : cases) {
    // A new mouse for each case keeps an unplug or a half-finished transfer from reaching the next
    // one.
    Mouse m;
    EXPECT_FALSE(c.call(m)) << c.what;
    ASSERT_FALSE(m.mouse.Log().empty()) << c.what;
    // A refused call must still be logged, as the newest entry.
    EXPECT_TRUE(m.mouse.Log().back().refused) << c.what;
  }
}

TEST(VirtualMouse, OpeningNeedsTheMouseAndTheDriver) {
  VirtualMouse mouse;
  mouse.Plug(false);
  EXPECT_EQ(mouse.Open(), kNoDriverHandle);
  mouse.Plug(true);
  mouse.SetDriver(false);
  EXPECT_EQ(mouse.Open(), kNoDriverHandle);
  mouse.SetDriver(true);
  EXPECT_NE(mouse.Open(), kNoDriverHandle);
}

TEST(VirtualMouse, KeepsWhatItWasSent) {
  Mouse m;
  // The keys are in alphabetical order because nlohmann::json sorts them. Bytes print as two hex
  // digits each, so 128 zeros are the 64-byte map and 32 zeros the 16-byte DPI table. The mode is
  // null until a mode request arrives.
  EXPECT_EQ(StateJson(m.mouse.State()).dump(),
            R"({"buttonMap":")" + std::string(128, '0') +
                R"(","colour":[0,0,0],"dpi":")" + std::string(32, '0') +
                R"(","driver":true,"effect":[0,0,0],"macros":{},"mode":null,"plugged":true,)"
                R"("rate":0,)"
                R"("registered":false})");
  ASSERT_TRUE(m.Request(MakeRegisterRequest(0x44)));
  ASSERT_TRUE(m.Request(MakeModeRequest()));
  ASSERT_TRUE(m.Command(MakeRateCommand(8)));
  ASSERT_TRUE(m.Command(MakeColourCommand(0x00332211)));
  ASSERT_TRUE(m.Command(MakeEffectCommand({2, 4, 1})));
  ASSERT_TRUE(m.Command(MakeDpiTableCommand()));
  // The announced 16 bytes may come in several blocks; these two of 8 are joined in order.
  ASSERT_TRUE(m.Data({1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_TRUE(m.Data({9, 10, 11, 12, 13, 14, 15, 16}));
  ASSERT_TRUE(m.Command(MakeMacroCommand(3)));
  // Sixteen blocks of 32 bytes fill the 512-byte image. Block k is filled with the value k, so a
  // lost or swapped block would show.
  for (int k = 0; k < 16; ++k) ASSERT_TRUE(m.Data(std::vector<uint8_t>(32, static_cast<uint8_t>(k))));
  // A transfer cut short by a new command is dropped.
  ASSERT_TRUE(m.Command(MakeMacroCommand(5)));
  ASSERT_TRUE(m.Data(std::vector<uint8_t>(32, 0xEE)));
  ASSERT_TRUE(m.Command(MakeRateCommand(8)));
  json s = StateJson(m.mouse.State());
  EXPECT_EQ(s["registered"], true);
  EXPECT_EQ(s["mode"], 0x00010004);
  EXPECT_EQ(s["rate"], 8);
  // The lowest byte of 0x00332211 comes first.
  EXPECT_EQ(s["colour"], json({0x11, 0x22, 0x33}));
  EXPECT_EQ(s["effect"], json({2, 4, 1}));
  EXPECT_EQ(s["dpi"], "0102030405060708090a0b0c0d0e0f10");
  // Slot 5 received 32 of its 512 bytes before the rate command, so slot 3 is the sole macro kept.
  ASSERT_EQ(s["macros"].size(), 1u);
  std::string image = s["macros"]["3"];
  // The first 64 digits are the 32 zero bytes of block 0, and "01" starts block 1. The image has
  // 1024 digits, so position 1022 is its last byte, from block 15.
  EXPECT_EQ(image.substr(0, 66), std::string(64, '0') + "01");
  EXPECT_EQ(image.substr(1022), "0f");

  ASSERT_TRUE(m.Request(MakeUnregisterRequest()));
  EXPECT_FALSE(m.mouse.State().registered);
  // Registers again so that the unplug has a registration to clear.
  ASSERT_TRUE(m.Request(MakeRegisterRequest(0x44)));
  m.mouse.Plug(false);
  EXPECT_FALSE(m.mouse.State().registered);
  m.mouse.Plug(true);
  m.mouse.Reset();
  EXPECT_EQ(StateJson(m.mouse.State()), StateJson(MouseState{}));
}

TEST(VirtualMouse, PressPerformsTheWordOfTheControl) {
  struct Case {
    int control;
    std::array<uint8_t, 4> word;
    std::string json;
  };
  // Byte 0 of the word selects the action. For a key, byte 1 holds the modifiers and byte 2 the
  // usage. A consumer usage has its low byte first: 0x23, 0x02 gives 0x0223, which is 547. An
  // event code is 0x40, byte 3, byte 2, 0, so C9 01 becomes 4001c900. The macro has no steps
  // because nothing was uploaded to slot 2.
  const std::vector<Case> cases = {
      {0, {0x00, 0x05, 0x04, 0x00},
       R"({"control":0,"did":"key","modifiers":5,"usage":4,"word":"00050400"})"},
      {1, {0x03, 0x00, 0xE9, 0x00},
       R"({"control":1,"did":"consumer","usage":233,"word":"0300e900"})"},
      {2, {0x03, 0x00, 0x23, 0x02},
       R"({"control":2,"did":"consumer","usage":547,"word":"03002302"})"},
      {3, {0x01, 0x00, 0xF3, 0x00}, R"({"action":243,"control":3,"did":"mouse","word":"0100f300"})"},
      {4, {0x06, 0x00, 0xC9, 0x01},
       R"({"control":4,"delivered":true,"did":"event","event":"4001c900","word":"0600c901"})"},
      {5, {0x00, 0x00, 0x00, 0x00}, R"({"control":5,"did":"nothing","word":"00000000"})"},
      {6, {0x09, 0x00, 0x02, 0x00},
       R"({"control":6,"did":"macro","loop":0,"number":2,"steps":[],"word":"09000200"})"},
  };
  for (const Case& c : cases) {
    Mouse m;
    ASSERT_TRUE(m.Request(MakeRegisterRequest(0x51)));
    uint32_t signalled = 0;
    m.mouse.SetSignal([&](uint32_t semaphore) { signalled = semaphore; });
    ASSERT_TRUE(m.Word(c.control, c.word));
    EXPECT_EQ(PressJson(c.control, m.mouse.Press(c.control)).dump(), c.json);
    // The callback gets the semaphore value given at registration. Zero means that it never ran,
    // as expected for words that are not events.
    EXPECT_EQ(signalled, c.word[0] == 0x06 ? 0x51u : 0u) << c.control;
  }
}

TEST(VirtualMouse, EventIsDeliveredOnlyWithASemaphoreAndTheDriver) {
  Mouse m;
  ASSERT_TRUE(m.Word(3, {0x06, 0x00, 0xD2, 0x00}));
  EXPECT_FALSE(m.mouse.Press(3).delivered);  // nothing registered
  ASSERT_TRUE(m.Request(MakeRegisterRequest(7)));
  EXPECT_TRUE(m.mouse.Press(3).delivered);
  EventBlock block = MakeEventBlock();
  // The same block serves as input and output, so the event code is written into the block that
  // carried the ids.
  ASSERT_TRUE(m.mouse.Control(m.handle, kControlReadEvent, block, block));
  EXPECT_EQ(EventCodeOf(block), 0x4000D200u);
  EXPECT_EQ(block[4], 0x1C);  // the rest of the block is given back as it came
  m.mouse.SetDriver(false);
  EXPECT_FALSE(m.mouse.Press(3).delivered);
}

TEST(ReplayMacro, KeysAndPausesAsRecorded) {
  struct Case {
    const char* what;
    std::vector<uint8_t> slots;  // after the header
    // Counts the header slot too: two recorded slots make 3.
    int slotCount;
    std::vector<std::string> steps;
  };
  // A slot is two bytes. Bit 7 of the first means key up, and its low seven bits n add a pause of
  // (n - 1) * 10 ms after the key: 0x0B gives 100, 0x7F gives 1260, 0x01 none. A first byte of 0
  // with unit 1, 2 or 3 starts a long pause of 20, 50 or 100 ms units, counted high byte first in
  // the next slot: 0x0064 * 20 is 2000.
  const std::vector<Case> cases = {
      {"short pause after a key", {0x0B, 0x04, 0x81, 0x04}, 3, {"down:0x04", "wait:100", "up:0x04"}},
      {"long pause of 20 ms units", {0x01, 0x04, 0x00, 0x01, 0x00, 0x64, 0x81, 0x04}, 5,
       {"down:0x04", "wait:2000", "up:0x04"}},
      {"50 and 100 ms units", {0x00, 0x02, 0x00, 0x03, 0x00, 0x03, 0xC3, 0x50}, 5,
       {"wait:150", "wait:5000000"}},
      {"empty slot is skipped", {0x01, 0x28, 0x00, 0x00, 0x81, 0x28}, 4, {"down:0x28", "up:0x28"}},
      {"a zero long pause is left out", {0x00, 0x01, 0x00, 0x00, 0x01, 0x04}, 4, {"down:0x04"}},
      {"largest short pause", {0x7F, 0x04}, 2, {"down:0x04", "wait:1260"}},
      {"only up to the slot count", {0x01, 0x04, 0x81, 0x04}, 2, {"down:0x04"}},
  };
  for (const Case& c : cases) {
    std::array<uint8_t, 512> image{};
    // Bytes 0 and 1 are the header, so recorded slots start at offset 2.
    for (size_t i = 0; i < c.slots.size(); ++i) image[2 + i] = c.slots[i];
    std::vector<std::string> steps;
    PressResult p;
    // Set by hand so that PressJson writes the steps out as text, such as "down:0x04".
    p.did = PressResult::kMacro;
    p.steps = ReplayMacro(image, c.slotCount);
    const json j = PressJson(0, p);
    for (const auto& s : j["steps"]) steps.push_back(s);
    EXPECT_EQ(steps, c.steps) << c.what;
  }
}

TEST(ReplayMacro, SlotCountZeroMeansAFullImage) {
  std::array<uint8_t, 512> image{};
  // Slot 0 is the header, which leaves 255 of the 256 slots. Each holds a key with no pause and so
  // yields one step; slot 255 is odd, which makes the last step a key down.
  for (int s = 1; s < 256; ++s) {
    image[2 * s] = s % 2 ? 0x01 : 0x81;
    image[2 * s + 1] = 0x04;
  }
  EXPECT_EQ(ReplayMacro(image, 0).size(), 255u);
  EXPECT_EQ(ReplayMacro(image, 0).back(), (MacroStep{MacroStep::kDown, 4}));
}

TEST(VirtualMouse, LogLinesCarryTimeCodeKindAndData) {
  Mouse m;
  m.now = 1.5;
  ASSERT_TRUE(m.Option(15));
  m.now = 2.25;
  ASSERT_TRUE(m.Command(MakeRateCommand(2)));
  ASSERT_TRUE(m.Request(MakeRegisterRequest(3)));
  // Refused because no command has announced data, yet it still takes a log line.
  ASSERT_FALSE(m.Data({0xAB}));
  ASSERT_TRUE(m.Word(0, {0x06, 0, 0xC0, 0}));
  m.mouse.Press(0);
  EventBlock b = MakeEventBlock();
  ASSERT_TRUE(m.mouse.Control(m.handle, kControlReadEvent, b, b));
  std::vector<std::string> lines;
  for (const LogEntry& e : m.mouse.Log()) lines.push_back(LogEntryJson(e).dump());
  // One line each for the option, rate, registration and refused data, three for the map command
  // and its two blocks, and one for the event read. The press adds none.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], R"({"code":"0x222410","t":1.5,"value":15})");
  EXPECT_EQ(lines[1], R"({"code":"0x22240c","data":"0102000000000000","kind":8,"t":2.25})");
  EXPECT_EQ(lines[2], R"({"code":"0x22240c","data":"","kind":1,"t":2.25})");
  EXPECT_EQ(lines[3], R"({"code":"0x22240c","data":"ab","kind":256,"refused":true,"t":2.25})");
  EXPECT_EQ(lines[7], R"({"code":"0x222408","event":"4000c000","t":2.25})");
  m.mouse.ClearLog();
  EXPECT_TRUE(m.mouse.Log().empty());
}

}  // namespace
}  // namespace t7::sim
