// The driver channel and the event thread against the virtual mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <thread>

#include "tests/device/device_fixture.h"

namespace t7 {
namespace {

using test::DeviceLink;
using test::Requests;

// Counts the platform calls that reach the port.
class CountingPort final : public DriverPort {
 public:
  explicit CountingPort(DriverPort& inner) : inner_(inner) {}
  DriverHandle Open() override {
    ++opens;
    return inner_.Open();
  }
  bool Control(DriverHandle h, uint32_t code, Bytes in, MutableBytes out) override {
    ++controls;
    return inner_.Control(h, code, in, out);
  }
  void Close(DriverHandle h) override {
    ++closes;
    inner_.Close(h);
  }
  int opens = 0, controls = 0, closes = 0;

 private:
  DriverPort& inner_;
};

// The option must come first and the registration second, with nothing else reaching the driver.
// The registered value, 0x1234, is the one DeviceLink gives its semaphore.
TEST(DriverChannel, OpenSetsTheOptionAndRegistersTheSemaphore) {
  DeviceLink d;
  ASSERT_TRUE(d.channel.OpenChannel());
  EXPECT_TRUE(d.channel.IsOpen());
  auto log = d.mouse.Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].code, 0x222410u);
  EXPECT_EQ(log[0].value, 15u);
  EXPECT_EQ(log[1].kind, 1u);
  EXPECT_TRUE(d.mouse.State().registered);
  EXPECT_EQ(d.mouse.State().semaphore, 0x1234u);
}

TEST(DriverChannel, WithoutTheDriverEverySendFailsWithoutAPlatformCall) {
  DeviceLink d;
  CountingPort port(d.port);
  DriverChannel channel(port, d.semaphore, d.pacer);
  d.mouse.SetDriver(false);
  EXPECT_FALSE(channel.OpenChannel());
  EXPECT_FALSE(channel.IsOpen());
  // The failed open may itself have reached the port, so the count is taken after it and only the
  // sends are compared.
  int callsAfterOpen = port.controls;
  const uint8_t command[8] = {1, 8, 0, 0, 0, 0, 0, 0};
  const uint8_t chunk[32] = {};
  EXPECT_FALSE(channel.SendCommand(command));
  EXPECT_FALSE(channel.SendModeRequest());
  EXPECT_FALSE(channel.SendData(chunk, 32));
  EXPECT_FALSE(channel.SendChunks(chunk, 32));
  EXPECT_EQ(port.controls, callsAfterOpen);
  EXPECT_TRUE(channel.CloseChannel());
}

TEST(DriverChannel, RefusedRegistrationClosesTheHandle) {
  DeviceLink d;
  // Kind 1 is the registration. The handle is already open when it is refused, so OpenChannel has
  // to close it before reporting failure.
  d.mouse.SetRefusal([](uint32_t, Bytes in) { return ReadU32(in, 0) == 1; });
  EXPECT_FALSE(d.channel.OpenChannel());
  EXPECT_FALSE(d.channel.IsOpen());
  EXPECT_EQ(d.mouse.OpenHandleCount(), 0u);
}

TEST(DriverChannel, ReopeningUnregistersAndClosesTheOldHandleFirst) {
  DeviceLink d;
  ASSERT_TRUE(d.channel.OpenChannel());
  d.mouse.ClearLog();
  ASSERT_TRUE(d.channel.OpenChannel());
  EXPECT_EQ(d.mouse.OpenHandleCount(), 1u);
  // Kind 2 unregisters and kind 1 registers, both without data. The option call has another
  // control code, which Requests leaves out.
  EXPECT_EQ(Requests(d.mouse.Log()), (std::vector<std::string>{"2:", "1:"}));
  // A failed reconnect tick after an unplug leaks nothing either.
  d.mouse.Plug(false);
  EXPECT_FALSE(d.channel.OpenChannel());
  EXPECT_FALSE(d.channel.IsOpen());
  EXPECT_EQ(d.mouse.OpenHandleCount(), 0u);
}

TEST(DriverChannel, CloseUnregistersOnceAndIsAlwaysTrue) {
  DeviceLink d;
  ASSERT_TRUE(d.channel.OpenChannel());
  d.mouse.ClearLog();
  EXPECT_TRUE(d.channel.CloseChannel());
  EXPECT_TRUE(d.channel.CloseChannel());
  EXPECT_EQ(Requests(d.mouse.Log()), (std::vector<std::string>{"2:"}));
  EXPECT_FALSE(d.mouse.State().registered);
  EXPECT_EQ(d.mouse.OpenHandleCount(), 0u);
}

TEST(DriverChannel, ChunksAreSentAfterTwentyMillisecondsEach) {
  struct Case {
    size_t n;
    bool result;
    size_t requests;
  };
  // The size must be a multiple of 32: 48 is turned down whole, before even its first full chunk
  // goes out, while 0 succeeds with nothing sent.
  for (Case c : {Case{64, true, 2}, Case{48, false, 0}, Case{0, true, 0}, Case{512, true, 16}}) {
    DeviceLink d;
    ASSERT_TRUE(d.channel.OpenChannel());
    ASSERT_TRUE(d.channel.SendCommand(MacroUploadCommand(1)));  // somewhere for the data to go
    d.mouse.ClearLog();
    std::vector<uint8_t> data(c.n + 1);  // never empty, so never a null pointer
    for (size_t i = 0; i < c.n; ++i) data[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(d.channel.SendChunks(data.data(), c.n), c.result) << c.n;
    auto requests = Requests(d.mouse.Log());
    ASSERT_EQ(requests.size(), c.requests) << c.n;
    for (size_t k = 0; k < c.requests; ++k) {
      EXPECT_EQ(requests[k], "256:" + HexBytes(Bytes(data).subspan(32 * k, 32)));
    }
    EXPECT_EQ(d.pacer.waits, std::vector<uint32_t>(c.requests, 20)) << c.n;
  }
}

TEST(DriverChannel, SendDataRefusesNullAndMoreThan84Bytes) {
  DeviceLink d;
  ASSERT_TRUE(d.channel.OpenChannel());
  ASSERT_TRUE(d.channel.SendCommand(MacroUploadCommand(2)));
  d.mouse.ClearLog();
  // One byte over the limit. The 84 bytes that pass at the end are no multiple of 32; that rule
  // belongs to SendChunks, not SendData.
  std::array<uint8_t, 85> data{};
  EXPECT_FALSE(d.channel.SendData(data.data(), 85));
  EXPECT_FALSE(d.channel.SendData(nullptr, 4));
  EXPECT_FALSE(d.channel.SendCommand(static_cast<const uint8_t*>(nullptr)));
  EXPECT_FALSE(d.channel.SendChunks(nullptr, 32));
  EXPECT_TRUE(d.mouse.Log().empty());
  EXPECT_TRUE(d.channel.SendData(data.data(), 84));
}

// Collects the codes the event thread hands over.
struct EventCollector {
  // Guards codes, which the event thread appends to while the test thread waits.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<uint32_t> codes;
  void operator()(uint32_t code) {
    std::lock_guard lock(mutex);
    codes.push_back(code);
    changed.notify_all();
  }
  bool WaitFor(size_t n) {
    std::unique_lock lock(mutex);
    // Gives false after 20 seconds, so a lost event fails the test instead of hanging it. The
    // comparison is >= because several events may arrive before the waiter wakes.
    return changed.wait_for(lock, std::chrono::seconds(20), [&] { return codes.size() >= n; });
  }
};

void MapEventOnControl(DeviceLink& d, int control, uint16_t action) {
  // A button map whose given control reports the computer action back.
  ButtonMap map{};
  // A map entry takes four bytes, and the action goes in low byte first: 0x01C9 is stored as C9 01
  // in bytes 2 and 3 and comes back as event code 0x4001C900.
  size_t at = 4 * sim::kControlMapEntries[control];
  map[at] = 0x06;
  map[at + 2] = static_cast<uint8_t>(action);
  map[at + 3] = static_cast<uint8_t>(action >> 8);
  ASSERT_TRUE(d.channel.SendCommand(MakeButtonMapCommand()));
  ASSERT_TRUE(d.channel.SendChunks(Bytes(map)));
}

TEST(EventThread, ABurstOf8000SignalsPostsEveryEventOnce) {
  DeviceLink d;
  ASSERT_TRUE(d.channel.OpenChannel());
  MapEventOnControl(d, 3, 0x01C9);
  // This plays the driver's part: each event releases the registered semaphore once, and the event
  // thread is expected to read one event per release.
  d.mouse.SetSignal([&](uint32_t semaphore) {
    EXPECT_EQ(semaphore, d.semaphore.WireValue());
    d.semaphore.Release();
  });
  EventCollector events;
  // Passed by reference because a collector with a mutex cannot be copied, and the test must find
  // the codes in this same object.
  d.channel.StartEventThread(std::ref(events));
  for (int i = 0; i < 8000; ++i) ASSERT_TRUE(d.mouse.Press(3).delivered) << i;
  ASSERT_TRUE(events.WaitFor(8000));
  // Stopping the thread first makes the count final; codes is read below without its mutex.
  d.channel.StopEventThread();
  EXPECT_EQ(events.codes.size(), 8000u);
  EXPECT_EQ(std::count(events.codes.begin(), events.codes.end(), 0x4001C900u), 8000);
  EXPECT_EQ(d.mouse.PendingEvents(), 0u);
}

// Counts how many waits the event thread finished.
class TrackingSemaphore final : public EventSemaphore {
 public:
  uint32_t WireValue() const override { return 9; }
  bool Release() override { return inner_.Release(); }
  void Acquire() override {
    inner_.Acquire();
    // Raised only after the inner wait has returned, so a count of 1 means the signal has been
    // used up, not merely awaited.
    ++acquired;
  }
  std::atomic<int> acquired{0};

 private:
  CountingSemaphore inner_;
};

bool PollUntil(const std::function<bool()>& done) {
  // At most 2000 sleeps of 5 ms, about ten seconds. The condition is asked once more at the end,
  // so it must bear being called again after it was true.
  for (int i = 0; i < 2000 && !done(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

TEST(EventThread, ASignalWhileTheChannelIsClosedIsConsumedWithoutARead) {
  DeviceLink d;
  TrackingSemaphore semaphore;
  DriverChannel channel(d.port, semaphore, d.pacer);
  EventCollector events;
  channel.StartEventThread(std::ref(events));
  ASSERT_TRUE(semaphore.Release());
  // Opening the channel before this signal is taken could let the thread meet it with an open
  // channel and issue a read.
  ASSERT_TRUE(PollUntil([&] { return semaphore.acquired == 1; }));
  // The next event, with the channel open, is the first one posted.
  ASSERT_TRUE(channel.OpenChannel());
  ButtonMap map{};
  map[0] = 0x06;
  map[2] = 0xD2;
  ASSERT_TRUE(channel.SendCommand(MakeButtonMapCommand()));
  ASSERT_TRUE(channel.SendChunks(Bytes(map)));
  d.mouse.SetSignal([&](uint32_t) { semaphore.Release(); });
  ASSERT_TRUE(d.mouse.Press(0).delivered);
  ASSERT_TRUE(events.WaitFor(1));
  EXPECT_EQ(events.codes, std::vector<uint32_t>{0x4000D200u});
  size_t reads = 0;
  // 0x222408 is the code of an event read. One read in all means that the signal taken while the
  // channel was closed caused none.
  for (const auto& e : d.mouse.Log()) reads += e.code == 0x222408;
  EXPECT_EQ(reads, 1u);
}

TEST(EventThread, ReopeningWhileTheThreadReadsIsSafe) {
  // The handle is replaced over and over while events are read: every read goes to a handle
  // the mouse still knows, so none is refused for its handle.
  DeviceLink d;
  ASSERT_TRUE(d.channel.OpenChannel());
  MapEventOnControl(d, 1, 0x00C1);
  d.mouse.SetSignal([&](uint32_t) { d.semaphore.Release(); });
  EventCollector events;
  d.channel.StartEventThread(std::ref(events));
  std::atomic<bool> done{false};
  // A press that falls between unregistering and registering may not be delivered, so the presser
  // runs until 200 events were delivered instead of making 200 presses.
  std::atomic<size_t> delivered{0};
  std::thread presser([&] {
    while (delivered < 200) delivered += d.mouse.Press(1).delivered ? 1 : 0;
    // Set only after the last press, so that the reopening goes on for as long as events are being
    // made.
    done = true;
  });
  while (!done) ASSERT_TRUE(d.channel.OpenChannel());
  presser.join();
  // Every delivered event is read, whatever handle was current when its signal came.
  ASSERT_TRUE(events.WaitFor(delivered));
  d.channel.StopEventThread();
  for (const auto& e : d.mouse.Log()) {
    if (e.code == 0x222408) {
      EXPECT_FALSE(e.refused);
    }
  }
  EXPECT_EQ(events.codes.size(), delivered.load());
  // However often the channel was reopened, only the latest handle is left.
  EXPECT_EQ(d.mouse.OpenHandleCount(), 1u);
}

}  // namespace
}  // namespace t7
