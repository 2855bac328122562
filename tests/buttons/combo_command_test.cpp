// t7tool combo end to end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/tools/tool_runner.h"

namespace {

using t7::test::RunT7Tool;
using Json = nlohmann::json;

// Running the whole tool checks argument parsing, label and word together. The word is its four
// bytes in order as hex, so 5 and 0x2E give 00, 05, 4c, 00.
TEST(ComboCommand, TextKeyAndWord) {
  struct Case {
    std::string modifiers, vk, text, key, word;
  };
  // Decimal and 0x forms are both accepted: 10 is Shift (2) plus Win (8), and 83 is 0x53, S. Key
  // 0x6C has a label but an all-zero word, so a label does not imply a usable word.
  const Case cases[] = {
      {"5", "0x2E", "Ctrl + Alt + Delete", "Delete", "00054c00"},
      {"10", "83", "Shift + Win + S", "S", "000a1600"},
      {"1", "0", "Ctrl", "", "0000e000"},
      {"0x0F", "0x70", "Ctrl + Alt + Shift + Win + F1", "F1", "000f3a00"},
      {"0", "0", "", "", "00000000"},
      {"0", "13", "Enter", "Enter", "00002800"},
      {"1", "0x43", "Ctrl + C", "C", "00010600"},
      {"0", "0xBC", ",", ",", "00003600"},
      {"0", "0x6C", "\\", "\\", "00000000"},
      {"0", "255", "", "", "00000000"},
  };
  for (const Case& c : cases) {
    auto r = RunT7Tool({"combo", c.modifiers, c.vk});
    ASSERT_EQ(0, r.exitCode) << c.modifiers << " " << c.vk << " " << r.err;
    EXPECT_EQ(Json({{"text", c.text}, {"key", c.key}, {"word", c.word}}), Json::parse(r.out))
        << c.modifiers << " " << c.vk;
  }
}

// Modifiers stop at 15, four bits, and the key at 255, one byte. A number must fill its whole
// argument, and exactly two are taken.
TEST(ComboCommand, AnythingButANumberInRangeIsAUsageError) {
  const std::vector<std::vector<std::string>> cases = {
      {"combo"}, {"combo", "1"}, {"combo", "16", "0"}, {"combo", "0", "256"}, {"combo", "0", "0x100"},
      {"combo", "-1", "0"}, {"combo", "a", "0"}, {"combo", "0x", "0"}, {"combo", "0", "1e1"},
      {"combo", "0", " 1"}, {"combo", "0", "12abc"}, {"combo", "0", "99999999999999999999"},
      {"combo", "0", "0", "0"},
  };
  for (const auto& args : cases) {
    auto r = RunT7Tool(args);
    EXPECT_EQ(2, r.exitCode) << (args.size() > 1 ? args[1] : "") << " " << (args.size() > 2 ? args[2] : "");
    EXPECT_EQ("", r.out);
  }
}

}  // namespace
