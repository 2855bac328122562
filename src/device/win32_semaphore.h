// The event semaphore as a Windows semaphore, whose handle is what the driver signals.
// Windows build only.
#pragma once

#include "device/event_semaphore.h"

namespace t7 {

class Win32Semaphore final : public EventSemaphore {
 public:
  Win32Semaphore();  // initial count 0, maximum 8000, unnamed
  ~Win32Semaphore() override;
  Win32Semaphore(const Win32Semaphore&) = delete;
  Win32Semaphore& operator=(const Win32Semaphore&) = delete;
  bool Usable() const override { return handle_ != nullptr; }
  uint32_t WireValue() const override;
  bool Release() override;
  void Acquire() override;
  bool Wait() override;

 private:
  void* handle_;
};

}  // namespace t7
