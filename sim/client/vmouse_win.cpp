// vmouse.exe: the command-line client of the VirtualT7 host, for tests and people.
//   vmouse state | press N | plug | unplug | driver on|off | reset | log [--clear]
//          | refuse PERCENT [SEED]
// Prints JSON on stdout; the commands that change the mouse print nothing. Exit 1 with a
// message when no host runs, 2 for a command it does not know.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/pipe/pipe_protocol.h"

namespace {

using nlohmann::json;

int Usage() {
  std::fputs("usage: vmouse state | press N | plug | unplug | driver on|off | reset | log [--clear]"
             " | refuse PERCENT [SEED]\n",
             stderr);
  return 2;
}

// The request for the command line, or a null json when it is not a command.
json RequestFor(int argc, char** argv) {
  if (argc < 2) return nullptr;
  const std::string command = argv[1];
  if (argc == 2 && (command == "state" || command == "plug" || command == "unplug" ||
                    command == "reset" || command == "log")) {
    return {{"op", command}};
  }
  if (argc == 3 && command == "log" && std::strcmp(argv[2], "--clear") == 0) {
    return {{"op", "clearlog"}};
  }
  if (argc == 3 && command == "driver" &&
      (std::strcmp(argv[2], "on") == 0 || std::strcmp(argv[2], "off") == 0)) {
    return {{"op", "driver"}, {"on", std::strcmp(argv[2], "on") == 0}};
  }
  if ((argc == 3 || argc == 4) && command == "refuse") {
    char* end = nullptr;
    long percent = std::strtol(argv[2], &end, 10);
    if (!*argv[2] || *end || percent < 0 || percent > 100) return nullptr;
    long seed = 1;
    if (argc == 4) {
      seed = std::strtol(argv[3], &end, 10);
      if (!*argv[3] || *end) return nullptr;
    }
    return {{"op", "refuse"}, {"percent", percent}, {"seed", seed}};
  }
  if (argc == 3 && command == "press") {
    char* end = nullptr;
    long n = std::strtol(argv[2], &end, 10);
    if (*argv[2] && *end == 0 && n >= 0 && n <= 6) return {{"op", "press"}, {"control", n}};
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  json request = RequestFor(argc, argv);
  if (request.is_null()) return Usage();
  t7::sim::HostConnection host;
  std::optional<json> answer = host.Request(request);
  if (!answer) {
    std::fputs("vmouse: no VirtualT7 host is running\n", stderr);
    return 1;
  }
  if (answer->contains("error")) {
    std::fprintf(stderr, "vmouse: %s\n", (*answer)["error"].get<std::string>().c_str());
    return 1;
  }
  const std::string op = request["op"];
  if (op == "state" || op == "press") {
    std::printf("%s\n", answer->dump().c_str());
  } else if (op == "log") {
    for (const json& line : (*answer)["lines"]) std::printf("%s\n", line.dump().c_str());
  }
  std::fflush(stdout);
  return 0;
}
