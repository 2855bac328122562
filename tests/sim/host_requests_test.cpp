// The host's answers to pipe requests, and the notices it sends its subscribers.
#include <gtest/gtest.h>

#include "device/device_commands.h"
#include "device/driver_request.h"
#include "sim/core/host_requests.h"
#include "sim/core/mouse_json.h"

namespace t7::sim {
namespace {

using nlohmann::json;

// A virtual mouse and the request handler that works on it, with the handler's notices gathered in
// notes. The member order matters: requests is built from mouse, and its callback writes to notes,
// so both must exist before it and outlive it. The callback captures this, so a Host has to stay
// where it was made.
struct Host {
  VirtualMouse mouse{[] { return 0.0; }};
  std::vector<json> notes;
  HostRequests requests{mouse, [this](const json& n) { notes.push_back(n); }};
  // Wraps raw bytes as a control request, with the input as hex text. The out argument is the
  // reply size asked for, and 0 suits calls that return no data.
  json Control(DriverHandle h, uint32_t code, Bytes in, size_t out = 0) {
    return requests.Handle({{"op", "control"}, {"handle", h}, {"code", code}, {"in", HexBytes(in)}, {"out", out}});
  }
};

TEST(HostRequests, ControlCallsTravelAsHex) {
  Host h;
  DriverHandle handle = h.requests.Handle({{"op", "open"}})["handle"];
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(h.Control(handle, kControlRequest, MakeRegisterRequest(0x99)),
            json({{"ok", true}, {"out", ""}}));
  std::array<uint8_t, 64> map{};
  // Entry 0 of the map becomes 06 00 E3 00, which makes control 0 report an event. The rest stays
  // zero.
  map[0] = 0x06;
  map[2] = 0xE3;
  ASSERT_EQ(h.Control(handle, kControlRequest, MakeCommandRequest(MakeButtonMapCommand()))["ok"], true);
  // The 64 bytes travel as two 32-byte data requests, after the command that goes ahead of them.
  ASSERT_EQ(h.Control(handle, kControlRequest, *MakeDataRequest(Bytes(map).first(32)))["ok"], true);
  ASSERT_EQ(h.Control(handle, kControlRequest, *MakeDataRequest(Bytes(map).subspan(32)))["ok"], true);
  json press = h.requests.Handle({{"op", "press"}, {"control", 0}});
  EXPECT_EQ(press["delivered"], true);
  // The notice carries 0x99, the value registered above, and the press sends exactly one.
  EXPECT_EQ(h.notes, std::vector<json>{json({{"note", "signal"}, {"semaphore", 0x99}})});
  EventBlock block = MakeEventBlock();
  json read = h.Control(handle, kControlReadEvent, block, 60);
  ASSERT_EQ(read["ok"], true);
  // The first eight bytes, read as little-endian numbers, are 0x4000E300, with the E3 of the map
  // entry inside it, then 0x5A1C and 0x6B2D, the same IDs the device list shows.
  EXPECT_EQ(read["out"].get<std::string>().substr(0, 16), "00e300401c5a2d6b");
  // The first read took the only waiting event, so a second read fails with empty output.
  EXPECT_EQ(h.Control(handle, kControlReadEvent, block, 60), json({{"ok", false}, {"out", ""}}));
  EXPECT_TRUE(h.Control(handle, kControlRequest, Bytes{})["ok"] == false);
}

TEST(HostRequests, PlugNoticesOnlyOnAChange) {
  Host h;
  h.requests.Handle({{"op", "plug"}});
  h.requests.Handle({{"op", "unplug"}});
  h.requests.Handle({{"op", "unplug"}});
  h.requests.Handle({{"op", "plug"}});
  // Four requests leave two notices: the mouse starts plugged in, so the first plug changes
  // nothing, and neither does the second unplug.
  EXPECT_EQ(h.notes, (std::vector<json>{{{"note", "removal"}}, {{"note", "arrival"}}}));
}

TEST(HostRequests, DeviceListShowsTheMouseWhilePluggedIn) {
  Host h;
  auto ids = [&] { return h.requests.Handle({{"op", "devices"}})["ids"].dump(); };
  EXPECT_NE(ids().find("VID_5A1C&PID_6B2D"), std::string::npos);
  h.requests.Handle({{"op", "unplug"}});
  EXPECT_EQ(ids().find("VID_5A1C"), std::string::npos);
}

TEST(HostRequests, BadRequestsAreAnsweredWithAnError) {
  Host h;
  // In turn: not an object, an unknown op, a control number out of range, and an odd count of hex
  // digits.
  for (const json& bad : {json("text"), json({{"op", "fly"}}), json({{"op", "press"}, {"control", 7}}),
                          json({{"op", "control"}, {"in", "abc"}})}) {
    EXPECT_TRUE(h.requests.Handle(bad).contains("error")) << bad.dump();
  }
}

TEST(HostRequests, RefusesTheChosenShareOfDataRequestsOnly) {
  Host h;
  DriverHandle handle = h.requests.Handle({{"op", "open"}})["handle"];
  const std::array<uint8_t, 32> chunk{};
  // Sends forty pairs of command and data request and counts the refused data requests. The
  // command must succeed in each round, even at 100 percent.
  const auto sendSome = [&] {
    int refusedData = 0;
    for (int i = 0; i < 40; ++i) {
      EXPECT_EQ(h.Control(handle, kControlRequest, MakeCommandRequest(MakeButtonMapCommand()))["ok"], true);
      if (h.Control(handle, kControlRequest, *MakeDataRequest(chunk))["ok"] == false) ++refusedData;
    }
    return refusedData;
  };
  EXPECT_EQ(h.requests.Handle({{"op", "refuse"}, {"percent", 100}, {"seed", 3}}), json::object());
  EXPECT_EQ(sendSome(), 40);
  h.requests.Handle({{"op", "refuse"}, {"percent", 50}, {"seed", 3}});
  const int half = sendSome();
  // Half of 40 is 20; the wide bounds only rule out a share near none or all.
  EXPECT_GT(half, 5);
  EXPECT_LT(half, 35);
  h.requests.Handle({{"op", "refuse"}, {"percent", 50}, {"seed", 3}});
  EXPECT_EQ(sendSome(), half);  // the same seed refuses the same requests
  h.requests.Handle({{"op", "refuse"}, {"percent", 0}});
  EXPECT_EQ(sendSome(), 0);
  EXPECT_TRUE(h.requests.Handle({{"op", "refuse"}, {"percent", 101}}).contains("error"));
}

}  // namespace
}  // namespace t7::sim
