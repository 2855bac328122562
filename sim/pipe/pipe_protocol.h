// The named pipe between the VirtualT7 host and its clients (vmouse and the configurator's
// driver port and device list). One JSON message per pipe message.
//
// Requests {"op": ...}, each answered by one message:
//   "open" -> {"handle": n}, 0 when the mouse or the driver is away
//   "close" {"handle"} -> {}
//   "control" {"handle", "code", "in": hex, "out": size} -> {"ok": bool, "out": hex}
//   "devices" -> {"ids": [first hardware id of each present USB device]}
//   "state" -> the state JSON; "press" {"control"} -> the press JSON
//   "plug", "unplug", "driver" {"on"}, "reset", "clearlog" -> {}
//   "log" -> {"lines": [log entry JSON, ...]}
//   "refuse" {"percent", "seed"} -> {}: from then on that share of the data requests fails
//   "watch" {"window"} -> {}: the host sends that window WM_DEVICECHANGE when the mouse is
//     plugged in or out, as the system does to a window registered for the device interface
//   "subscribe" -> {} and from then on notices on that connection:
//     {"note": "signal", "semaphore": n}, {"note": "arrival"}, {"note": "removal"}
// An unknown op is answered {"error": text}. Windows build only.
#pragma once

#include <windows.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace t7::sim {

inline constexpr wchar_t kHostPipeName[] = L"\\\\.\\pipe\\VirtualT7";
constexpr DWORD kPipeBufferSize = 1 << 16;

// One whole message, however long, from a message-mode pipe; nullopt when the pipe broke.
std::optional<std::string> ReadPipeMessage(HANDLE pipe);
bool WritePipeMessage(HANDLE pipe, const std::string& message);

// Connects to the host in message mode; INVALID_HANDLE_VALUE when no host runs.
HANDLE ConnectToHost(DWORD timeoutMs, DWORD flags = 0);

// A connection for requests, used from any thread one request at a time; reconnects once when
// the host went away and came back.
class HostConnection {
 public:
  HostConnection() = default;
  ~HostConnection();
  HostConnection(const HostConnection&) = delete;
  HostConnection& operator=(const HostConnection&) = delete;
  // nullopt when no host answers.
  std::optional<nlohmann::json> Request(const nlohmann::json& request);

 private:
  void Drop();
  HANDLE pipe_ = INVALID_HANDLE_VALUE;
  SRWLOCK lock_ = SRWLOCK_INIT;
};

}  // namespace t7::sim
