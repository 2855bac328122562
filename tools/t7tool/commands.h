// Each command family registers its subcommands with CLI11 from its own file, so that
// families stay independent. A command's callback stores the process exit code.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <vector>

namespace t7tool {

using Registrar = std::function<void(CLI::App&)>;

std::vector<Registrar>& Registrars();
// Registers at static-initialisation time: `static const bool r = Register(...)`.
bool Register(Registrar registrar);

void SetExitCode(int code);
int ExitCode();

}  // namespace t7tool
