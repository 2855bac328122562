// CUSBDriver: the main window's member that owns the driver channel with its event thread,
// the hidden "ZelvoT9Drivers" window, and the HID library "Pavlix.dll" with the handle of the
// mouse's vendor-defined HID collection. Windows build only.
#pragma once

#include <windows.h>

#include "base/pacer.h"
#include "device/driver_channel.h"
#include "device/win32_semaphore.h"
#include "libs/library_api.h"

namespace t7 {

constexpr UINT WM_DEVICE_EVENT = 2027;  // wParam = event code, lParam = 0

class CUSBDriver {
 public:
  CUSBDriver(DriverPort& port, Pacer& pacer);
  // Stops the event thread, closes the channel, the HID handle, the library and the window.
  ~CUSBDriver();
  CUSBDriver(const CUSBDriver&) = delete;
  CUSBDriver& operator=(const CUSBDriver&) = delete;

  // Once, from the main window's initialisation: starts the event thread (each event read is
  // posted to mainWindow as WM_DEVICE_EVENT), creates the hidden window, loads "Pavlix.dll"
  // from the program's folder and resolves OpenHidDevice. True when the library and its
  // export are there.
  bool StartEventThread(HWND mainWindow);
  // Closes a HID handle already held, then opens the vendor collection (usage page 0xFF01,
  // usage 1). False when the library gave no handle.
  bool OpenHidCollection();
  HANDLE HidHandle() const { return hid_; }

  DriverChannel& Channel() { return channel_; }

 private:
  Win32Semaphore semaphore_;
  DriverChannel channel_;
  HWND window_ = nullptr;
  HMODULE pavlix_ = nullptr;
  OpenHidDeviceFn openHidDevice_ = nullptr;
  HANDLE hid_ = nullptr;
};

}  // namespace t7
