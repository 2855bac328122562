// The configurator's side of the virtual mouse: its driver port and device list carry every
// call over the host's pipe. The host does from outside what the system and the driver do:
// it releases the registered semaphore in this process when the mouse reports an event, and
// sends the main window WM_DEVICECHANGE when the mouse is plugged in or out. Windows build
// only.
#pragma once

#include <windows.h>

#include "device/device_platform.h"
#include "sim/pipe/pipe_protocol.h"

namespace t7::sim {

class VirtualDriverPort final : public DriverPort {
 public:
  explicit VirtualDriverPort(HostConnection& host) : host_(host) {}
  DriverHandle Open() override;
  bool Control(DriverHandle handle, uint32_t code, Bytes input, MutableBytes output) override;
  void Close(DriverHandle handle) override;

 private:
  HostConnection& host_;
};

class VirtualDeviceList final : public DeviceList {
 public:
  explicit VirtualDeviceList(HostConnection& host) : host_(host) {}
  std::vector<std::u16string> FirstHardwareIds() override;

 private:
  HostConnection& host_;
};

}  // namespace t7::sim
