// The event thread and the channel when the platform lets them down: a semaphore that could
// not be made or whose wait fails, and a driver read that does not return.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/driver_channel.h"

namespace t7 {
namespace {

using namespace std::chrono_literals;

bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// A driver whose event read waits until the test lets it go, or until it is cancelled when
// `cancellable` is set. Requests are recorded by kind.
class HeldReadPort final : public DriverPort {
 public:
  DriverHandle Open() override { return ++lastHandle; }
  bool Control(DriverHandle handle, uint32_t code, Bytes input, MutableBytes) override {
    std::unique_lock lock(mutex_);
    if (code == kControlReadEvent) {
      ++readsStarted;
      readHandle = handle;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_ || cancelled_; });
      cancelled_ = false;
      readHandle = kNoDriverHandle;
      ++readsEnded;
      return !released_;
    }
    if (code == kControlRequest) kinds.push_back(ReadU32(input, 0));
    return true;
  }
  void Close(DriverHandle handle) override {
    std::lock_guard lock(mutex_);
    closed.push_back(handle);
  }
  void CancelBlockedCall() override {
    std::lock_guard lock(mutex_);
    ++cancels;
    if (cancellable) cancelled_ = true;
    changed_.notify_all();
  }
  void ReleaseReads() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  template <typename T>
  T Read(const T& field) {
    std::lock_guard lock(mutex_);
    return field;
  }

  bool cancellable = false;
  DriverHandle lastHandle = 0;
  DriverHandle readHandle = kNoDriverHandle;
  int readsStarted = 0, readsEnded = 0, cancels = 0;
  std::vector<uint32_t> kinds;
  std::vector<DriverHandle> closed;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  bool cancelled_ = false;
};

// A semaphore as the platform leaves it when it could not be made, or when its wait fails:
// the wait returns at once.
class BrokenSemaphore final : public EventSemaphore {
 public:
  explicit BrokenSemaphore(bool made) : made_(made) {}
  bool Usable() const override { return made_; }
  uint32_t WireValue() const override { return 0; }
  bool Release() override { return false; }
  void Acquire() override { ++waits; }
  bool Wait() override {
    ++waits;
    return false;
  }
  std::atomic<int> waits{0};

 private:
  bool made_;
};

struct Traces {
  std::mutex mutex;
  std::vector<std::string> lines;
  DriverChannel::Trace Sink() {
    return [this](std::string_view line) {
      std::lock_guard lock(mutex);
      lines.emplace_back(line);
    };
  }
  size_t Count() {
    std::lock_guard lock(mutex);
    return lines.size();
  }
};

TEST(EventThreadFaults, NoThreadRunsWithoutASemaphoreAndTheFailureIsTraced) {
  HeldReadPort port;
  BrokenSemaphore semaphore(false);
  RecordingPacer pacer;
  Traces traces;
  DriverChannel channel(port, semaphore, pacer);
  channel.SetTrace(traces.Sink());
  ASSERT_TRUE(channel.OpenChannel());
  std::atomic<int> events{0};
  EXPECT_FALSE(channel.StartEventThread([&](uint32_t) { ++events; }));
  EXPECT_FALSE(channel.EventThreadRunning());
  EXPECT_EQ(0, semaphore.waits.load());
  EXPECT_EQ(0, port.Read(port.readsStarted));
  EXPECT_EQ(1u, traces.Count());
}

TEST(EventThreadFaults, AFailedWaitEndsTheThreadWithoutAnyRead) {
  HeldReadPort port;
  port.ReleaseReads();  // a read would return at once, over and over
  BrokenSemaphore semaphore(true);
  RecordingPacer pacer;
  Traces traces;
  DriverChannel channel(port, semaphore, pacer);
  channel.SetTrace(traces.Sink());
  ASSERT_TRUE(channel.OpenChannel());
  std::atomic<int> events{0};
  ASSERT_TRUE(channel.StartEventThread([&](uint32_t) { ++events; }));
  ASSERT_TRUE(PollUntil([&] { return !channel.EventThreadRunning(); }));
  EXPECT_EQ(1, semaphore.waits.load());
  EXPECT_EQ(0, port.Read(port.readsStarted));
  EXPECT_EQ(0, events.load());
  EXPECT_EQ(1u, traces.Count());
  EXPECT_TRUE(channel.StopEventThread());
}

// The channel with its thread held in a read; the read is let go when the test ends, so that
// no thread outlives it.
struct HeldRead {
  HeldReadPort port;
  CountingSemaphore semaphore{7};
  RecordingPacer pacer;
  DriverChannel channel{port, semaphore, pacer};
  std::atomic<int> events{0};

  HeldRead(bool cancellable) {
    port.cancellable = cancellable;
    EXPECT_TRUE(channel.OpenChannel());
    EXPECT_TRUE(channel.StartEventThread([this](uint32_t) { ++events; }));
    semaphore.Release();
    EXPECT_TRUE(PollUntil([this] { return port.Read(port.readsStarted) == 1; }));
  }
  ~HeldRead() { port.ReleaseReads(); }
};

// Runs `call` on a thread of its own; false when it did not end within three seconds.
bool EndsInTime(std::function<void()> call) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> ended = done->get_future();
  std::thread([call = std::move(call), done] {
    call();
    done->set_value();
  }).detach();
  return ended.wait_for(3s) == std::future_status::ready;
}

TEST(EventThreadFaults, AReadThatDoesNotReturnHoldsUpNeitherSendsNorTheClose) {
  auto held = std::make_shared<HeldRead>(false);
  DeviceCommand rate = {0x01, 0x08, 0, 0, 0, 0, 0, 0};
  bool sent = false;
  ASSERT_TRUE(EndsInTime([held, rate, &sent] { sent = held->channel.SendCommand(rate); }));
  EXPECT_TRUE(sent);
  ASSERT_TRUE(EndsInTime([held] { held->channel.CloseChannel(); }));
  EXPECT_FALSE(held->channel.IsOpen());
  EXPECT_GE(held->port.Read(held->port.cancels), 1);
  // The handle the read still uses is not closed under it.
  EXPECT_TRUE(held->port.Read(held->port.closed).empty());
  bool stopped = true;
  ASSERT_TRUE(EndsInTime([held, &stopped] { stopped = held->channel.StopEventThread(100ms); }));
  EXPECT_FALSE(stopped);

  // When the read comes back at last, the reader closes the handle and the thread ends
  // without delivering anything.
  held->port.ReleaseReads();
  ASSERT_TRUE(PollUntil([&] { return !held->channel.EventThreadRunning(); }));
  EXPECT_EQ(std::vector<DriverHandle>{1}, held->port.Read(held->port.closed));
  EXPECT_EQ(0, held->events.load());
}

TEST(EventThreadFaults, CloseCancelsAReadThatCanBeCancelledAndUnregistersAsUsual) {
  auto held = std::make_shared<HeldRead>(true);
  ASSERT_TRUE(EndsInTime([held] { held->channel.CloseChannel(); }));
  EXPECT_EQ(1, held->port.Read(held->port.cancels));
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), held->port.Read(held->port.kinds));  // register, unregister
  EXPECT_EQ(std::vector<DriverHandle>{1}, held->port.Read(held->port.closed));
  bool stopped = false;
  ASSERT_TRUE(EndsInTime([held, &stopped] { stopped = held->channel.StopEventThread(); }));
  EXPECT_TRUE(stopped);
}

}  // namespace
}  // namespace t7
