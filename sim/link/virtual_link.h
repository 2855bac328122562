// The configurator's side of the virtual mouse: its driver port and device list carry every
// call over the host's pipe, and a listener thread does in the configurator's own process what
// the host cannot do from outside: release the registered semaphore when the host reports an
// event, and send WM_DEVICECHANGE to the main window when the host plugs or unplugs the mouse.
// Windows build only.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

#include "device/device_platform.h"
#include "sim/pipe/pipe_protocol.h"

namespace t7::sim {

class VirtualDriverPort final : public DriverPort {
 public:
  explicit VirtualDriverPort(HostConnection& host) : host_(host) {}
  DriverHandle Open() override;
  bool Control(DriverHandle handle, uint32_t code, Bytes input, MutableBytes output) override;
  void Close(DriverHandle handle) override;
  // The semaphore handle of the last registration the host accepted; 0 after an unregister.
  uint32_t RegisteredSemaphore() const { return registered_; }

 private:
  HostConnection& host_;
  std::atomic<uint32_t> registered_{0};
};

class VirtualDeviceList final : public DeviceList {
 public:
  explicit VirtualDeviceList(HostConnection& host) : host_(host) {}
  std::vector<std::u16string> FirstHardwareIds() override;

 private:
  HostConnection& host_;
};

// Reads the host's notices on a connection of its own until it is destroyed.
class NoticeListener {
 public:
  explicit NoticeListener(const VirtualDriverPort& port);
  ~NoticeListener();
  NoticeListener(const NoticeListener&) = delete;
  NoticeListener& operator=(const NoticeListener&) = delete;
  void SetWindow(HWND window) { window_ = window; }

 private:
  void Run();
  bool Listen(HANDLE pipe);
  void Deliver(const nlohmann::json& note);

  const VirtualDriverPort& port_;
  std::atomic<HWND> window_{nullptr};
  HANDLE stop_;
  std::thread thread_;
};

// Sends the main window the WM_DEVICECHANGE a real plug or unplug of the mouse would bring.
void SendMousePlugNotice(HWND window, bool arrival);

}  // namespace t7::sim
