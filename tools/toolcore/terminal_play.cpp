// A play-through in the terminal, shared by `talewright-tool play` and the browser build's
// replay of scripts under node.
#include "toolcore/terminal_play.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "engine/game.h"
#include "platform/end_signals.h"
#include "platform/files.h"
#include "resources/default_skin.h"
#include "toolcore/play_commands.h"
#include "toolcore/terminal_stage.h"

namespace tw::tool {
namespace {

// Runs one command of the player as the window's guard does: a failure ends the command and
// is reported on standard error, as the program's report goes to a box; the play-through goes
// on. Returns true when the command ran to its end.
bool Guarded(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const std::exception& e) {
    PrintErrorReport(tw::FailureMessage(e));
  }
  return false;
}

// Program start: the argument is loaded at once; the main window is shown only when it names
// an existing file as given and that file loaded, else the welcome window.
void StartGame(PlaySession& session, const std::string& game_file) {
  const bool exists = platform::FileExists(game_file);
  session.game.SetGamePath(game_file);
  const bool shown = Guarded([&] { session.game.Load(game_file); }) && exists;
  session.stage.SetMainWindowVisible(shown);
  session.stage.SetWelcomeVisible(!shown);
  if (shown)
    Guarded([&] { session.game.OfferAutosave(); });
  session.stage.Print(session.stage.ActionsLine());
}

// Reads and runs commands until the input ends or the player quits.
void RunCommands(PlaySession& session, CommandSource& commands, bool interactive) {
  TerminalStage& stage = session.stage;
  for (;;) {
    if (interactive) {
      std::fputs("> ", stdout);
      std::fflush(stdout);
    }
    std::string line;
    if (!commands.Next(line))
      break;
    if (!interactive)
      stage.Print("> " + line);
    std::string argument;
    const PlayCommand* command = FindPlayCommand(line, argument);
    if (command == nullptr) {
      stage.Print("[unknown command: " + line + "]");
      continue;
    }
    if (command->after == AfterCommand::kQuit)
      break;
    const bool available = !command->available || command->available(stage);
    if (available)
      Guarded([&] { command->run(session, argument); });
    if (command->after == AfterCommand::kNothing)
      continue;
    if (!available)
      stage.Print("[not available]");
    stage.Print(stage.ActionsLine());
  }
}

void PrintSummary(const PlaySession& session) {
  session.stage.Print("node: " + GameText(session.game.CurrentNode()));
  session.stage.Print("score: " + std::to_string(session.game.Score()));
  session.stage.Print("max: " + std::to_string(session.game.Maximum()));
  session.stage.Print(InventoryLine(session.game));
}

}  // namespace

int PlayInTerminal(const PlayOptions& options, engine::GameScriptReader read_script) {
  std::ifstream script_stream;
  if (!options.script.empty()) {
    script_stream.open(options.script, std::ios::binary);
    if (!script_stream)
      throw tw::Error("Cannot open file \"" + options.script + "\"");
  }
  std::istream& input = options.script.empty() ? std::cin : script_stream;
  const bool interactive = options.script.empty() && ::isatty(STDIN_FILENO);

  CommandSource commands(input);
  TerminalStage stage(stdout, commands);
  const auto skin = DefaultSkinArchive();
  engine::Game game(stage, std::vector<std::uint8_t>(skin.begin(), skin.end()),
                    std::move(read_script));
  stage.SetGame(&game);
  stage.SetInteractive(interactive);
  PlaySession session{game, stage};

  // In a terminal, the play-through is kept after every move and on leaving during a game,
  // for the next time, as the program does; a script always plays from the game's start and
  // leaves no trace.
  game.SetAutosave(interactive);
  if (interactive) {
    // Ctrl+C, a closed terminal or a logout end the play as quit does, also in the middle of
    // a question, whose unanswered No then changes nothing of what is kept.
    platform::CatchEndSignals();
    commands.StopWhen([] { return platform::CaughtEndSignal() != 0; },
                      [&] {
                        if (stage.MainWindowVisible())
                          Guarded([&] { game.SaveOnExit(); });
                        game.SetAutosave(false);
                      });
  }

  if (interactive)
    stage.Print(PlayCommandsHelp());
  StartGame(session, options.game_file);
  RunCommands(session, commands, interactive);
  if (stage.MainWindowVisible())
    Guarded([&] { game.SaveOnExit(); });
  PrintSummary(session);
  // Ended by a signal: the shell learns so, as from a program that the signal ended.
  const int signal_number = platform::CaughtEndSignal();
  return signal_number != 0 ? 128 + signal_number : 0;
}

}  // namespace tw::tool
