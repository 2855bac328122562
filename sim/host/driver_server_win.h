// VirtualT7.exe's service to the mxlink driver: a thread that keeps the host's exchange call
// pending on "\\.\mxlinkhost" and answers every call a program makes on "\\.\mxlink" from the
// virtual mouse; the semaphore a program registered, released in that program's process; and
// the mouse's device node with the device-change notices that plugging and unplugging bring.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <vector>

#include "sim/driver/driver_relay.h"

namespace t7::sim {

// Releases `semaphore`, a handle value of the process `process`, once in that process; false
// when the process or its handle is gone.
bool ReleaseSemaphoreOf(uint32_t process, uint32_t semaphore);
// Sends `windows` the notice Windows sends the windows registered for the USB device
// interface when the mouse is plugged in or out.
void SendPlugNotice(const std::vector<HWND>& windows, bool arrival);
// The configurator's main windows, by their title.
std::vector<HWND> ConfiguratorWindows();

class DriverServer {
 public:
  // `answered` is called on the server's thread after each call it answered.
  DriverServer(VirtualMouse& mouse, std::function<void()> answered);
  // Starts the thread; it opens the host device as soon as the driver runs.
  void Start();
  // Releases the semaphore once in the process that registered it through the driver; false
  // when no program did.
  bool Signal(uint32_t semaphore);
  // Writes or deletes the device node, then sends the configurator's window the notice.
  void Plugged(bool plugged, bool notify);
  // Shows or hides the name "\\.\mxlink": a program can open the driver only while the mouse
  // and its driver are there. Kept and applied again whenever the driver starts.
  void ShowDevice(bool shown);
  // Waits until the thread has the host device open; false on time-out.
  bool WaitConnected(DWORD timeoutMs) { return WaitForSingleObject(connected_, timeoutMs) == WAIT_OBJECT_0; }

 private:
  void Run();
  void ApplyShown();

  DriverRelay relay_;
  std::atomic<bool> shown_{true};
  HANDLE connected_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::function<void()> answered_;
};

}  // namespace t7::sim
