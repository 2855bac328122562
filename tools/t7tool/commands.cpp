/*
 * Holds the registrars queued during static initialisation until main runs them, and the exit code
 * main returns.
 */
#include "tools/t7tool/commands.h"

namespace t7tool {

namespace {
int exitCode = 0;
}

std::vector<Registrar>& Registrars() {
  // Built on first use, so Register works from a static initialiser in another file whatever order
  // the files are initialised in.
  static std::vector<Registrar> all;
  return all;
}

bool Register(Registrar registrar) {
  Registrars().push_back(std::move(registrar));
  return true;
}

void SetExitCode(int code) { exitCode = code; }
int ExitCode() { return exitCode; }

}  // namespace t7tool
