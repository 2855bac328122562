// The two fixed blocks that travel through the driver's control device: the 180-byte request
// that carries every command and data transfer to the mouse, and the 60-byte event block that
// brings a button event back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/little_endian.h"

namespace t7 {

constexpr uint32_t kControlReadEvent = 0x222408;
constexpr uint32_t kControlRequest = 0x22240C;
constexpr uint32_t kControlOption = 0x222410;
constexpr uint32_t kDriverOptionValue = 15;

constexpr uint16_t kMouseVendorId = 0x5A1C;
constexpr uint16_t kMouseProductId = 0x6B2D;

constexpr size_t kDriverRequestSize = 180;
constexpr size_t kEventBlockSize = 60;
constexpr size_t kMaxRequestData = 84;

enum class RequestKind : uint32_t {
  kRegister = 1,
  kUnregister = 2,
  kCommand = 8,
  kMode = 32,
  kData = 256,
};

constexpr uint32_t kModeValue = 0x00010004;
constexpr uint32_t kCommandTransferSetup = 0x00020300;

namespace request_offset {
constexpr size_t kKind = 0;
constexpr size_t kModeValue = 12;
constexpr size_t kModeValue2 = 16;
constexpr size_t kLength = 24;
constexpr size_t kTransferSetup = 28;
constexpr size_t kData = 32;
constexpr size_t kVendorId = 116;
constexpr size_t kProductId = 118;
constexpr size_t kSemaphore = 172;
}  // namespace request_offset

using DriverRequest = std::array<uint8_t, kDriverRequestSize>;
using EventBlock = std::array<uint8_t, kEventBlockSize>;

DriverRequest MakeRegisterRequest(uint32_t semaphore);
DriverRequest MakeUnregisterRequest();
DriverRequest MakeModeRequest();
DriverRequest MakeCommandRequest(const std::array<uint8_t, 8>& command);
// nullopt when the data does not fit the request (more than 84 bytes).
std::optional<DriverRequest> MakeDataRequest(Bytes data);

// A request as the driver reads it back.
struct DecodedRequest {
  uint32_t kind = 0;
  uint32_t modeValue = 0;
  uint32_t modeValue2 = 0;
  uint32_t length = 0;
  uint32_t transferSetup = 0;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint32_t semaphore = 0;
  std::array<uint8_t, kMaxRequestData> data{};
};
DecodedRequest DecodeDriverRequest(Bytes request);

// Zero, then the mouse's vendor and product ids: the block the event thread reads into.
EventBlock MakeEventBlock();
inline uint32_t EventCodeOf(Bytes block) { return ReadU32(block, 0); }
constexpr size_t kEventVendorIdOffset = 4;
constexpr size_t kEventProductIdOffset = 6;

}  // namespace t7
