// talewright-tool check: reports, one line each, what the player would silently do differently
// from what the author of a game meant. The severities are listed in game_check.h: an error is
// something the player will certainly get wrong, a warning something it does quietly that may
// still be intended. Exit status 0 without errors, 1 with at least one, 2 for wrong usage.
#include <cstdio>
#include <string>
#include <vector>

#include "base/error.h"
#include "command.h"
#include "formats/ini_file.h"
#include "toolcore/game_check.h"
#include "toolcore/tool_files.h"

namespace tw::tool {
namespace {

int RunCheck(const std::vector<std::string>& args) {
  const std::vector<std::string> positional =
      ParseArguments(args, {}, OtherDashed::kRefused).operands;
  if (positional.size() != 1) {
    throw UsageError{positional.empty() ? "missing GAME" : "too many arguments"};
  }
  const std::string& path = positional[0];
  const formats::Lines lines = LoadGameLines(path);
  formats::IniFile model;
  model.SetLines(lines);
  const std::vector<Finding> findings = CheckGame(lines, model, GameDirectory(path));

  std::size_t errors = 0;
  for (const Finding& finding : findings) {
    errors += finding.severity == Severity::kError ? 1 : 0;
    std::printf("%s\n", FormatFinding(path, finding).c_str());
  }
  if (std::fflush(stdout) != 0) {
    throw tw::Error("Cannot write to standard output");
  }
  if (!findings.empty()) {
    std::fprintf(stderr, "%s: %zu error(s), %zu warning(s)\n", path.c_str(), errors,
                 findings.size() - errors);
  }
  return errors == 0 ? 0 : 1;
}

const Registration kRegistration{Command{
    "check",
    "GAME",
    "report as FILE:LINE: error|warning: what the player would do differently from what the "
    "author meant (GAME.mud is deciphered first); errors: the player certainly misbehaves (no "
    "Start, unknown type, a target or item that names nothing, an item loop, a missing picture "
    "or sound); warnings: may be intended (unreachable nodes, repeated keys, text lines, media "
    "letter case, Max); exit 1 when there is an error",
    RunCheck,
}};

}  // namespace
}  // namespace tw::tool
