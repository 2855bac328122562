// The channel to the mouse through its driver, and the event thread that reads the button
// events the driver signals.
//
// The user-interface thread opens, closes and sends; the event thread reads. Sends hold the
// handle lock for the whole control call; the event read does not, so that a read the driver
// never answers cannot hold up a send or the program's close. A handle that is closed or
// replaced while a read on it is in progress is closed by the reader when the read returns,
// so a read never reaches a handle that was already closed.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

#include "base/device_channel.h"
#include "base/pacer.h"
#include "device/driver_port.h"
#include "device/driver_request.h"
#include "device/event_semaphore.h"

namespace t7 {

// What the hot-plug rules need of the channel.
class ReconnectableChannel {
 public:
  virtual ~ReconnectableChannel() = default;
  virtual bool OpenChannel() = 0;
  virtual bool SendModeRequest() = 0;
};

// How long the close of the channel and the end of the event thread wait for a read in
// progress before they leave it behind.
inline constexpr std::chrono::milliseconds kReadGiveUpTime{500};

class DriverChannel final : public DeviceChannel, public ReconnectableChannel {
 public:
  // Receives each event code the thread reads (the program posts it as WM_DEVICE_EVENT).
  using EventSink = std::function<void(uint32_t eventCode)>;
  // Receives a line about a failure nobody is shown (the program writes it as a debug trace).
  using Trace = std::function<void(std::string_view line)>;

  DriverChannel(DriverPort& port, EventSemaphore& semaphore, Pacer& pacer);
  // Stops the event thread, then closes the channel. An event thread that is still held in a
  // read is waited for; owners that must not wait end the process when StopEventThread fails.
  ~DriverChannel() override;
  DriverChannel(const DriverChannel&) = delete;
  DriverChannel& operator=(const DriverChannel&) = delete;

  void SetTrace(Trace trace) { trace_ = std::move(trace); }

  // Starts the event thread once; later calls only replace the sink. Without a usable
  // semaphore no thread starts (traced) and the result is false.
  bool StartEventThread(EventSink sink);
  // Asks the thread to end and waits at most `patience` for it. False when it is still held
  // in a read: it then runs on, delivers nothing more and ends when the read returns.
  bool StopEventThread(std::chrono::milliseconds patience = kReadGiveUpTime);
  bool EventThreadRunning() const;

  // Opens the control device, sets the driver option and registers the semaphore. An open
  // handle is unregistered and closed first, so no handle or registration is ever leaked.
  bool OpenChannel() override;
  // Unregisters and closes; always true. A read in progress is cancelled and waited for a
  // short while; when it does not come back the handle is left to the reader to close.
  bool CloseChannel();
  bool SendModeRequest() override;
  // One command request; false for a null pointer, a closed channel or a failed call.
  bool SendCommand(const uint8_t* command);
  // One data request of n bytes; false when closed, null, n > 84 or the call fails.
  bool SendData(const uint8_t* data, size_t n);
  // n a multiple of 32: one 20 ms wait and one 32-byte SendData per chunk, stopping at the
  // first failure; true for n = 0.
  bool SendChunks(const uint8_t* data, size_t n);

  // DeviceChannel
  bool IsOpen() const override;
  bool SendCommand(const DeviceCommand& command) override;
  bool SendChunks(Bytes data) override;

 private:
  bool SendRequestLocked(const DriverRequest& request);
  void CloseLocked();
  void EventLoop();
  void TraceLine(std::string_view line) const {
    if (trace_) trace_(line);
  }

  DriverPort& port_;
  EventSemaphore& semaphore_;
  Pacer& pacer_;
  Trace trace_;

  mutable std::mutex handleMutex_;
  std::condition_variable readDone_;
  DriverHandle handle_ = kNoDriverHandle;
  DriverHandle readHandle_ = kNoDriverHandle;     // the handle a read is in progress on
  DriverHandle closeByReader_ = kNoDriverHandle;  // closed by the reader once its read returns
  bool threadEnded_ = false;

  std::mutex sinkMutex_;
  EventSink sink_;
  std::atomic<bool> stopping_{false};
  std::thread eventThread_;
};

}  // namespace t7
