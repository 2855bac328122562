// The real driver port and device list. Windows build only.
#pragma once

#include "device/driver_port.h"
#include "device/presence.h"

namespace t7 {

class MxlinkDriverPort final : public DriverPort {
 public:
  DriverHandle Open() override;
  bool Control(DriverHandle handle, uint32_t code, Bytes input, MutableBytes output) override;
  void Close(DriverHandle handle) override;
};

// SetupAPI: present devices of the "USB" enumerator, all classes.
class SetupApiDeviceList final : public DeviceList {
 public:
  std::vector<std::u16string> FirstHardwareIds() override;
};

}  // namespace t7
