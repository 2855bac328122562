/*
 * Turns the configurator's driver calls and device queries into JSON requests to the host and
 * decodes the answers. The port, the device list and the platform share one connection, so their
 * calls take turns on it. A missing answer becomes an ordinary failure value: no handle, false or
 * an empty list.
 */
#include "sim/link/virtual_link.h"

#include <vector>

#include "base/utf.h"
#include "sim/core/host_requests.h"
#include "sim/core/mouse_json.h"

namespace t7::sim {

using nlohmann::json;

DriverHandle VirtualDriverPort::Open() {
  std::optional<json> answer = host_.Request({{"op", "open"}});
  if (!answer) return kNoDriverHandle;
  return answer->value("handle", DriverHandle{0});
}

bool VirtualDriverPort::Control(DriverHandle handle, uint32_t code, Bytes input,
                                MutableBytes output) {
  std::optional<json> answer = host_.Request(
      {{"op", "control"}, {"handle", handle}, {"code", code}, {"in", HexBytes(input)}, {"out", output.size()}});
  if (!answer || !answer->value("ok", false)) return false;
  // The reply must decode to exactly the size asked for: with an 8-byte output, 7 decoded bytes
  // count as failure. The copy comes last, so a failed call leaves the caller's buffer untouched.
  std::optional<std::vector<uint8_t>> out = ParseHex(answer->value("out", ""));
  if (!out || out->size() != output.size()) return false;
  std::copy(out->begin(), out->end(), output.begin());
  return true;
}

void VirtualDriverPort::Close(DriverHandle handle) {
  host_.Request({{"op", "close"}, {"handle", handle}});
}

std::vector<std::u16string> VirtualDeviceList::FirstHardwareIds() {
  std::vector<std::u16string> ids;
  std::optional<json> answer = host_.Request({{"op", "devices"}});
  if (!answer || !answer->contains("ids")) return ids;
  for (const json& id : (*answer)["ids"]) {
    if (id.is_string()) ids.push_back(FromUtf8(id.get<std::string>()));
  }
  return ids;
}

class VirtualDevicePlatform final : public DevicePlatform {
 public:
  DriverPort& Port() override { return port_; }
  DeviceList& Devices() override { return devices_; }
  // The host sends the notices to the window, as the system does to a registered one.
  bool RegisterPlugNotification(HWND window) override {
    return host_.Request({{"op", "watch"}, {"window", reinterpret_cast<uintptr_t>(window)}})
        .has_value();
  }

 private:
  // Declared before the port and the list because both hold a reference to it: members are built
  // in this order and destroyed in reverse. No pipe is opened until the first request.
  HostConnection host_;
  VirtualDriverPort port_{host_};
  VirtualDeviceList devices_{host_};
};

}  // namespace t7::sim

std::unique_ptr<t7::DevicePlatform> t7::MakeDevicePlatform() {
  return std::make_unique<sim::VirtualDevicePlatform>();
}
