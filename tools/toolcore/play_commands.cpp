/*
 * Builds the table of terminal play commands once, then uses it both to match an input line to a
 * command and to print help and name lists. Each entry pairs a name and argument form with an
 * availability test against the TerminalStage and a runner that calls the engine Game, so the
 * caller can check availability before running. Moves come from engine::kMoves, and menu commands
 * are bound to Game member functions through MenuCommand, which makes them available only while
 * the main window is shown. Table order matters: matching takes the first entry that fits, and
 * help joins adjacent entries that share a group.
 */
#include "toolcore/play_commands.h"
#include "engine/game_rules.h"
#include "formats/text.h"

namespace tw::tool {
namespace {

using engine::ActionButton;
using engine::Game;

// A "[PATH]" form means the argument may be left out, so the bare name also matches.
bool TakesOptionalArgument(const PlayCommand& command) {
  return command.argument.starts_with('[');
}

// A command of the main window (its menu, its keys): there while the main window is shown.
PlayCommand MainWindowCommand(std::string name, std::string_view argument,
                              std::function<void(PlaySession&, const std::string& argument)> run) {
  // Fields in order: name, argument form, an empty group, the availability test, the runner.
  return PlayCommand{std::move(name), argument, "",
                     [](const TerminalStage& stage) { return stage.MainWindowVisible(); },
                     std::move(run)};
}

// Wraps a Game member function without arguments; "undo", for example, calls session.game.Undo()
// whenever the main window is visible.
PlayCommand MenuCommand(std::string name, void (Game::*handler)()) {
  return MainWindowCommand(
      std::move(name), "",
      [handler](PlaySession& session, const std::string&) { (session.game.*handler)(); });
}

std::vector<PlayCommand> MakePlayCommands() {
  std::vector<PlayCommand> commands;
  // A move with an empty direction is a choice button, named by its number in the "choices" group;
  // the others are named by their direction word in the "directions" group. Both test CanPress for
  // their button.
  for (const engine::MoveKeys& move : engine::kMoves) {
    const bool choice = move.direction.empty();
    const ActionButton button = move.button;
    commands.push_back(PlayCommand{
        choice ? std::to_string(move.number) : std::string(move.direction), "",
        choice ? "choices" : "directions",
        [button](const TerminalStage& stage) { return stage.CanPress(button); },
        [button](PlaySession& session, const std::string&) { session.game.Press(button); }});
  }
  commands.push_back(
      PlayCommand{"ok", "", "item", [](const TerminalStage& stage) { return stage.CanTakeItem(); },
                  [](PlaySession& session, const std::string&) { session.game.TakeItem(); }});
  commands.push_back(PlayCommand{
      "end", "", "", [](const TerminalStage& stage) { return stage.CanFinishPlayThrough(); },
      [](PlaySession& session, const std::string&) { session.game.FinishPlayThrough(); }});
  commands.push_back(MenuCommand("replay", &Game::Replay));
  commands.push_back(MenuCommand("endgame", &Game::EndGame));
  // The welcome window's button and the menu's item run the same open command.
  commands.push_back(
      PlayCommand{"open", "PATH", "", {}, [](PlaySession& session, const std::string& path) {
                    session.stage.SetPendingOpen(path);
                    session.game.OpenGame();
                  }});
  commands.push_back(MenuCommand("info", &Game::ShowGameInfo));
  PlayCommand readme = MenuCommand("readme", &Game::ShowReadme);
  // readme replaces the menu's test so that it also needs the stage's readme flag.
  readme.available = [](const TerminalStage& stage) {
    return stage.MainWindowVisible() && stage.ReadmeEnabled();
  };
  commands.push_back(std::move(readme));
  commands.push_back(MenuCommand("about", &Game::ShowAbout));
  // The main window's keys F5, F9 and Ctrl+Z. A PATH names a save file of one's own instead
  // of the game's slot in the user's data folder.
  commands.push_back(MainWindowCommand(
      "save", "[PATH]",
      [](PlaySession& session, const std::string& path) { session.game.SaveGame(path); }));
  commands.push_back(MainWindowCommand(
      "restore", "[PATH]",
      [](PlaySession& session, const std::string& path) { session.game.RestoreGame(path); }));
  commands.push_back(MenuCommand("undo", &Game::Undo));
  commands.push_back(PlayCommand{"inv",
                                 "",
                                 "",
                                 {},
                                 [](PlaySession& session, const std::string&) {
                                   // inv only prints and uses kNothing, so the actions line is not
                                   // printed again after it.
                                   session.stage.Print(InventoryLine(session.game));
                                 },
                                 AfterCommand::kNothing});
  // quit has no runner; the command loop stops on kQuit before it looks at run.
  commands.push_back(PlayCommand{"quit", "", "", {}, {}, AfterCommand::kQuit});
  return commands;
}

// The name with its argument form, e.g. "save [PATH]".
std::string Shown(const PlayCommand& command) {
  return command.argument.empty() ? command.name
                                  : command.name + " " + std::string(command.argument);
}

// Every command: the eight moves (choices by number, directions by word), the item and end
// buttons, the menu commands, the open command, the inventory listing and quit.
const std::vector<PlayCommand>& PlayCommands() {
  // Built on first call as a function-local static; later calls return the same entries, so
  // pointers from FindPlayCommand stay valid.
  static const std::vector<PlayCommand> commands = MakePlayCommands();
  return commands;
}

}  // namespace

const PlayCommand* FindPlayCommand(const std::string& line, std::string& argument) {
  for (const PlayCommand& command : PlayCommands()) {
    // A bare name matches only commands without an argument or with an optional one; "open" alone
    // matches nothing because open requires PATH.
    if (command.argument.empty() || TakesOptionalArgument(command)) {
      if (line == command.name) {
        argument.clear();
        return &command;
      }
    }
    // With an argument the name must be followed by exactly a space, so "endgame" is not read as
    // "end" plus text; the rest is trimmed, e.g. "save  my.sav" gives "my.sav".
    if (!command.argument.empty() && line.size() > command.name.size() &&
        line.starts_with(command.name) && line[command.name.size()] == ' ') {
      argument = std::string(formats::TrimBlanks(line.substr(command.name.size() + 1)));
      return &command;
    }
  }
  return nullptr;
}

std::string PlayCommandsHelp() {
  const std::vector<PlayCommand>& commands = PlayCommands();
  std::string help = "Commands: ";
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const PlayCommand& command = commands[i];
    // Consecutive commands with the same non-empty group are joined by spaces and the group is
    // named once after the last, e.g. "1 2 3 4 (choices), "; other commands are separated by
    // commas and the final one ends with a period.
    const bool group_goes_on =
        i + 1 < commands.size() && !command.group.empty() && commands[i + 1].group == command.group;
    help += Shown(command);
    if (group_goes_on) {
      help += " ";
      continue;
    }
    if (!command.group.empty()) {
      help += " (" + std::string(command.group) + ")";
    }
    help += i + 1 < commands.size() ? ", " : ".";
  }
  return help;
}

// Space-separated without groups, each with its argument form, e.g. "... open PATH ... save [PATH]
// ...".
std::string PlayCommandNames() {
  std::string names;
  for (const PlayCommand& command : PlayCommands()) {
    names += (names.empty() ? "" : " ") + Shown(command);
  }
  return names;
}

}  // namespace tw::tool
