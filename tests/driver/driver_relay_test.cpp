// The host's half of the mxlink driver: the driver's request messages answered from the
// virtual mouse, and the owner of each registered semaphore.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/device_commands.h"
#include "device/driver_request.h"
#include "sim/driver/driver_relay.h"

namespace t7::sim {
namespace {

constexpr uint32_t kProcess = 0x1234;
constexpr uint32_t kFile = 0x00AB0000;

struct Relay {
  VirtualMouse mouse{[] { return 0.0; }};
  DriverRelay relay{mouse};
  uint32_t nextId = 7;

  // A request message as the driver writes it.
  static std::vector<uint8_t> Message(uint32_t id, uint32_t major, uint32_t file, uint32_t code,
                                      Bytes input, uint32_t outLength, uint32_t process = kProcess) {
    // Sized for the input up front: growing it with insert makes GCC 12 in Release report a
    // false out-of-bounds copy (-Warray-bounds) inside std::vector.
    std::vector<uint8_t> m(28 + input.size());
    WriteU32(m, 0, id);
    WriteU32(m, 4, major);
    WriteU32(m, 8, process);
    WriteU32(m, 12, file);
    WriteU32(m, 16, code);
    WriteU32(m, 20, static_cast<uint32_t>(input.size()));
    WriteU32(m, 24, outLength);
    std::copy(input.begin(), input.end(), m.begin() + 28);
    return m;
  }
  std::vector<uint8_t> Call(uint32_t major, uint32_t file, uint32_t code = 0, Bytes input = {},
                            uint32_t outLength = 0, uint32_t process = kProcess) {
    return relay.Answer(Message(nextId++, major, file, code, input, outLength, process));
  }
  static uint32_t Status(const std::vector<uint8_t>& answer) { return ReadU32(answer, 4); }
};

std::vector<uint8_t> Option(uint32_t value) {
  std::vector<uint8_t> v(4);
  WriteU32(v, 0, value);
  return v;
}

TEST(DriverRelay, AnswersOpenControlAndCloseFromTheMouse) {
  Relay r;
  std::vector<uint8_t> open = r.Call(kMajorOpen, kFile);
  ASSERT_EQ(12u, open.size());
  EXPECT_EQ(7u, ReadU32(open, 0));  // the id of the request it answers
  EXPECT_EQ(0u, Relay::Status(open));
  EXPECT_EQ(1u, r.mouse.OpenHandleCount());

  std::vector<uint8_t> option = r.Call(kMajorControl, kFile, kControlOption, Option(15));
  EXPECT_EQ((std::vector<uint8_t>{8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), option);
  std::vector<uint8_t> wrong = r.Call(kMajorControl, kFile, kControlOption, Option(14));
  EXPECT_EQ(0xC0000001u, Relay::Status(wrong));
  ASSERT_EQ(2u, r.mouse.Log().size());  // both calls reached the mouse's log
  EXPECT_TRUE(r.mouse.Log()[1].refused);

  EXPECT_EQ(0u, Relay::Status(r.Call(kMajorClose, kFile)));
  EXPECT_EQ(0u, r.mouse.OpenHandleCount());
  // The file is closed: its calls are refused.
  EXPECT_EQ(0xC0000001u, Relay::Status(r.Call(kMajorControl, kFile, kControlOption, Option(15))));
}

TEST(DriverRelay, OpenFailsWhileTheMouseOrItsDriverIsAway) {
  struct Case {
    const char* name;
    bool plugged, driver;
    uint32_t status;
  };
  const Case cases[] = {
      {"both there", true, true, 0},
      {"unplugged", false, true, 0xC000000E},
      {"driver away", true, false, 0xC000000E},
  };
  for (const Case& c : cases) {
    Relay r;
    r.mouse.Plug(c.plugged);
    r.mouse.SetDriver(c.driver);
    EXPECT_EQ(c.status, Relay::Status(r.Call(kMajorOpen, kFile))) << c.name;
  }
}

TEST(DriverRelay, FilesKeepTheirOwnHandles) {
  Relay r;
  r.Call(kMajorOpen, kFile);
  r.Call(kMajorOpen, kFile + 8);
  r.Call(kMajorClose, kFile);
  EXPECT_EQ(0u, Relay::Status(r.Call(kMajorControl, kFile + 8, kControlOption, Option(15))));
  EXPECT_EQ(0xC0000001u, Relay::Status(r.Call(kMajorControl, kFile, kControlOption, Option(15))));
}

TEST(DriverRelay, AnEventReadCarriesTheBlockBack) {
  Relay r;
  r.Call(kMajorOpen, kFile);
  ASSERT_EQ(0u, Relay::Status(r.Call(kMajorControl, kFile, kControlRequest, MakeRegisterRequest(0x44))));
  std::array<uint8_t, 64> map{};
  map[0] = 0x06;
  map[2] = 0xD2;  // run the program of slot 2
  r.Call(kMajorControl, kFile, kControlRequest, MakeCommandRequest(MakeButtonMapCommand()));
  r.Call(kMajorControl, kFile, kControlRequest, *MakeDataRequest(Bytes(map).first(32)));
  r.Call(kMajorControl, kFile, kControlRequest, *MakeDataRequest(Bytes(map).subspan(32)));
  ASSERT_TRUE(r.mouse.Press(0).delivered);

  EventBlock block = MakeEventBlock();
  std::vector<uint8_t> read = r.Call(kMajorControl, kFile, kControlReadEvent, block, 60);
  ASSERT_EQ(72u, read.size());
  EXPECT_EQ(0u, Relay::Status(read));
  EXPECT_EQ(60u, ReadU32(read, 8));
  EXPECT_EQ(0x4000D200u, ReadU32(read, 12));
  EXPECT_EQ(0x5A1Cu, ReadU16(read, 16));
  EXPECT_EQ(0x6B2Du, ReadU16(read, 18));
  // Nothing more to read: refused, with no output.
  std::vector<uint8_t> empty = r.Call(kMajorControl, kFile, kControlReadEvent, block, 60);
  EXPECT_EQ(12u, empty.size());
  EXPECT_EQ(0xC0000001u, Relay::Status(empty));
}

TEST(DriverRelay, RemembersWhoRegisteredWhichSemaphore) {
  Relay r;
  r.Call(kMajorOpen, kFile, 0, {}, 0, 100);
  r.Call(kMajorOpen, kFile + 8, 0, {}, 0, 200);
  EXPECT_EQ(0u, r.relay.SemaphoreOwner(0x44));
  r.Call(kMajorControl, kFile, kControlRequest, MakeRegisterRequest(0x44), 0, 100);
  EXPECT_EQ(100u, r.relay.SemaphoreOwner(0x44));
  // A refused registration names nobody.
  r.mouse.SetDriver(false);
  r.Call(kMajorControl, kFile + 8, kControlRequest, MakeRegisterRequest(0x88), 0, 200);
  EXPECT_EQ(0u, r.relay.SemaphoreOwner(0x88));
  r.mouse.SetDriver(true);
  r.Call(kMajorOpen, kFile + 16, 0, {}, 0, 100);
  r.Call(kMajorControl, kFile + 16, kControlRequest, MakeUnregisterRequest(), 0, 100);
  EXPECT_EQ(0u, r.relay.SemaphoreOwner(0x44));
}

TEST(DriverRelay, MalformedMessagesAreRefused) {
  Relay r;
  EXPECT_TRUE(r.relay.Answer(std::vector<uint8_t>{1, 0, 0}).empty());  // no id to answer
  std::vector<uint8_t> shortHeader{9, 0, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> answer = r.relay.Answer(shortHeader);
  EXPECT_EQ(9u, ReadU32(answer, 0));
  EXPECT_EQ(0xC000000Du, Relay::Status(answer));
  // The input length must be what follows the header.
  std::vector<uint8_t> m = Relay::Message(3, kMajorControl, kFile, kControlOption, Option(15), 0);
  m.pop_back();
  EXPECT_EQ(0xC000000Du, Relay::Status(r.relay.Answer(m)));
  // An output larger than the driver carries.
  EXPECT_EQ(0xC000000Du, Relay::Status(r.Call(kMajorControl, kFile, kControlReadEvent, {}, 4097)));
  EXPECT_EQ(0xC000000Du, Relay::Status(r.Call(5, kFile)));  // a major function it does not take
}

}  // namespace
}  // namespace t7::sim
