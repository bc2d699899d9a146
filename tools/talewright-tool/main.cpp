/*
 * Dispatches the command line to one registered subcommand. Registration objects fill a shared
 * registry before main runs, and main looks up the first argument by name. The top-level --help
 * and --version are answered here, as is a subcommand's own --help. A UsageError ends with exit 2
 * and the subcommand's usage line, and any other std::exception ends with exit 1 and the error
 * report text.
 */
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "base/error.h"
#include "command.h"
#include "platform/files.h"
#include "resources/program_info.h"

namespace tw::tool {
namespace {

// A function-local static is built on first use, so Registration objects in other files can fill
// it during static initialization without depending on initialization order.
std::vector<Command>& Registry() {
  static std::vector<Command> registry;
  return registry;
}

void PrintUsage(FILE* out) {
  std::fprintf(out,
               "usage: talewright-tool COMMAND [ARGS]\n"
               "       talewright-tool --help | --version\n\ncommands:\n");
  // Sorts a copy, so the help lists commands by name while the registry keeps its registration
  // order.
  std::vector<Command> sorted = Commands();
  std::sort(sorted.begin(), sorted.end(),
            [](const Command& a, const Command& b) { return a.name < b.name; });
  for (const Command& command : sorted) {
    std::fprintf(out, "  %s %s\n      %s\n", command.name.c_str(), command.usage.c_str(),
                 command.summary.c_str());
  }
}

}  // namespace

Registration::Registration(Command command) {
  Registry().push_back(std::move(command));
}

const std::vector<Command>& Commands() {
  return Registry();
}

}  // namespace tw::tool

int main(int argc, char** argv) {
  using namespace tw::tool;
  // Before anything is written: a file-size limit fails a write (reported, its old file kept),
  // never ends the tool midway through a load.
  tw::platform::SurviveFileSizeLimit();
  // Drops argv[0], so args[0] is the subcommand name.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintUsage(stderr);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintUsage(stdout);
    return 0;
  }
  if (args[0] == "--version") {
    std::printf("talewright-tool %s\n", tw::kVersion);
    return 0;
  }
  const auto& commands = Commands();
  auto found = std::find_if(commands.begin(), commands.end(),
                            [&](const Command& c) { return c.name == args[0]; });
  if (found == commands.end()) {
    std::fprintf(stderr, "talewright-tool: unknown command '%s'\n", args[0].c_str());
    PrintUsage(stderr);
    return 2;
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  // Only the first argument counts here: "NAME --help" prints usage, while "NAME -- --help"
  // reaches the command.
  if (!rest.empty() && (rest[0] == "--help" || rest[0] == "-h")) {
    std::printf("usage: talewright-tool %s %s\n  %s\n", found->name.c_str(), found->usage.c_str(),
                found->summary.c_str());
    return 0;
  }
  try {
    return found->run(rest);
  } catch (const UsageError& e) {
    // An empty message prints just the usage line.
    if (!e.message.empty()) {
      std::fprintf(stderr, "talewright-tool %s: %s\n", found->name.c_str(), e.message.c_str());
    }
    std::fprintf(stderr, "usage: talewright-tool %s %s\n", found->name.c_str(),
                 found->usage.c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", tw::ErrorReportText(tw::FailureMessage(e)).c_str());
    return 1;
  }
}
