// The virtual T7: the mouse and its driver in one object. It takes the same control calls as
// the driver (request, event read, option), refuses what a driver would, keeps what the mouse
// keeps, and performs a press of each of its seven controls as the firmware does.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "device/driver_port.h"

namespace t7::sim {

constexpr int kControlCount = 7;
constexpr int kMacroSlotCount = 8;
// Map entries read by controls 0..6: left, right, middle, side 1, side 2, wheel up, wheel down.
inline constexpr std::array<int, kControlCount> kControlMapEntries = {0, 1, 2, 4, 5, 14, 15};

struct MouseState {
  bool plugged = true;
  bool driver = true;
  bool registered = false;
  uint32_t semaphore = 0;
  std::optional<uint32_t> mode;
  uint8_t rate = 0;
  std::array<uint8_t, 3> colour{};  // r, g, b
  std::array<uint8_t, 3> effect{};
  std::array<uint8_t, 16> dpi{};
  std::array<uint8_t, 64> buttonMap{};
  std::array<std::optional<std::array<uint8_t, 512>>, kMacroSlotCount> macros;
};

struct LogEntry {
  double t = 0;  // milliseconds since the mouse started
  uint32_t code = 0;
  std::optional<uint32_t> kind;   // requests
  std::vector<uint8_t> data;      // requests: the data bytes (none for kinds 1, 2 and 32)
  std::optional<uint32_t> value;  // option call
  std::optional<uint32_t> event;  // event read
  bool refused = false;
};

struct MacroStep {
  enum Kind { kDown, kUp, kWait } kind;
  uint32_t value;  // HID usage, or milliseconds
  bool operator==(const MacroStep&) const = default;
};

// What one press did.
struct PressResult {
  enum Did { kNothing, kKey, kConsumer, kMouse, kMacro, kEvent, kUnknown } did = kNothing;
  std::array<uint8_t, 4> word{};
  uint8_t modifiers = 0;    // key
  uint32_t usage = 0;       // key, consumer
  uint8_t action = 0;       // mouse
  uint8_t number = 0;       // macro
  uint16_t loop = 0;        // macro
  std::vector<MacroStep> steps;  // macro
  uint32_t event = 0;       // event
  bool delivered = false;   // event
};

// Replays a macro image over its slots 1 to slotCount - 1 (slotCount counts the header).
std::vector<MacroStep> ReplayMacro(Bytes image, int slotCount);

class VirtualMouse {
 public:
  using Clock = std::function<double()>;  // milliseconds; the default counts from construction
  using Signal = std::function<void(uint32_t semaphore)>;
  // Lets a test refuse chosen requests as a failing driver would.
  using Refusal = std::function<bool(uint32_t code, Bytes input)>;

  explicit VirtualMouse(Clock clock = {});

  // The driver side.
  DriverHandle Open();
  void Close(DriverHandle handle);
  bool Control(DriverHandle handle, uint32_t code, Bytes input, MutableBytes output);

  // The person's side.
  PressResult Press(int control);
  void Plug(bool plugged);
  void SetDriver(bool present);
  void Reset();

  MouseState State() const;
  std::vector<LogEntry> Log() const;
  void ClearLog();
  size_t OpenHandleCount() const;
  size_t PendingEvents() const;

  // Called (outside the mouse's lock) each time the driver signals the registered semaphore.
  void SetSignal(Signal signal);
  void SetRefusal(Refusal refusal);

 private:
  bool Available() const { return state_.plugged && state_.driver; }
  bool HandleRequest(Bytes input);
  bool HandleCommand(const uint8_t* command);
  void CommitTransfer();
  void Forget();
  double Now() const;

  Clock clock_;
  mutable std::mutex mutex_;
  MouseState state_;
  std::vector<LogEntry> log_;
  std::set<DriverHandle> handles_;  // handles valid for the present driver
  std::set<DriverHandle> stale_;    // opened before an unplug or a driver loss
  DriverHandle nextHandle_ = 1;
  std::deque<uint32_t> events_;
  Signal signal_;
  Refusal refusal_;

  // The data a command announced: where it goes, how much, what arrived so far.
  enum class Target { kNone, kDpi, kButtonMap, kMacro } target_ = Target::kNone;
  uint8_t targetMacro_ = 0;
  size_t expected_ = 0;
  std::vector<uint8_t> received_;
};

}  // namespace t7::sim
