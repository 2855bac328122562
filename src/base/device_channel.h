// What the upload steps send through: the driver channel in the program, a recording fake or
// the virtual mouse in tests.
#pragma once

#include <array>
#include <cstdint>

#include "base/little_endian.h"

namespace t7 {

using DeviceCommand = std::array<uint8_t, 8>;  // byte 0 the command number, 1..7 its arguments

class DeviceChannel {
 public:
  virtual ~DeviceChannel() = default;
  // True while the control device is open; senders test it before a command.
  virtual bool IsOpen() const = 0;
  // One command request; false when the call fails.
  virtual bool SendCommand(const DeviceCommand& command) = 0;
  // data.size() must be a multiple of 32: one 20 ms wait and one 32-byte data request per
  // chunk; stops at the first failure. True for an empty span.
  virtual bool SendChunks(Bytes data) = 0;
};

}  // namespace t7
