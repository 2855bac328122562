/*
 * Translates JSON requests into calls on the virtual mouse and its results back into JSON. Handle
 * picks the action by the "op" text, answers {} when there is nothing to tell and an "error"
 * member when it turns a request down. Binary data crosses as hex text, which ParseHex reads.
 * Notices travel the other way, through notify_: the constructor ties the mouse's signal to it,
 * and a plug state that really changes sends one too.
 */
#include "sim/core/host_requests.h"

#include <utility>

#include "device/driver_request.h"
#include "sim/core/mouse_json.h"

namespace t7::sim {

using nlohmann::json;

std::optional<std::vector<uint8_t>> ParseHex(const std::string& text) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Keeps text[i + 1] below inside the text. Empty text passes and gives an empty vector, so a
  // control call without "in" is a call with no input.
  if (text.size() % 2) return std::nullopt;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // The first digit is the high half: "5A" gives 5 << 4 | 10 = 0x5A.
    bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  return bytes;
}

HostRequests::HostRequests(VirtualMouse& mouse, Notify notify)
    : mouse_(mouse), notify_(std::move(notify)) {
  // The mouse keeps this callback and the pointer in it, so this object must outlive every press
  // that can signal.
  mouse_.SetSignal([this](uint32_t semaphore) {
    notify_({{"note", "signal"}, {"semaphore", semaphore}});
  });
}

bool HostRequests::IsSubscribe(const json& request) {
  return request.is_object() && request.value("op", "") == "subscribe";
}

json HostRequests::Handle(const json& request) {
  if (!request.is_object()) return {{"error", "not a request"}};
  const std::string op = request.value("op", "");
  if (op == "open") return {{"handle", mouse_.Open()}};
  if (op == "close") {
    mouse_.Close(request.value("handle", DriverHandle{0}));
    return json::object();
  }
  if (op == "control") {
    std::optional<std::vector<uint8_t>> in = ParseHex(request.value("in", ""));
    size_t outSize = request.value("out", size_t{0});
    // The limit bounds the buffer that a single request can make the host allocate.
    if (!in || outSize > 4096) return {{"error", "bad control call"}};
    std::vector<uint8_t> out(outSize);
    bool ok = mouse_.Control(request.value("handle", DriverHandle{0}),
                             request.value("code", uint32_t{0}), *in, out);
    return {{"ok", ok}, {"out", ok ? HexBytes(out) : std::string()}};
  }
  if (op == "devices") {
    json ids = json::array({"USB\\ROOT_HUB20&VID8086&PID2934&REV0003"});
    if (mouse_.State().plugged) ids.push_back(kVirtualHardwareIdUtf8);
    return {{"ids", ids}};
  }
  if (op == "state") return StateJson(mouse_.State());
  if (op == "press") {
    int control = request.value("control", -1);
    if (control < 0 || control >= kControlCount) return {{"error", "no such control"}};
    return PressJson(control, mouse_.Press(control));
  }
  if (op == "plug" || op == "unplug") {
    bool plug = op == "plug";
    // Compared before Plug changes the state, so a repeated "plug" or "unplug" sends no notice.
    bool changed = mouse_.State().plugged != plug;
    mouse_.Plug(plug);
    if (changed) notify_({{"note", plug ? "arrival" : "removal"}});
    return json::object();
  }
  if (op == "driver") {
    mouse_.SetDriver(request.value("on", true));
    return json::object();
  }
  if (op == "reset") {
    mouse_.Reset();
    return json::object();
  }
  if (op == "log") {
    json lines = json::array();
    for (const LogEntry& e : mouse_.Log()) lines.push_back(LogEntryJson(e));
    return {{"lines", lines}};
  }
  if (op == "clearlog") {
    mouse_.ClearLog();
    return json::object();
  }
  if (op == "refuse") {
    // A driver that loses a share of the data transfers, in a repeatable order.
    const int percent = request.value("percent", 0);
    if (percent < 0 || percent > 100) return {{"error", "percent from 0 to 100"}};
    // Seeding on each request restarts the sequence, so the same percent and seed refuse the same
    // transfers again.
    refusals_.seed(request.value("seed", 1u));
    if (percent == 0) {
      mouse_.SetRefusal({});
    } else {
      mouse_.SetRefusal([this, percent](uint32_t code, Bytes input) {
        // The generator is drawn last, so other requests do not shift the sequence. With percent
        // 25, the remainders 0 to 24 refuse.
        return code == kControlRequest && input.size() >= 4 && ReadU32(input, 0) == 256 &&
               static_cast<int>(refusals_() % 100) < percent;
      });
    }
    return json::object();
  }
  if (op == "subscribe") return json::object();
  return {{"error", "unknown op"}};
}

}  // namespace t7::sim
