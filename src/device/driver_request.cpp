/*
 * Lays out the driver's request and event blocks at fixed offsets. Each request starts from Blank,
 * which supplies the kind and the mouse's ids, and its builder adds the fields of that kind.
 * DecodeDriverRequest reads the same offsets back, so a change to the layout has to keep both
 * directions in step.
 */
#include "device/driver_request.h"

namespace t7 {

namespace {

DriverRequest Blank(RequestKind kind) {
  // Zeroed first, so that fields a kind does not use travel as zero and not as leftover bytes.
  DriverRequest r{};
  WriteU32(r, request_offset::kKind, static_cast<uint32_t>(kind));
  WriteU16(r, request_offset::kVendorId, kMouseVendorId);
  WriteU16(r, request_offset::kProductId, kMouseProductId);
  return r;
}

}  // namespace

DriverRequest MakeRegisterRequest(uint32_t semaphore) {
  DriverRequest r = Blank(RequestKind::kRegister);
  WriteU32(r, request_offset::kSemaphore, semaphore);
  return r;
}

DriverRequest MakeUnregisterRequest() { return Blank(RequestKind::kUnregister); }

DriverRequest MakeModeRequest() {
  DriverRequest r = Blank(RequestKind::kMode);
  WriteU32(r, request_offset::kModeValue, kModeValue);
  WriteU32(r, request_offset::kModeValue2, 0);
  return r;
}

DriverRequest MakeCommandRequest(const std::array<uint8_t, 8>& command) {
  DriverRequest r = Blank(RequestKind::kCommand);
  WriteU32(r, request_offset::kLength, 8);
  WriteU32(r, request_offset::kTransferSetup, kCommandTransferSetup);
  for (size_t i = 0; i < command.size(); ++i) r[request_offset::kData + i] = command[i];
  return r;
}

std::optional<DriverRequest> MakeDataRequest(Bytes data) {
  // Data starts at byte 32 and the vendor id at 116, so 84 bytes just fit; an 85th would overwrite
  // the id.
  if (data.size() > kMaxRequestData) return std::nullopt;
  DriverRequest r = Blank(RequestKind::kData);
  WriteU32(r, request_offset::kLength, static_cast<uint32_t>(data.size()));
  for (size_t i = 0; i < data.size(); ++i) r[request_offset::kData + i] = data[i];
  return r;
}

DecodedRequest DecodeDriverRequest(Bytes request) {
  DecodedRequest d;
  d.kind = ReadU32(request, request_offset::kKind);
  d.modeValue = ReadU32(request, request_offset::kModeValue);
  d.modeValue2 = ReadU32(request, request_offset::kModeValue2);
  d.length = ReadU32(request, request_offset::kLength);
  d.transferSetup = ReadU32(request, request_offset::kTransferSetup);
  d.vendorId = ReadU16(request, request_offset::kVendorId);
  d.productId = ReadU16(request, request_offset::kProductId);
  d.semaphore = ReadU32(request, request_offset::kSemaphore);
  // Copies the whole data area whatever the length field says; after a 32-byte chunk, d.length
  // tells that only the first 32 bytes count.
  for (size_t i = 0; i < kMaxRequestData; ++i) d.data[i] = request[request_offset::kData + i];
  return d;
}

EventBlock MakeEventBlock() {
  EventBlock b{};
  // Bytes 0..3 stay zero here; EventCodeOf takes the event code from them after a read.
  WriteU16(b, kEventVendorIdOffset, kMouseVendorId);
  WriteU16(b, kEventProductIdOffset, kMouseProductId);
  return b;
}

}  // namespace t7
