// The host's half of the mxlink driver: each open, close and control call that a program makes
// on "\\.\mxlink" reaches the host as one request message from the driver, and the virtual
// mouse answers it exactly as it answers the same call over the pipe. The relay also remembers
// which process registered which semaphore, so that the host can release that process's
// semaphore when the mouse has an event for it.
//
// Messages (all fields u32, little-endian; the driver's own description is in mxlink.c):
//   request: id, major function, process id, file token, control code, input length,
//            output length, input bytes
//   answer:  id, status, output length, output bytes
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "sim/core/virtual_mouse.h"

namespace t7::sim {

// The host's exchange call on "\\.\mxlinkhost" (device type 0x22, function 0x980, buffered).
constexpr uint32_t kHostExchangeCode = 0x00222600;
// Shows (input u32 1) or hides (0) the driver's name "\\.\mxlink" (function 0x981).
constexpr uint32_t kHostShowCode = 0x00222604;
constexpr size_t kRelayRequestHeader = 28;
constexpr size_t kRelayAnswerHeader = 12;
constexpr size_t kRelayMaxData = 4096;

constexpr uint32_t kMajorOpen = 0, kMajorClose = 2, kMajorControl = 14;

constexpr uint32_t kStatusSuccess = 0;
constexpr uint32_t kStatusUnsuccessful = 0xC0000001;
constexpr uint32_t kStatusInvalidParameter = 0xC000000D;
constexpr uint32_t kStatusNoSuchDevice = 0xC000000E;

class DriverRelay {
 public:
  explicit DriverRelay(VirtualMouse& mouse) : mouse_(mouse) {}

  // The answer to one request message; empty when the message is too short to name its id.
  std::vector<uint8_t> Answer(Bytes request);

  // The process that registered `semaphore` through the driver and has not unregistered it;
  // 0 when none did.
  uint32_t SemaphoreOwner(uint32_t semaphore) const;

 private:
  uint32_t Control(uint32_t process, DriverHandle handle, uint32_t code, Bytes input,
                   MutableBytes output);

  VirtualMouse& mouse_;
  std::map<uint32_t, DriverHandle> files_;  // file token -> the mouse's handle
  mutable std::mutex ownersMutex_;
  std::map<uint32_t, uint32_t> owners_;  // semaphore -> process id
};

}  // namespace t7::sim
