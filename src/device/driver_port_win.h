// The real driver port and device list. Windows build only.
#pragma once

#include <atomic>

#include "device/driver_port.h"
#include "device/presence.h"

namespace t7 {

class MxlinkDriverPort final : public DriverPort {
 public:
  DriverHandle Open() override;
  bool Control(DriverHandle handle, uint32_t code, Bytes input, MutableBytes output) override;
  void Close(DriverHandle handle) override;
  // Cancels the synchronous event read of the thread that last started one.
  void CancelBlockedCall() override;

 private:
  std::atomic<unsigned long> readerThread_{0};
};

// SetupAPI: present devices of the "USB" enumerator, all classes.
class SetupApiDeviceList final : public DeviceList {
 public:
  std::vector<std::u16string> FirstHardwareIds() override;
};

}  // namespace t7
