/*
 * Decodes one request message, carries it out on the virtual mouse and encodes the reply. Answer
 * checks the lengths, then maps the caller's file token to a mouse handle that is stored on open
 * and dropped on close. Control calls pass through Control, which also notes which process
 * registered a semaphore. The owner table has its own lock, while the handle table has none, so
 * calls to Answer must not overlap.
 */
#include "sim/driver/driver_relay.h"

#include "device/driver_request.h"

namespace t7::sim {

std::vector<uint8_t> DriverRelay::Answer(Bytes request) {
  if (request.size() < 4) return {};
  // The header starts zeroed, so a failure reply reports an output length of 0 without further
  // work.
  std::vector<uint8_t> answer(kRelayAnswerHeader);
  WriteU32(answer, 0, ReadU32(request, 0));
  auto status = [&](uint32_t value) {
    WriteU32(answer, 4, value);
    return answer;
  };
  if (request.size() < kRelayRequestHeader) return status(kStatusInvalidParameter);
  const uint32_t major = ReadU32(request, 4);
  const uint32_t process = ReadU32(request, 8);
  const uint32_t file = ReadU32(request, 12);
  const uint32_t code = ReadU32(request, 16);
  const uint32_t inLength = ReadU32(request, 20);
  const uint32_t outLength = ReadU32(request, 24);
  // The subtraction cannot wrap, because the header size was checked above. The output limit has
  // to hold before a buffer of that size is allocated below.
  if (inLength != request.size() - kRelayRequestHeader || outLength > kRelayMaxData) {
    return status(kStatusInvalidParameter);
  }
  switch (major) {
    case kMajorOpen: {
      DriverHandle handle = mouse_.Open();
      if (handle == kNoDriverHandle) return status(kStatusNoSuchDevice);
      files_[file] = handle;
      return status(kStatusSuccess);
    }
    case kMajorClose: {
      auto it = files_.find(file);
      // Closing an unknown token still succeeds and leaves the mouse untouched.
      if (it != files_.end()) {
        mouse_.Close(it->second);
        files_.erase(it);
      }
      return status(kStatusSuccess);
    }
    case kMajorControl: {
      auto it = files_.find(file);
      // An unknown token is passed on as kNoDriverHandle, leaving the verdict to the mouse.
      DriverHandle handle = it == files_.end() ? kNoDriverHandle : it->second;
      std::vector<uint8_t> out(outLength);
      uint32_t result = Control(process, handle, code, request.subspan(kRelayRequestHeader), out);
      if (result != kStatusSuccess) return status(result);
      // The length and data must be in place before status() copies the answer. With an output
      // length of 8 the reply is 12 + 8 = 20 bytes.
      WriteU32(answer, 8, outLength);
      answer.insert(answer.end(), out.begin(), out.end());
      return status(kStatusSuccess);
    }
    default:
      return status(kStatusInvalidParameter);
  }
}

uint32_t DriverRelay::Control(uint32_t process, DriverHandle handle, uint32_t code, Bytes input,
                              MutableBytes output) {
  // Ownership changes only after the mouse has accepted the call, so a refused registration leaves
  // no owner behind.
  if (!mouse_.Control(handle, code, input, output)) return kStatusUnsuccessful;
  if (code == kControlRequest && input.size() == kDriverRequestSize) {
    const uint32_t kind = ReadU32(input, request_offset::kKind);
    std::lock_guard lock(ownersMutex_);
    if (kind == static_cast<uint32_t>(RequestKind::kRegister)) {
      owners_[ReadU32(input, request_offset::kSemaphore)] = process;
    } else if (kind == static_cast<uint32_t>(RequestKind::kUnregister)) {
      // Unregistering drops every semaphore of the process, not just one.
      std::erase_if(owners_, [&](const auto& owner) { return owner.second == process; });
    }
  }
  return kStatusSuccess;
}

uint32_t DriverRelay::SemaphoreOwner(uint32_t semaphore) const {
  std::lock_guard lock(ownersMutex_);
  auto it = owners_.find(semaphore);
  // 0 means no owner, a value that ReleaseSemaphoreOf turns down.
  return it == owners_.end() ? 0 : it->second;
}

}  // namespace t7::sim
