// Runs the built t7tool with arguments and captures its exit code and output.
#pragma once

#include <string>
#include <vector>

namespace t7::test {

struct ToolResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Arguments are passed without a shell.
ToolResult RunT7Tool(const std::vector<std::string>& args);
std::string T7ToolPath();

}  // namespace t7::test
