#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game.h"
#include "toolcore/terminal_stage.h"

// The commands of a terminal play-through, in one table that both runs them and lists them.
namespace tw::tool {

// What a play-through works on: the game and its stage. A command's relative path names a
// file where the tool was started, which stays its current directory.
struct PlaySession {
  engine::Game& game;
  TerminalStage& stage;
};

// What follows a command.
enum class AfterCommand {
  kShowActions,  // the actions on offer are shown again ("[not available]" first if it was)
  kNothing,      // a listing that changes nothing
  kQuit,         // the play-through ends
};

struct PlayCommand {
  std::string name;
  // "PATH" when the command takes one, "[PATH]" when it may, else empty.
  std::string_view argument;
  std::string_view group;  // shown once after a run of commands of the same group
  // Whether a click could run it now (a visible button, the main window's menu); empty when
  // it is always there.
  std::function<bool(const TerminalStage&)> available;
  // Runs it; may throw what the engine throws.
  std::function<void(PlaySession&, const std::string& argument)> run;
  AfterCommand after = AfterCommand::kShowActions;
};

// The command that `line` (trimmed) calls, with its argument: a command without an argument
// is its name alone, one with an argument its name, a space and the argument, one that may
// take an argument either. nullptr for any other line.
const PlayCommand* FindPlayCommand(const std::string& line, std::string& argument);

// The commands as one line of help: "Commands: 1 2 3 4 (choices), up down ... quit."
std::string PlayCommandsHelp();
// The command names in one line: "1 2 3 4 up down ... open PATH ... quit".
std::string PlayCommandNames();

}  // namespace tw::tool
