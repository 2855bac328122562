/*
 * Carries requests to the driver on one handle and runs a thread that waits on a semaphore, reads
 * an event block and passes its code to the sink. The handle fields under handleMutex_ decide
 * whether the closer or the reader closes a handle, and readDone_ tells a waiting closer or
 * stopper that the reader has let go. Sends need OpenChannel first and fail without a driver call
 * while no handle is open.
 */
#include "device/driver_channel.h"

#include <utility>

namespace t7 {

namespace {
constexpr size_t kChunkSize = 32;
constexpr uint32_t kChunkWaitMs = 20;
}  // namespace

DriverChannel::DriverChannel(DriverPort& port, EventSemaphore& semaphore, Pacer& pacer)
    : port_(port), semaphore_(semaphore), pacer_(pacer) {}

DriverChannel::~DriverChannel() {
  // The thread uses this object's members, so it must be gone before they are. With the reader
  // joined, CloseChannel finds no read in progress and closes the handle itself.
  if (!StopEventThread() && eventThread_.joinable()) eventThread_.join();
  CloseChannel();
}

bool DriverChannel::StartEventThread(EventSink sink) {
  {
    std::lock_guard lock(sinkMutex_);
    sink_ = std::move(sink);
  }
  if (eventThread_.joinable()) return true;
  if (!semaphore_.Usable()) {
    // Waiting on a semaphore that does not exist returns at once: the thread would spin.
    TraceLine("DriverChannel: the event semaphore could not be created; no events are read");
    return false;
  }
  // Reset before the thread starts: left over from an earlier stop, stopping_ would end the new
  // thread at its first wake-up.
  stopping_ = false;
  threadEnded_ = false;
  eventThread_ = std::thread([this] { EventLoop(); });
  return true;
}

bool DriverChannel::StopEventThread(std::chrono::milliseconds patience) {
  if (!eventThread_.joinable()) return true;
  // Set before the release, so that the woken thread finds the flag and leaves instead of reading.
  stopping_ = true;
  // A semaphore already at its maximum has the thread running, so it sees the flag anyway.
  semaphore_.Release();
  std::unique_lock lock(handleMutex_);
  if (readHandle_ != kNoDriverHandle) port_.CancelBlockedCall();
  const bool ended = readDone_.wait_for(lock, patience, [this] { return threadEnded_; });
  lock.unlock();
  if (!ended) {
    TraceLine("DriverChannel: the event thread is held in a driver read; it is left behind");
    return false;
  }
  eventThread_.join();
  return true;
}

bool DriverChannel::EventThreadRunning() const {
  std::lock_guard lock(handleMutex_);
  return eventThread_.joinable() && !threadEnded_;
}

void DriverChannel::EventLoop() {
  EventBlock block = MakeEventBlock();
  for (;;) {
    if (!semaphore_.Wait()) {
      TraceLine("DriverChannel: waiting for the event semaphore failed; the event thread ends");
      break;
    }
    if (stopping_) break;
    DriverHandle reading;
    {
      // Copying handle_ and setting readHandle_ under one lock lets a closer see either no read or
      // exactly the handle being read.
      std::lock_guard lock(handleMutex_);
      reading = handle_;
      readHandle_ = reading;
    }
    if (reading == kNoDriverHandle) continue;
    // The block is reused: whatever the driver left in it goes back as input next time.
    const bool read = port_.Control(reading, kControlReadEvent, block, block);
    {
      std::lock_guard lock(handleMutex_);
      readHandle_ = kNoDriverHandle;
      if (closeByReader_ == reading) {
        port_.Close(reading);
        closeByReader_ = kNoDriverHandle;
      }
    }
    readDone_.notify_all();
    if (stopping_) break;
    if (!read) continue;
    // The sink runs under sinkMutex_, so it must not call StartEventThread, which takes the same
    // lock.
    std::lock_guard lock(sinkMutex_);
    if (sink_) sink_(EventCodeOf(block));
  }
  {
    // Set under the lock, so that StopEventThread cannot test the flag just before this change and
    // then sleep through the notification.
    std::lock_guard lock(handleMutex_);
    threadEnded_ = true;
  }
  readDone_.notify_all();
}

bool DriverChannel::OpenChannel() {
  std::lock_guard lock(handleMutex_);
  CloseLocked();
  DriverHandle opened = port_.Open();
  if (opened == kNoDriverHandle) return false;
  handle_ = opened;
  uint8_t option[4];
  WriteU32(option, 0, kDriverOptionValue);
  port_.Control(handle_, kControlOption, option, {});
  // Registration alone decides success; the result of the option call is ignored. A refused
  // registration closes the handle again, so IsOpen does not report a half-opened channel.
  if (SendRequestLocked(MakeRegisterRequest(semaphore_.WireValue()))) return true;
  port_.Close(handle_);
  handle_ = kNoDriverHandle;
  return false;
}

bool DriverChannel::CloseChannel() {
  std::unique_lock lock(handleMutex_);
  if (handle_ != kNoDriverHandle && readHandle_ == handle_) {
    port_.CancelBlockedCall();
    // The wait releases handleMutex_, which the reader needs in order to clear readHandle_.
    readDone_.wait_for(lock, kReadGiveUpTime, [this] { return readHandle_ != handle_; });
    if (readHandle_ == handle_) {
      // The driver holds the read: a request on the same handle would wait behind it.
      TraceLine("DriverChannel: closing while a driver read does not return");
      closeByReader_ = handle_;
      handle_ = kNoDriverHandle;
      return true;
    }
  }
  CloseLocked();
  return true;
}

void DriverChannel::CloseLocked() {
  if (handle_ == kNoDriverHandle) return;
  SendRequestLocked(MakeUnregisterRequest());
  if (readHandle_ == handle_) {
    closeByReader_ = handle_;
  } else {
    port_.Close(handle_);
  }
  handle_ = kNoDriverHandle;
}

// Callers already hold handleMutex_, which is not recursive, so this must not lock it again.
bool DriverChannel::SendRequestLocked(const DriverRequest& request) {
  if (handle_ == kNoDriverHandle) return false;
  return port_.Control(handle_, kControlRequest, request, {});
}

bool DriverChannel::SendModeRequest() {
  std::lock_guard lock(handleMutex_);
  return SendRequestLocked(MakeModeRequest());
}

bool DriverChannel::SendCommand(const uint8_t* command) {
  if (command == nullptr) return false;
  DeviceCommand bytes;
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = command[i];
  return SendCommand(bytes);
}

bool DriverChannel::SendCommand(const DeviceCommand& command) {
  std::lock_guard lock(handleMutex_);
  return SendRequestLocked(MakeCommandRequest(command));
}

bool DriverChannel::SendData(const uint8_t* data, size_t n) {
  if (data == nullptr) return false;
  std::optional<DriverRequest> request = MakeDataRequest(Bytes(data, n));
  if (!request) return false;
  std::lock_guard lock(handleMutex_);
  return SendRequestLocked(*request);
}

bool DriverChannel::SendChunks(const uint8_t* data, size_t n) {
  if (data == nullptr || n % kChunkSize != 0) return false;
  for (size_t at = 0; at < n; at += kChunkSize) {
    // The wait comes before the first chunk too: a 64-byte map sends bytes 0..31 after 20 ms and
    // 32..63 after another 20. If the second fails, the first has already gone out.
    pacer_.Wait(kChunkWaitMs);
    if (!SendData(data + at, kChunkSize)) return false;
  }
  return true;
}

bool DriverChannel::SendChunks(Bytes data) {
  // An empty span may carry a null pointer; it still means "nothing to send".
  if (data.empty()) return true;
  return SendChunks(data.data(), data.size());
}

bool DriverChannel::IsOpen() const {
  std::lock_guard lock(handleMutex_);
  return handle_ != kNoDriverHandle;
}

}  // namespace t7
