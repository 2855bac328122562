/*
 * Runs the built t7tool as a child process and checks its exact version line and its exit code 2
 * for usage errors.
 */
#include <gtest/gtest.h>

#include "base/version.h"
#include "tests/tools/tool_runner.h"

namespace {

using t7::test::RunT7Tool;

TEST(T7Tool, VersionAndUsageErrors) {
  auto version = RunT7Tool({"--version"});
  EXPECT_EQ(0, version.exitCode);
  EXPECT_EQ(std::string("t7tool ") + t7::kProductVersion + "\n", version.out);

  EXPECT_EQ(2, RunT7Tool({}).exitCode);
  EXPECT_EQ(2, RunT7Tool({"no-such-command"}).exitCode);
}

}  // namespace
