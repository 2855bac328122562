// The requests the VirtualT7 host answers over its pipe, on the virtual mouse it holds (the
// message shapes are listed in sim/pipe/pipe_protocol.h).
#pragma once

#include <functional>
#include <random>
#include <nlohmann/json.hpp>

#include "sim/core/virtual_mouse.h"

namespace t7::sim {

// The first hardware id of the virtual mouse while it is plugged in.
inline constexpr char kVirtualHardwareIdUtf8[] = "USB\\VID_5A1C&PID_6B2D&REV_0100";

class HostRequests {
 public:
  // Notices for the subscribed connections: plug and unplug of the mouse, and each signal of
  // the registered semaphore.
  using Notify = std::function<void(const nlohmann::json& note)>;

  HostRequests(VirtualMouse& mouse, Notify notify);

  // The answer to one request; a "subscribe" request is answered {} and the connection is
  // then the caller's to keep for notices.
  nlohmann::json Handle(const nlohmann::json& request);
  static bool IsSubscribe(const nlohmann::json& request);

 private:
  VirtualMouse& mouse_;
  Notify notify_;
  std::mt19937 refusals_;
};

// Hex text to bytes; nullopt for text that is not an even run of hex digits.
std::optional<std::vector<uint8_t>> ParseHex(const std::string& text);

}  // namespace t7::sim
