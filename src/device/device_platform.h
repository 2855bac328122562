// What the configurator's main window takes from the platform for the device link. Windows
// build only. Two libraries define MakeDevicePlatform: t7_device_win (the driver's control
// device "\\.\mxlink", SetupAPI and WM_DEVICECHANGE) and t7_device_virtual (the same calls
// carried over a named pipe to the VirtualT7 host); a program links exactly one of them.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "device/driver_port.h"
#include "device/hot_plug.h"
#include "device/presence.h"

namespace t7 {

class DevicePlatform {
 public:
  virtual ~DevicePlatform() = default;
  virtual DriverPort& Port() = 0;
  virtual DeviceList& Devices() = 0;
  // From now on `mainWindow` receives WM_DEVICECHANGE (DBT_DEVICEARRIVAL and
  // DBT_DEVICEREMOVECOMPLETE with a DEV_BROADCAST_DEVICEINTERFACE_W) for USB devices. The
  // virtual platform sends the same message, from its own thread, when the host reports a
  // plug or an unplug (sent, so the notice stays valid while the window reads it; destroy the
  // platform only after that window, so that no notice waits on a thread that is stopping).
  virtual bool RegisterPlugNotification(HWND mainWindow) = 0;
};

std::unique_ptr<DevicePlatform> MakeDevicePlatform();

// A WM_DEVICECHANGE about a device interface, read for the hot-plug rules.
struct PlugNotice {
  bool arrival = false;  // false: removal complete
  std::u16string deviceName;
};
std::optional<PlugNotice> ReadDeviceChange(WPARAM wParam, LPARAM lParam);

// Carries out what the hot-plug rules returned, on the main window.
void CarryOutHotPlugActions(HWND mainWindow, const HotPlugActions& actions);

}  // namespace t7
