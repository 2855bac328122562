// The channel to the mouse through its driver, and the event thread that reads the button
// events the driver signals.
//
// The user-interface thread opens, closes and sends; the event thread reads. The handle is
// held under one lock for the whole of every control call, so a read can never reach a handle
// that is being closed or replaced, and the thread is stopped and joined when the channel goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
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

class DriverChannel final : public DeviceChannel, public ReconnectableChannel {
 public:
  // Receives each event code the thread reads (the program posts it as WM_DEVICE_EVENT).
  using EventSink = std::function<void(uint32_t eventCode)>;

  DriverChannel(DriverPort& port, EventSemaphore& semaphore, Pacer& pacer);
  ~DriverChannel() override;  // stops the event thread, then closes the channel
  DriverChannel(const DriverChannel&) = delete;
  DriverChannel& operator=(const DriverChannel&) = delete;

  // Starts the event thread once; later calls only replace the sink.
  void StartEventThread(EventSink sink);
  void StopEventThread();

  // Opens the control device, sets the driver option and registers the semaphore. An open
  // handle is unregistered and closed first, so no handle or registration is ever leaked.
  bool OpenChannel() override;
  // Unregisters and closes; always true.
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

  DriverPort& port_;
  EventSemaphore& semaphore_;
  Pacer& pacer_;

  mutable std::mutex handleMutex_;
  DriverHandle handle_ = kNoDriverHandle;

  std::mutex sinkMutex_;
  EventSink sink_;
  std::atomic<bool> stopping_{false};
  std::thread eventThread_;
};

}  // namespace t7
