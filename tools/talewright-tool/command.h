#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolcore/arguments.h"

namespace tw::tool {

// A subcommand gets its arguments (without the tool's and the subcommand's names) and returns
// the process exit status. Failures may be thrown as tw::Error; the tool prints them as the
// program's error report would show them and exits 1. Wrong usage throws UsageError (exit 2).
// Every command reads its arguments with ParseArguments, so that "--" ends its options.
using CommandFunction = std::function<int(const std::vector<std::string>& args)>;

struct Command {
  std::string name;
  std::string usage;    // one line, after "talewright-tool NAME "
  std::string summary;  // one line for --help
  CommandFunction run;
};

// Each subcommand file registers itself with a static Registration object.
class Registration {
 public:
  explicit Registration(Command command);
};

const std::vector<Command>& Commands();

}  // namespace tw::tool
