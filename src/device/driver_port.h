// The narrow seam to the driver's control device: open it, make one control call, close it.
// The Windows build opens "\\.\mxlink" and calls DeviceIoControl; tests and the virtual mouse
// answer the same calls themselves.
#pragma once

#include <cstdint>

#include "base/little_endian.h"

namespace t7 {

using DriverHandle = uintptr_t;
constexpr DriverHandle kNoDriverHandle = 0;

class DriverPort {
 public:
  virtual ~DriverPort() = default;
  // kNoDriverHandle when the control device cannot be opened (no driver, no mouse).
  virtual DriverHandle Open() = 0;
  // One synchronous control call; `output` is filled when it succeeds.
  virtual bool Control(DriverHandle handle, uint32_t code, Bytes input, MutableBytes output) = 0;
  virtual void Close(DriverHandle handle) = 0;
  // Asks a control call that another thread has in progress to give up (the event read of a
  // driver that does not answer). Ports without such a means do nothing.
  virtual void CancelBlockedCall() {}
};

}  // namespace t7
