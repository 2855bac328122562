/*
 * Spawns the built t7tool with stdout and stderr sent to two temporary files, waits for it to end,
 * then reads the files back and deletes them. Files instead of pipes let the child write at length
 * while the parent just waits.
 */
#include "tests/tools/tool_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

extern char** environ;

namespace t7::test {

std::string T7ToolPath() { return T7_TOOL_PATH; }

namespace {
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

ToolResult RunT7Tool(const std::vector<std::string>& args) {
  char outName[] = "/tmp/t7tool-out-XXXXXX";
  char errName[] = "/tmp/t7tool-err-XXXXXX";
  int outFd = mkstemp(outName);
  int errFd = mkstemp(errName);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  std::string path = T7ToolPath();
  std::vector<char*> argv{path.data()};
  std::vector<std::string> copies(args);
  // argv points into the strings of copies, so copies must not change until the spawn is done.
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  ToolResult result;
  pid_t pid = 0;
  // A failed spawn, or a child ended by a signal, leaves exitCode at -1, which no normal exit
  // gives.
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(outFd);
  close(errFd);
  result.out = Slurp(outName);
  result.err = Slurp(errName);
  unlink(outName);
  unlink(errName);
  return result;
}

}  // namespace t7::test
