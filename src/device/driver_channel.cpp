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
  StopEventThread();
  CloseChannel();
}

void DriverChannel::StartEventThread(EventSink sink) {
  {
    std::lock_guard lock(sinkMutex_);
    sink_ = std::move(sink);
  }
  if (!eventThread_.joinable()) {
    stopping_ = false;
    eventThread_ = std::thread([this] { EventLoop(); });
  }
}

void DriverChannel::StopEventThread() {
  if (!eventThread_.joinable()) return;
  stopping_ = true;
  // A semaphore already at its maximum has the thread running, so it sees the flag anyway.
  semaphore_.Release();
  eventThread_.join();
}

void DriverChannel::EventLoop() {
  EventBlock block = MakeEventBlock();
  for (;;) {
    semaphore_.Acquire();
    if (stopping_) return;
    bool read = false;
    {
      std::lock_guard lock(handleMutex_);
      if (handle_ != kNoDriverHandle) {
        // The block is reused: whatever the driver left in it goes back as input next time.
        read = port_.Control(handle_, kControlReadEvent, block, block);
      }
    }
    if (!read) continue;
    std::lock_guard lock(sinkMutex_);
    if (sink_) sink_(EventCodeOf(block));
  }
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
  if (SendRequestLocked(MakeRegisterRequest(semaphore_.WireValue()))) return true;
  port_.Close(handle_);
  handle_ = kNoDriverHandle;
  return false;
}

bool DriverChannel::CloseChannel() {
  std::lock_guard lock(handleMutex_);
  CloseLocked();
  return true;
}

void DriverChannel::CloseLocked() {
  if (handle_ == kNoDriverHandle) return;
  SendRequestLocked(MakeUnregisterRequest());
  port_.Close(handle_);
  handle_ = kNoDriverHandle;
}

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
