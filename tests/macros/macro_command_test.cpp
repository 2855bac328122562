/*
 * Runs the command-line tool's macro build and macro encode commands and checks exit codes and
 * printed JSON. Build turns row arguments into merged rows and event words; encode turns event
 * words into the device image, printed as hex. Exit code 0 comes with a result, 1 with a build
 * that had no rows, and 2 with malformed arguments and no output.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/tools/tool_runner.h"

namespace {

using nlohmann::json;
using t7::test::RunT7Tool;

TEST(MacroCommand, BuildMergesRowsAndPrintsTheRecord) {
  auto result =
      RunT7Tool({"macro", "build", "delay:40", "delay:60", "down:0x41", "delay:120", "up:65"});
  ASSERT_EQ(0, result.exitCode) << result.err;
  EXPECT_EQ(json::parse(R"({"rows": ["delay:100", "down:0x41", "delay:120", "up:0x41"], "size": 80,
                            "signature": "0xe8e80010", "loopCount": 1, "eventCount": 3,
                            "events": ["c0000041", "a0000078", "e0000041"]})"),
            json::parse(result.out));
}

// Build reads the loop text leniently, so 12x becomes 1 and not an error. In the last case the
// leading pause is dropped, leaving one key-down, and 0xFFFE replaces the 7.
TEST(MacroCommand, BuildTakesTheLoopTextAndTheSingleKeyDownRule) {
  const struct {
    std::vector<std::string> args;
    int loopCount;
  } cases[] = {
      {{"macro", "build", "--loop", "99999", "down:0x41", "up:0x41"}, 65533},
      {{"macro", "build", "--loop", "12x", "down:0x41", "up:0x41"}, 1},
      {{"macro", "build", "--loop", "-3", "up:0x41"}, 65533},
      {{"macro", "build", "--loop", "7", "delay:10", "down:16777215"}, 0xFFFE},
  };
  for (const auto& c : cases) {
    auto result = RunT7Tool(c.args);
    ASSERT_EQ(0, result.exitCode) << result.err;
    EXPECT_EQ(c.loopCount, json::parse(result.out)["loopCount"]) << c.args[3];
  }
  auto big = json::parse(
      RunT7Tool({"macro", "build", "down:0xffffff", "delay:200000", "delay:200000"}).out);
  EXPECT_EQ(json::parse(R"(["down:0xffffff", "delay:327670"])"), big["rows"]);
  // The merged 400000 ms is capped at 327670, which is 0x4FFF6 in the low 24 bits of the event.
  EXPECT_EQ(json::parse(R"(["c0ffffff", "a004fff6"])"), big["events"]);
}

TEST(MacroCommand, BuildWithoutRowsBuildsNothing) {
  auto result = RunT7Tool({"macro", "build"});
  EXPECT_EQ(1, result.exitCode);
  EXPECT_EQ(json::parse(R"({"rows": []})"), json::parse(result.out));
}

TEST(MacroCommand, EncodePrintsTheSlotCountAndTheWholeImage) {
  auto result = RunT7Tool({"macro", "encode", "--loop", "5", "c0000041", "0xA00007D0", "E0000041"});
  ASSERT_EQ(0, result.exitCode) << result.err;
  auto out = json::parse(result.out);
  EXPECT_EQ(5, out["slots"]);
  // Ten bytes are used: loop count 5, key-down, a two-slot pause of 2000 / 20 = 100 (0x64) and
  // key-up. The zeros fill up the 512 bytes, at two digits a byte.
  EXPECT_EQ("00050104000100648104" + std::string(1004, '0'), out["image"]);

  auto empty = json::parse(RunT7Tool({"macro", "encode"}).out);
  EXPECT_EQ(1, empty["slots"]);
  EXPECT_EQ("0001" + std::string(1020, '0'), empty["image"]);

  std::vector<std::string> full{"macro", "encode", "--loop", "65535"};
  full.insert(full.end(), 300, "e000000d");
  auto fullOut = json::parse(RunT7Tool(full).out);
  // The loop count takes one slot, so 255 of the 300 events fit.
  EXPECT_EQ(256, fullOut["slots"]);
  std::string image = fullOut["image"];
  EXPECT_EQ("ffff8128", image.substr(0, 8));
  EXPECT_EQ("8128", image.substr(1020));
}

TEST(MacroCommand, MalformedArgumentsAreUsageErrors) {
  // Key codes and pauses stop at 0xFFFFFF, so 0x1000000 and 16777216 are one too high; pauses take
  // decimal only. Encode is strict about its loop count, unlike build.
  const std::vector<std::vector<std::string>> cases = {
      {"macro", "build", "down:0x1000000"},
      {"macro", "build", "delay:0x10"},
      {"macro", "build", "delay:16777216"},
      {"macro", "build", "press:65"},
      {"macro", "build", "down:"},
      {"macro", "build", "up:0xg1"},
      {"macro", "encode", "--loop", "65536"},
      {"macro", "encode", "--loop", "0x10"},
      {"macro", "encode", "1c0000041"},
      {"macro", "encode", "0x"},
      {"macro", "encode", "c00000zz"},
      {"macro"},
  };
  for (const auto& args : cases) {
    auto result = RunT7Tool(args);
    EXPECT_EQ(2, result.exitCode) << args.back();
    EXPECT_TRUE(result.out.empty()) << args.back();
  }
}

}  // namespace
