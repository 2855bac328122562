// Every input the fuzzers kept is replayed through the same exercise, so a fault they once
// reached stays covered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/exercises.h"

namespace {

using t7::fuzz::FuzzTarget;

class FuzzCorpus : public testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzCorpus, EveryKeptInputHoldsTheInvariants) {
  const FuzzTarget& target = GetParam();
  // The macro has to be a string literal, since the compiler joins it to "/fuzz" before the
  // target's own folder is appended.
  const std::filesystem::path folder = std::filesystem::path(T7_SOURCE_DIR "/fuzz") / target.corpus;
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // Binary mode keeps line ends and 0x1A bytes as they were stored. An empty file is replayed
    // too, with size 0.
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(target.exercise(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        << entry.path();
    ++count;
  }
  // Without this floor a folder that lost its inputs would pass with nothing replayed.
  EXPECT_GE(count, 5u) << folder;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, testing::ValuesIn(t7::fuzz::kFuzzTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
