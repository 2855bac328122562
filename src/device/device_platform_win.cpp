// The real platform of the device link: the driver, SetupAPI and device notifications.
#include "device/device_platform.h"

#include <dbt.h>

#include "device/driver_port_win.h"

namespace t7 {

namespace {

// {A5DCBF10-6530-11D2-901F-00C04FB951ED}
constexpr GUID kUsbDeviceInterface = {
    0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};

class RealDevicePlatform final : public DevicePlatform {
 public:
  DriverPort& Port() override { return port_; }
  DeviceList& Devices() override { return devices_; }
  bool RegisterPlugNotification(HWND mainWindow) override {
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = 32;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = kUsbDeviceInterface;
    // Kept for the life of the program.
    notification_ = RegisterDeviceNotificationW(mainWindow, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    return notification_ != nullptr;
  }

 private:
  MxlinkDriverPort port_;
  SetupApiDeviceList devices_;
  HDEVNOTIFY notification_ = nullptr;
};

}  // namespace

std::unique_ptr<DevicePlatform> MakeDevicePlatform() {
  return std::make_unique<RealDevicePlatform>();
}

}  // namespace t7
