/*
 * Plays the mouse and its driver behind one mutex. Control logs each call and hands requests to
 * HandleRequest; a command either changes the state at once or announces a table, whose bytes
 * follow in data requests until CommitTransfer stores them. Press reads the stored button map, and
 * the events it makes wait in a queue until a read through Control takes them. Unplugging the
 * mouse or losing the driver runs Forget, which drops the registration, handles, events and
 * unfinished transfer but keeps the stored settings.
 */
#include "sim/core/virtual_mouse.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "device/device_commands.h"
#include "device/driver_request.h"
#include "device/event_semaphore.h"

namespace t7::sim {

namespace {

// Indexed by the second byte of a long pause; ReplayMacro accepts 1 to 3 there, so entry 0 is not
// used.
constexpr uint16_t kLongPauseUnitMs[] = {0, 20, 50, 100};

VirtualMouse::Clock SteadyClockFromNow() {
  using namespace std::chrono;
  // The start is captured when the clock is made, and a steady clock keeps log times from jumping
  // when the system time is set.
  return [start = steady_clock::now()] {
    return duration<double, std::milli>(steady_clock::now() - start).count();
  };
}

}  // namespace

std::vector<MacroStep> ReplayMacro(Bytes image, int slotCount) {
  std::vector<MacroStep> steps;
  // A count of 0 means all 256 slots. At two bytes a slot, the image must hold 2 * end bytes, at
  // most 512.
  int end = slotCount == 0 ? 256 : slotCount;
  if (end > 256) end = 256;
  auto wait = [&steps](uint32_t ms) {
    if (ms > 0) steps.push_back({MacroStep::kWait, ms});
  };
  for (int s = 1; s < end;) {
    uint8_t b0 = image[2 * s];
    uint8_t b1 = image[2 * s + 1];
    if (b0 == 0) {
      // The pause's length sits in the next slot, which must also lie before end. The slots 00 02
      // and 00 0A wait 10 * 50 = 500 ms. A long pause cut off by the end counts as an empty slot.
      bool longPause = b1 >= 1 && b1 <= 3 && s + 1 < end;
      if (longPause) {
        wait(static_cast<uint32_t>(ReadU16BE(image, 2 * s + 2)) * kLongPauseUnitMs[b1]);
        s += 2;
      } else {
        s += 1;  // an empty slot
      }
      continue;
    }
    steps.push_back({(b0 & 0x80) ? MacroStep::kUp : MacroStep::kDown, b1});
    // The top bit chose up or down; the other seven hold the pause after it, in tens of
    // milliseconds plus one. 0x83 is a release followed by (3 - 1) * 10 = 20 ms, while 0 and 1 add
    // no wait.
    uint8_t pause = b0 & 0x7F;
    if (pause > 1) wait((pause - 1) * 10u);
    s += 1;
  }
  return steps;
}

VirtualMouse::VirtualMouse(Clock clock)
    : clock_(clock ? std::move(clock) : SteadyClockFromNow()) {}

double VirtualMouse::Now() const { return clock_(); }

DriverHandle VirtualMouse::Open() {
  std::lock_guard lock(mutex_);
  if (!Available()) return kNoDriverHandle;
  // Neither Forget nor Reset restarts the numbering, so a handle from before an unplug cannot be
  // mistaken for a newer one.
  DriverHandle h = nextHandle_++;
  handles_.insert(h);
  return h;
}

void VirtualMouse::Close(DriverHandle handle) {
  std::lock_guard lock(mutex_);
  // The handle may be in either set, because Forget moves open handles to the stale ones.
  handles_.erase(handle);
  stale_.erase(handle);
}

bool VirtualMouse::Control(DriverHandle handle, uint32_t code, Bytes input, MutableBytes output) {
  std::lock_guard lock(mutex_);
  // A copy keeps the input intact even if the caller passes the same buffer for output.
  const std::vector<uint8_t> in(input.begin(), input.end());
  LogEntry entry;
  entry.t = Now();
  entry.code = code;
  // The cases below only narrow this result. They fill the log entry before judging the call, so a
  // refused call is logged with its content.
  bool ok = Available() && handles_.count(handle) == 1;
  switch (code) {
    case kControlOption:
      if (in.size() >= 4) entry.value = ReadU32(in, 0);
      ok = ok && in.size() == 4 && output.empty() && entry.value == kDriverOptionValue;
      break;
    case kControlRequest: {
      if (in.size() >= 4) entry.kind = ReadU32(in, 0);
      if (in.size() == kDriverRequestSize && (entry.kind == 8 || entry.kind == 256)) {
        uint32_t n = ReadU32(in, request_offset::kLength);
        // The length comes from the caller, so it is capped before it sets the end of the slice.
        if (n > kMaxRequestData) n = kMaxRequestData;
        entry.data.assign(in.begin() + request_offset::kData,
                          in.begin() + request_offset::kData + n);
      }
      // HandleRequest comes last because it changes the state: a request refused by size or by the
      // refusal hook leaves no trace but its log entry.
      ok = ok && in.size() == kDriverRequestSize && output.empty() &&
           (!refusal_ || !refusal_(code, in)) && HandleRequest(in);
      break;
    }
    case kControlReadEvent:
      ok = ok && in.size() == kEventBlockSize && output.size() == kEventBlockSize &&
           ReadU16(in, kEventVendorIdOffset) == kMouseVendorId &&
           ReadU16(in, kEventProductIdOffset) == kMouseProductId && !events_.empty() &&
           (!refusal_ || !refusal_(code, in));
      // The event leaves the queue only after every check, so a refused read can be tried again.
      // The answer is the input block with its first four bytes replaced by the event.
      if (ok) {
        entry.event = events_.front();
        events_.pop_front();
        for (size_t i = 0; i < in.size(); ++i) output[i] = in[i];
        WriteU32(output, 0, *entry.event);
      }
      break;
    default:
      ok = false;
  }
  entry.refused = !ok;
  log_.push_back(std::move(entry));
  return ok;
}

bool VirtualMouse::HandleRequest(Bytes in) {
  DecodedRequest r = DecodeDriverRequest(in);
  if (r.vendorId != kMouseVendorId || r.productId != kMouseProductId) return false;
  bool plain = r.length == 0 && r.transferSetup == 0;
  switch (r.kind) {
    case 1:
      // Zero stands for no semaphore in the state, so it cannot be registered.
      if (!plain || r.semaphore == 0) return false;
      state_.registered = true;
      state_.semaphore = r.semaphore;
      return true;
    case 2:
      if (!plain) return false;
      state_.registered = false;
      state_.semaphore = 0;
      return true;
    case 32:
      if (!plain || r.modeValue2 != 0) return false;
      state_.mode = r.modeValue;
      return true;
    case 8:
      if (r.length != 8 || r.transferSetup != kCommandTransferSetup) return false;
      return HandleCommand(r.data.data());
    case 256: {
      if (r.transferSetup != 0 || r.length == 0 || r.length > kMaxRequestData) return false;
      // A piece that would overrun the announced length is refused whole, and the earlier pieces
      // stay. With 64 expected and 56 received, 16 more bytes are refused, but 8 complete the
      // transfer.
      if (target_ == Target::kNone || received_.size() + r.length > expected_) return false;
      received_.insert(received_.end(), r.data.begin(), r.data.begin() + r.length);
      if (received_.size() == expected_) CommitTransfer();
      return true;
    }
    default:
      return false;
  }
}

bool VirtualMouse::HandleCommand(const uint8_t* c) {
  // A new command ends any transfer that was announced and not finished.
  target_ = Target::kNone;
  // This happens even if the new command is then refused.
  received_.clear();
  auto announce = [this](Target target, uint16_t length) {
    target_ = target;
    expected_ = length;
    return true;
  };
  // Low byte first: 0x00, 0x02 gives 512. The cases check each byte they do not store and refuse
  // the command on an unexpected value.
  uint16_t length = static_cast<uint16_t>(c[3] | (c[4] << 8));
  bool tailZero = c[5] == 0 && c[6] == 0 && c[7] == 0;
  switch (c[0]) {
    case kCommandRate:
      if (c[2] || c[3] || c[4] || !tailZero) return false;
      state_.rate = c[1];
      return true;
    case kCommandColour:
      if (c[1] != 1 || !tailZero) return false;
      // The command carries green before red, the state red first: 10, 20, 30 is stored as {20,
      // 10, 30}.
      state_.colour = {c[3], c[2], c[4]};
      return true;
    case kCommandEffect:
      if (c[1] != 1 || !tailZero) return false;
      state_.effect = {c[2], c[3], c[4]};
      return true;
    case kCommandDpiTable:
      if (c[1] != 1 || c[2] != 3 || length != kDpiBlockSize || !tailZero) return false;
      return announce(Target::kDpi, length);
    case kCommandButtonMap:
      if (c[1] != 1 || c[2] != 0 || length != kButtonMapSize || !tailZero) return false;
      return announce(Target::kButtonMap, length);
    case kCommandMacro:
      if (c[1] != 1 || c[2] >= kMacroSlotCount || length != kMacroImageSize || !tailZero)
        return false;
      // Remembered here because the data requests that follow do not name the slot.
      targetMacro_ = c[2];
      return announce(Target::kMacro, length);
    default:
      return false;
  }
}

// Runs only when exactly the announced bytes have arrived, so until then the state shows the old
// table.
void VirtualMouse::CommitTransfer() {
  switch (target_) {
    case Target::kDpi:
      std::copy(received_.begin(), received_.end(), state_.dpi.begin());
      break;
    case Target::kButtonMap:
      std::copy(received_.begin(), received_.end(), state_.buttonMap.begin());
      break;
    case Target::kMacro: {
      std::array<uint8_t, 512> image{};
      std::copy(received_.begin(), received_.end(), image.begin());
      state_.macros[targetMacro_] = image;
      break;
    }
    case Target::kNone:
      break;
  }
  target_ = Target::kNone;
  received_.clear();
}

// The caller must hold the lock. Stale handles no longer work in Control but still count as open
// until closed.
void VirtualMouse::Forget() {
  state_.registered = false;
  state_.semaphore = 0;
  stale_.insert(handles_.begin(), handles_.end());
  handles_.clear();
  target_ = Target::kNone;
  received_.clear();
  events_.clear();
}

PressResult VirtualMouse::Press(int control) {
  PressResult r;
  Signal signal;
  uint32_t semaphore = 0;
  {
    std::lock_guard lock(mutex_);
    if (control < 0 || control >= kControlCount) return r;
    // Map entries are four bytes long: control 3 reads entry 4, bytes 16 to 19.
    const size_t at = 4 * static_cast<size_t>(kControlMapEntries[control]);
    for (size_t i = 0; i < 4; ++i) r.word[i] = state_.buttonMap[at + i];
    const auto& w = r.word;
    // Must come before the switch, where a first byte of 0 would make an unassigned control a key
    // press.
    if (w == std::array<uint8_t, 4>{}) return r;
    switch (w[0]) {
      case 0x00:
        r.did = PressResult::kKey;
        r.modifiers = w[1];
        r.usage = w[2];
        break;
      case 0x01:
        r.did = PressResult::kMouse;
        r.action = w[2];
        break;
      case 0x03:
        r.did = PressResult::kConsumer;
        r.usage = static_cast<uint32_t>(w[2] | (w[3] << 8));
        break;
      case 0x09: {
        r.did = PressResult::kMacro;
        r.number = w[2];
        // The map accepts any byte as the number, so it is checked before indexing. With no image
        // in the slot the press still reports a macro, with loop 0 and no steps.
        if (r.number < kMacroSlotCount && state_.macros[r.number]) {
          const auto& image = *state_.macros[r.number];
          r.loop = ReadU16BE(image, 0);
          r.steps = ReplayMacro(image, w[3]);
        }
        break;
      }
      case 0x06:
        r.did = PressResult::kEvent;
        // With w[2] = 0x12 and w[3] = 0x34 the event is 0x40341200.
        r.event = 0x40000000u | (static_cast<uint32_t>(w[3]) << 16) |
                  (static_cast<uint32_t>(w[2]) << 8);
        // An event that cannot be delivered is dropped, not kept for later, though the result
        // still shows its value.
        r.delivered = Available() && state_.registered &&
                      events_.size() < kEventSemaphoreMaximum;
        if (r.delivered) {
          events_.push_back(r.event);
          signal = signal_;
          semaphore = state_.semaphore;
        }
        break;
      default:
        r.did = PressResult::kUnknown;
    }
  }
  // Called on a copy after the lock is released, because a receiver that calls back into the mouse
  // would otherwise deadlock.
  if (signal) signal(semaphore);
  return r;
}

void VirtualMouse::Plug(bool plugged) {
  std::lock_guard lock(mutex_);
  // Only the change to unplugged forgets. After plugging in again, a client has to open and
  // register anew.
  if (!plugged && state_.plugged) Forget();
  state_.plugged = plugged;
}

void VirtualMouse::SetDriver(bool present) {
  std::lock_guard lock(mutex_);
  if (!present && state_.driver) Forget();
  state_.driver = present;
}

void VirtualMouse::Reset() {
  std::lock_guard lock(mutex_);
  // Also leaves the mouse plugged in with its driver present. Handles, the log and both callbacks
  // are kept, so a valid handle still works but must register again.
  state_ = MouseState{};
  target_ = Target::kNone;
  received_.clear();
  events_.clear();
}

MouseState VirtualMouse::State() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::vector<LogEntry> VirtualMouse::Log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void VirtualMouse::ClearLog() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

size_t VirtualMouse::OpenHandleCount() const {
  std::lock_guard lock(mutex_);
  // Stale handles are included, so a client that never closes them after an unplug shows up here.
  return handles_.size() + stale_.size();
}

size_t VirtualMouse::PendingEvents() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

void VirtualMouse::SetSignal(Signal signal) {
  std::lock_guard lock(mutex_);
  signal_ = std::move(signal);
}

void VirtualMouse::SetRefusal(Refusal refusal) {
  std::lock_guard lock(mutex_);
  // Control calls this with the lock held, so the function must not call the mouse.
  refusal_ = std::move(refusal);
}

}  // namespace t7::sim
