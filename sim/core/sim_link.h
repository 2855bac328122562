// The virtual mouse seen through the configurator's seams, in the same process: the driver
// port and the device list that tests and benchmarks hand to the device link.
#pragma once

#include <string>
#include <vector>

#include "device/driver_port.h"
#include "device/presence.h"
#include "sim/core/virtual_mouse.h"

namespace t7::sim {

// The first hardware id the virtual mouse shows while it is plugged in.
inline constexpr char16_t kVirtualHardwareId[] = u"USB\\VID_5A1C&PID_6B2D&REV_0100";

class SimDriverPort final : public DriverPort {
 public:
  explicit SimDriverPort(VirtualMouse& mouse) : mouse_(mouse) {}
  DriverHandle Open() override { return mouse_.Open(); }
  bool Control(DriverHandle handle, uint32_t code, Bytes input, MutableBytes output) override {
    return mouse_.Control(handle, code, input, output);
  }
  void Close(DriverHandle handle) override { mouse_.Close(handle); }

 private:
  VirtualMouse& mouse_;
};

class SimDeviceList final : public DeviceList {
 public:
  explicit SimDeviceList(VirtualMouse& mouse) : mouse_(mouse) {}
  std::vector<std::u16string> FirstHardwareIds() override {
    std::vector<std::u16string> ids{u"USB\\VID_046D&PID_C077&REV_7200"};
    if (mouse_.State().plugged) ids.emplace_back(kVirtualHardwareId);
    return ids;
  }

 private:
  VirtualMouse& mouse_;
};

}  // namespace t7::sim
