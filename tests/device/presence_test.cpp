// Presence of the mouse in the device list, and the device-change and reconnect rules.
#include <gtest/gtest.h>

#include "device/hot_plug.h"
#include "device/presence.h"
#include "tests/device/device_fixture.h"

namespace t7 {
namespace {

class ListedDevices final : public DeviceList {
 public:
  std::vector<std::u16string> FirstHardwareIds() override { return ids; }
  std::vector<std::u16string> ids;
};

TEST(IsMousePresent, MatchesTheHardwareIdIgnoringCaseAnywhereInTheFirstId) {
  struct Case {
    std::u16string id;
    bool present;
  };
  for (const Case& c : {Case{u"USB\\VID_5A1C&PID_6B2D&REV_0100", true},
                        Case{u"usb\\vid_5a1c&pid_6b2d&rev_0200&mi_00", true},
                        Case{u"VID_5A1C&PID_6B2D", true},
                        Case{u"USB\\VID_5A1C&PID_6B2E&REV_0100", false},
                        Case{u"USB\\VID_5A1C", false},
                        Case{u"", false}}) {
    ListedDevices devices;
    devices.ids = {u"USB\\ROOT_HUB20", c.id};
    EXPECT_EQ(IsMousePresent(devices), c.present);
  }
  ListedDevices none;
  EXPECT_FALSE(IsMousePresent(none));
}

// The channel as the rules see it, scripted.
class ScriptedChannel final : public ReconnectableChannel {
 public:
  bool OpenChannel() override {
    ++opens;
    return openWorks;
  }
  bool SendModeRequest() override {
    ++modeRequests;
    return modeWorks;
  }
  bool openWorks = true, modeWorks = true;
  int opens = 0, modeRequests = 0;
};

constexpr char16_t kMouseInterface[] =
    u"\\\\?\\usb#vid_5a1c&pid_6b2d#5&2b1e3a7&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
constexpr char16_t kOtherInterface[] =
    u"\\\\?\\USB#VID_046D&PID_C077#5&1&0&1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

TEST(HotPlugRules, ArrivalReopensAndStartsTheTimerOnlyWhenThatFails) {
  ScriptedChannel channel;
  HotPlugRules rules(channel);
  EXPECT_EQ(rules.OnDeviceArrival(kMouseInterface), HotPlugActions{});
  EXPECT_EQ(channel.opens, 1);
  EXPECT_EQ(channel.modeRequests, 0);  // an arrival that opens at once sends none
  channel.openWorks = false;
  EXPECT_TRUE(rules.OnDeviceArrival(kMouseInterface).startReconnectTimer);
  EXPECT_TRUE(rules.Reconnecting());
}

TEST(HotPlugRules, StartUpWithoutTheDriverRunsTheReconnectTimerAsAnArrivalWould) {
  ScriptedChannel channel;
  HotPlugRules rules(channel);
  EXPECT_EQ(rules.OnStartup(), HotPlugActions{});
  EXPECT_EQ(channel.modeRequests, 1);  // the start-up open is followed by the mode request
  EXPECT_FALSE(rules.Reconnecting());

  ScriptedChannel late;
  late.openWorks = false;
  HotPlugRules waiting(late);
  EXPECT_TRUE(waiting.OnStartup().startReconnectTimer);
  EXPECT_EQ(late.modeRequests, 0);
  EXPECT_FALSE(waiting.OnReconnectTick().stopReconnectTimer);
  late.openWorks = true;
  EXPECT_TRUE(waiting.OnReconnectTick().stopReconnectTimer);
  EXPECT_EQ(late.modeRequests, 1);
}

TEST(HotPlugRules, RemovalClosesTheOtherWindowsAndHidesTheMainWindow) {
  ScriptedChannel channel;
  HotPlugRules rules(channel);
  HotPlugActions a = rules.OnDeviceRemoval(kMouseInterface);
  EXPECT_TRUE(a.closeOtherWindows);
  EXPECT_TRUE(a.hideMainWindow);
  EXPECT_FALSE(a.startReconnectTimer);
  EXPECT_EQ(channel.opens, 0);  // the channel stays as it is
}

TEST(HotPlugRules, OtherDevicesDoNothing) {
  ScriptedChannel channel;
  channel.openWorks = false;
  HotPlugRules rules(channel);
  EXPECT_EQ(rules.OnDeviceArrival(kOtherInterface), HotPlugActions{});
  EXPECT_EQ(rules.OnDeviceRemoval(kOtherInterface), HotPlugActions{});
  EXPECT_EQ(channel.opens, 0);
}

TEST(HotPlugRules, TickStopsTheTimerOnlyAfterOpenAndModeRequestBothWork) {
  struct Case {
    bool open, mode;
    bool stops;
    int modeRequests;
  };
  for (Case c : {Case{false, true, false, 0}, Case{true, false, false, 1},
                 Case{true, true, true, 1}}) {
    ScriptedChannel channel;
    channel.openWorks = false;
    HotPlugRules rules(channel);
    ASSERT_TRUE(rules.OnDeviceArrival(kMouseInterface).startReconnectTimer);
    channel.openWorks = c.open;
    channel.modeWorks = c.mode;
    EXPECT_EQ(rules.OnReconnectTick().stopReconnectTimer, c.stops);
    EXPECT_EQ(channel.modeRequests, c.modeRequests);
    EXPECT_EQ(rules.Reconnecting(), !c.stops);
  }
}

// The driver comes up some seconds after the mouse: every tick before fails quietly, the first
// tick after it opens the channel, sends one mode request and stops the timer.
TEST(HotPlugRules, DriverArrivingSecondsAfterTheMouse) {
  test::DeviceLink d;
  ASSERT_TRUE(d.channel.OpenChannel());
  d.mouse.Plug(false);
  HotPlugRules rules(d.channel);
  EXPECT_TRUE(rules.OnDeviceRemoval(kMouseInterface).hideMainWindow);
  d.mouse.SetDriver(false);
  d.mouse.Plug(true);
  d.mouse.ClearLog();
  ASSERT_TRUE(rules.OnDeviceArrival(kMouseInterface).startReconnectTimer);
  for (int tick = 0; tick < 3; ++tick) EXPECT_EQ(rules.OnReconnectTick(), HotPlugActions{});
  d.mouse.SetDriver(true);
  EXPECT_TRUE(rules.OnReconnectTick().stopReconnectTimer);
  EXPECT_FALSE(rules.Reconnecting());
  // The stale handle of before the unplug is given back on the arrival (its unregister is
  // refused by the mouse that no longer knows it); then one registration and one mode request.
  EXPECT_EQ(test::Requests(d.mouse.Log()),
            (std::vector<std::string>{"2:, refused", "1:", "32:"}));
  EXPECT_EQ(d.mouse.State().mode, 0x00010004u);
  EXPECT_TRUE(d.mouse.State().registered);
  EXPECT_EQ(d.mouse.OpenHandleCount(), 1u);
}

}  // namespace
}  // namespace t7
