/*
 * Runs the input as a script against a virtual mouse: each step advances the clock, picks an
 * operation and takes that operation's arguments from the following bytes. Driver calls are
 * checked against the size rules and against the mouse's own log, while the other operations
 * change the state those calls meet. The local call count has to stay in step with the log, so it
 * is cleared only where the log is.
 */
#include <algorithm>
#include <vector>

#include "device/driver_request.h"
#include "fuzz/exercises.h"
#include "sim/core/virtual_mouse.h"

namespace t7::fuzz {

namespace {

// Reads the input as a script of driver calls and person's actions.
class Script {
 public:
  Script(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  // Past the end this yields 0, so a step cut short by the input still finishes, with zeros as its
  // arguments.
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::vector<uint8_t> Take(size_t n) {
    n = std::min(n, size_ - at_);
    std::vector<uint8_t> bytes(data_ + at_, data_ + at_ + n);
    at_ += n;
    return bytes;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

constexpr uint32_t kCodes[] = {kControlReadEvent, kControlRequest, kControlOption, 0x222400};

// A request that passes the size and id checks, so the script reaches the command handling.
std::vector<uint8_t> PlausibleRequest(Script& script) {
  std::vector<uint8_t> request(kDriverRequestSize, 0);
  const uint8_t kind = script.Byte();
  // An odd byte gives 256, an even one 8.
  WriteU32(request, request_offset::kKind, (kind & 1) ? 256 : 8);
  WriteU16(request, request_offset::kVendorId, kMouseVendorId);
  WriteU16(request, request_offset::kProductId, kMouseProductId);
  const std::vector<uint8_t> body = script.Take(script.Byte());
  const size_t from = request_offset::kModeValue;
  std::copy_n(body.begin(), std::min(body.size(), request.size() - from), request.begin() + from);
  // The ids are written again because the script's bytes, copied in from the mode value onwards,
  // may have replaced them.
  WriteU16(request, request_offset::kVendorId, kMouseVendorId);
  WriteU16(request, request_offset::kProductId, kMouseProductId);
  return request;
}

bool SizesAreRight(uint32_t code, size_t in, size_t out) {
  switch (code) {
    case kControlOption: return in == 4 && out == 0;
    case kControlRequest: return in == kDriverRequestSize && out == 0;
    case kControlReadEvent: return in == kEventBlockSize && out == kEventBlockSize;
    default: return false;
  }
}

}  // namespace

bool ExerciseDriverRequests(const uint8_t* data, size_t size) {
  double now = 0;
  // The mouse reads time through a reference to `now`, which therefore has to be declared before
  // it and outlive it.
  sim::VirtualMouse mouse([&now] { return now; });
  DriverHandle handle = mouse.Open();
  Script script(data, size);
  size_t calls = 0;
  for (int step = 0; step < 256 && script.More(); ++step) {
    // Time moves on by 0 to 255 a step and never runs backwards.
    now += script.Byte();
    const uint8_t op = script.Byte();
    switch (op % 8) {
      case 0:
      case 1: {
        const uint32_t code = kCodes[script.Byte() % 4];
        std::vector<uint8_t> input = op % 8 == 0 ? script.Take(script.Byte()) : PlausibleRequest(script);
        // An odd byte gives the event block size; an even one draws a second byte for a size of 0
        // to 63. Bytes 2 and 70 give 6.
        std::vector<uint8_t> output(script.Byte() % 2 ? kEventBlockSize : script.Byte() % 64, 0xCC);
        const bool ok = mouse.Control(handle, code, input, output);
        ++calls;
        // This holds one way only: an accepted call must have the right sizes, but a call with the
        // right sizes may still be refused.
        T7_INVARIANT(!ok || SizesAreRight(code, input.size(), output.size()));
        const std::vector<sim::LogEntry> log = mouse.Log();
        // Refused calls are logged as well, so each call adds exactly one entry.
        T7_INVARIANT(log.size() == calls && log.back().code == code && log.back().refused != ok);
        break;
      }
      // Gives -1 to 7: byte 0 becomes -1, byte 17 becomes 7.
      case 2: (void)mouse.Press(script.Byte() % 9 - 1); break;
      case 3: mouse.Plug(script.Byte() & 1); break;
      case 4: mouse.SetDriver(script.Byte() & 1); break;
      case 5:
        // Closing before reopening keeps at most one handle open, which the final check relies on.
        mouse.Close(handle);
        handle = mouse.Open();
        break;
      // `calls` is kept here, so the log must survive a reset.
      case 6: mouse.Reset(); break;
      default:
        mouse.ClearLog();
        calls = 0;
        break;
    }
  }
  (void)mouse.State();
  T7_INVARIANT(mouse.OpenHandleCount() <= 1);
  return true;
}

}  // namespace t7::fuzz
