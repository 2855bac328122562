// t7tool: the command-line companion over the portable core. JSON on stdout; a usage error
// exits 2.
#include <CLI/CLI.hpp>

#include <iostream>

#include "base/version.h"
#include "tools/t7tool/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"T7 companion command-line tool"};
  app.set_version_flag("--version", std::string("t7tool ") + t7::kProductVersion);
  app.require_subcommand(0, 1);
  for (const auto& registrar : t7tool::Registrars()) registrar(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  if (app.get_subcommands().empty()) {
    std::cerr << app.help();
    return 2;
  }
  return t7tool::ExitCode();
}
