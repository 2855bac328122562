// Every field of the driver request and the event block at its offset.
#include <gtest/gtest.h>

#include <map>

#include "device/driver_request.h"

namespace t7 {
namespace {

// Offsets of the non-zero bytes a request must carry, with their values; every other byte zero.
void ExpectBytes(const DriverRequest& r, const std::map<size_t, uint8_t>& nonZero) {
  for (size_t i = 0; i < r.size(); ++i) {
    auto it = nonZero.find(i);
    EXPECT_EQ(r[i], it == nonZero.end() ? 0 : it->second) << "offset " << i;
  }
}

// Vendor 0x5A1C at 116, product 0x6B2D at 118, in every request.
std::map<size_t, uint8_t> WithIds(std::map<size_t, uint8_t> bytes) {
  bytes[116] = 0x1C;
  bytes[117] = 0x5A;
  bytes[118] = 0x2D;
  bytes[119] = 0x6B;
  return bytes;
}

TEST(DriverRequest, EachKindCarriesExactlyItsFields) {
  ExpectBytes(MakeRegisterRequest(0xA1B2C3D4),
              WithIds({{0, 1}, {172, 0xD4}, {173, 0xC3}, {174, 0xB2}, {175, 0xA1}}));
  ExpectBytes(MakeUnregisterRequest(), WithIds({{0, 2}}));
  ExpectBytes(MakeModeRequest(), WithIds({{0, 32}, {12, 0x04}, {14, 0x01}}));
  ExpectBytes(MakeCommandRequest({0x12, 1, 0, 64, 0, 0, 0, 0xEE}),
              WithIds({{0, 8}, {24, 8}, {29, 0x03}, {30, 0x02}, {32, 0x12}, {33, 1}, {35, 64},
                       {39, 0xEE}}));
  std::array<uint8_t, 3> data = {0xAA, 0xBB, 0xCC};
  ExpectBytes(*MakeDataRequest(data),
              WithIds({{0, 0x00}, {1, 0x01}, {24, 3}, {32, 0xAA}, {33, 0xBB}, {34, 0xCC}}));
}

TEST(DriverRequest, DataFillsUpTo84BytesAndNoMore) {
  std::array<uint8_t, 85> data;
  data.fill(0x5C);
  std::optional<DriverRequest> full = MakeDataRequest(Bytes(data).first(84));
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ((*full)[32 + 83], 0x5C);
  EXPECT_EQ((*full)[116], 0x1C);  // the last data byte stops right before the ids
  EXPECT_FALSE(MakeDataRequest(data).has_value());
}

TEST(DriverRequest, DecodeReadsBackWhatWasMade) {
  DecodedRequest d = DecodeDriverRequest(MakeCommandRequest({0x01, 8, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(d.kind, 8u);
  EXPECT_EQ(d.length, 8u);
  EXPECT_EQ(d.transferSetup, 0x00020300u);
  EXPECT_EQ(d.vendorId, 0x5A1C);
  EXPECT_EQ(d.productId, 0x6B2D);
  EXPECT_EQ(d.data[1], 8);
  EXPECT_EQ(DecodeDriverRequest(MakeRegisterRequest(77)).semaphore, 77u);
  EXPECT_EQ(DecodeDriverRequest(MakeModeRequest()).modeValue, 0x00010004u);
}

TEST(EventBlock, CarriesTheIdsAndReadsTheCode) {
  EventBlock b = MakeEventBlock();
  for (size_t i = 0; i < b.size(); ++i) {
    uint8_t expected = i == 4 ? 0x1C : i == 5 ? 0x5A : i == 6 ? 0x2D : i == 7 ? 0x6B : 0;
    EXPECT_EQ(b[i], expected) << "offset " << i;
  }
  b[0] = 0x00;
  b[1] = 0xD2;
  b[2] = 0x00;
  b[3] = 0x40;
  EXPECT_EQ(EventCodeOf(b), 0x4000D200u);
}

}  // namespace
}  // namespace t7
