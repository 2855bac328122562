/*
 * Moves whole messages over the host's named pipe and, on the client side, pairs each request with
 * its answer. A request connects on demand and keeps the pipe for later ones; a failed write or
 * read drops it, so the next attempt starts on a fresh connection.
 */
#include "sim/pipe/pipe_protocol.h"

#include <vector>

namespace t7::sim {

std::optional<std::string> ReadPipeMessage(HANDLE pipe) {
  std::string message;
  std::vector<char> buffer(kPipeBufferSize);
  for (;;) {
    DWORD got = 0;
    BOOL ok = ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr);
    // Appended before the result is checked, because a read that ends in ERROR_MORE_DATA has still
    // filled the buffer. A 150000-byte message arrives as 65536, 65536 and 18928 bytes.
    message.append(buffer.data(), got);
    if (ok) return message;
    if (GetLastError() != ERROR_MORE_DATA) return std::nullopt;
  }
}

bool WritePipeMessage(HANDLE pipe, const std::string& message) {
  DWORD written = 0;
  return WriteFile(pipe, message.data(), static_cast<DWORD>(message.size()), &written, nullptr) &&
         written == message.size();
}

HANDLE ConnectToHost(DWORD timeoutMs, DWORD flags) {
  DWORD start = GetTickCount();
  for (;;) {
    HANDLE pipe = CreateFileW(kHostPipeName, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, flags, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) {
      // A client handle opens in byte mode; without this switch reads would not stop at message
      // ends.
      DWORD mode = PIPE_READMODE_MESSAGE;
      SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr);
      return pipe;
    }
    // Only a busy pipe is worth waiting for; a missing one fails at once. The unsigned subtraction
    // stays right when the tick count wraps.
    if (GetLastError() != ERROR_PIPE_BUSY || GetTickCount() - start > timeoutMs) {
      return INVALID_HANDLE_VALUE;
    }
    WaitNamedPipeW(kHostPipeName, 100);
  }
}

HostConnection::~HostConnection() {
  if (pipe_ != INVALID_HANDLE_VALUE) CloseHandle(pipe_);
}

void HostConnection::Drop() {
  CloseHandle(pipe_);
  pipe_ = INVALID_HANDLE_VALUE;
}

std::optional<nlohmann::json> HostConnection::Request(const nlohmann::json& request) {
  const std::string text = request.dump();
  // Held across both write and read, so another thread cannot take this request's answer.
  AcquireSRWLockExclusive(&lock_);
  std::optional<std::string> answer;
  // A connection to a host that has gone fails on the write; then one fresh connection is
  // tried. A request that was written is never sent twice.
  for (int attempt = 0; attempt < 2 && !answer; ++attempt) {
    if (pipe_ == INVALID_HANDLE_VALUE) pipe_ = ConnectToHost(2000);
    if (pipe_ == INVALID_HANDLE_VALUE) break;
    if (!WritePipeMessage(pipe_, text)) {
      Drop();
      continue;
    }
    answer = ReadPipeMessage(pipe_);
    if (!answer) {
      Drop();
      break;
    }
  }
  ReleaseSRWLockExclusive(&lock_);
  if (!answer) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(*answer, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

}  // namespace t7::sim
