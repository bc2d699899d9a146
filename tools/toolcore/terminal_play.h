#pragma once

#include <string>

#include "engine/game_script.h"

// A whole play-through in the terminal: the program's start, the commands, the summary.
namespace tw::tool {

struct PlayOptions {
  std::string game_file;
  std::string script;  // empty: commands come from standard input
};

// Plays `options.game_file` as `talewright-tool play` does, with the built-in skin and every
// game read through `read_script`: the program's start, then the commands of the script (or
// of standard input, with questions shown first in a terminal), then the node, score, maximum
// and inventory. Failures of commands are reported on standard error and the play goes on;
// throws only when the script cannot be opened. Returns the exit status.
int PlayInTerminal(const PlayOptions& options, engine::GameScriptReader read_script);

}  // namespace tw::tool
