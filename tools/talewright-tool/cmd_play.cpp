// talewright-tool play: a game played in the terminal through the terminal stage.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "command.h"
#include "engine/game.h"
#include "formats/error.h"
#include "platform/files.h"
#include "resources/default_skin.h"
#include "terminal_stage.h"

namespace tw::tool {
namespace {

using engine::ActionButton;

// Runs one command of the player as the window's guard does: a failure ends the command and
// is reported; the play-through goes on.
void Guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    // The error report goes to standard error, as the program's report goes to a box; the
    // stage flushes each line, so both streams stay in order on a shared terminal.
    std::fprintf(stderr, "[error] %s\n",
                 DisplayText(tw::ErrorReportText(tw::FailureMessage(e))).c_str());
    std::fflush(stderr);
  }
}

std::string InventoryLine(const engine::Game& game) {
  std::string line = "inventory: ";
  bool first = true;
  for (const engine::InventoryEntry& entry : game.Inventory()) {
    if (!first)
      line += "|";
    line += GameText(entry.caption);
    first = false;
  }
  return line;
}

std::string Trimmed(const std::string& text) {
  std::size_t begin = text.find_first_not_of(' ');
  return begin == std::string::npos ? "" : text.substr(begin);
}

int RunPlay(const std::vector<std::string>& args) {
  std::string game_file;
  std::string script;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--script") {
      if (i + 1 >= args.size())
        throw UsageError{"--script needs a file"};
      script = args[++i];
    } else if (game_file.empty()) {
      game_file = args[i];
    } else {
      throw UsageError{"unexpected argument '" + args[i] + "'"};
    }
  }
  if (game_file.empty())
    throw UsageError{"no game given"};

  std::ifstream script_stream;
  if (!script.empty()) {
    // The script is named relative to where the tool was started; the game's load changes
    // the current directory, so it is opened first.
    script_stream.open(script, std::ios::binary);
    if (!script_stream)
      throw tw::Error("Cannot open file \"" + script + "\"");
  }
  std::istream& input = script.empty() ? std::cin : script_stream;
  bool interactive = script.empty() && ::isatty(STDIN_FILENO);

  const std::string start_directory = platform::CurrentDirectory();
  CommandSource commands(input);
  TerminalStage stage(stdout, commands);
  auto skin = DefaultSkinArchive();
  engine::Game game(stage, std::vector<std::uint8_t>(skin.begin(), skin.end()));
  stage.SetGame(&game);
  stage.SetInteractive(interactive);

  if (interactive) {
    stage.Print(
        "Commands: 1-4 (choices), up down left right, ok (item), end, replay, endgame, "
        "open PATH, info, readme, about, inv, quit.");
  }
  // Program start: the argument is loaded at once; the main window is shown only when it
  // names an existing file as given, else the welcome window.
  bool shown = platform::FileExists(game_file);
  game.SetGamePath(game_file);
  Guarded([&] { game.Load(game_file); });
  stage.SetMainWindowVisible(shown);
  stage.SetWelcomeVisible(!shown);
  stage.Print(stage.ActionsLine());

  struct Click {
    ActionButton button;
    void (engine::Game::*handler)();
  };
  const std::map<std::string, Click> clicks = {
      {"1", {ActionButton::b1, &engine::Game::b1Click}},
      {"2", {ActionButton::b2, &engine::Game::b2Click}},
      {"3", {ActionButton::b3, &engine::Game::b3Click}},
      {"4", {ActionButton::b4, &engine::Game::b4Click}},
      {"up", {ActionButton::BG, &engine::Game::GClick}},
      {"down", {ActionButton::BD, &engine::Game::DClick}},
      {"left", {ActionButton::BL, &engine::Game::LClick}},
      {"right", {ActionButton::BP, &engine::Game::PClick}},
  };

  for (;;) {
    if (interactive) {
      std::fputs("> ", stdout);
      std::fflush(stdout);
    }
    std::string command;
    if (!commands.Next(command))
      break;
    if (!interactive)
      stage.Print("> " + command);
    if (command == "quit")
      break;

    bool menu = stage.MainWindowVisible();  // the menu belongs to the main window
    bool acted = true;
    if (auto click = clicks.find(command); click != clicks.end()) {
      acted = stage.CanClick(click->second.button);
      if (acted)
        Guarded([&] { (game.*(click->second.handler))(); });
    } else if (command == "ok") {
      acted = stage.CanClickItem();
      if (acted)
        Guarded([&] { game.Button1Click(); });
    } else if (command == "end") {
      acted = stage.CanClickEnd();
      if (acted)
        Guarded([&] { game.Button2Click(); });
    } else if (command == "replay") {
      acted = menu;
      if (acted)
        Guarded([&] { game.Zagrajponownie1Click(); });
    } else if (command == "endgame") {
      acted = menu;
      if (acted)
        Guarded([&] { game.Koniecgry1Click(); });
    } else if (command == "info") {
      acted = menu;
      if (acted)
        Guarded([&] { game.AutorClick(); });
    } else if (command == "readme") {
      acted = menu && stage.ReadmeEnabled();
      if (acted)
        Guarded([&] { game.ReadmeClick(); });
    } else if (command == "about") {
      acted = menu;
      if (acted)
        Guarded([&] { game.Oprogramie1Click(); });
    } else if (command.rfind("open ", 0) == 0) {
      // The welcome window's button and the menu's item run the same open command.
      stage.SetPendingOpen(Trimmed(command.substr(5)), start_directory);
      Guarded([&] { game.BitBtn1Click(); });
    } else if (command == "inv") {
      stage.Print(InventoryLine(game));
      continue;
    } else {
      stage.Print("[unknown command: " + command + "]");
      continue;
    }
    if (!acted)
      stage.Print("[not available]");
    stage.Print(stage.ActionsLine());
  }

  stage.Print("node: " + GameText(game.CurrentNode()));
  stage.Print("score: " + std::to_string(game.Score()));
  stage.Print("max: " + std::to_string(game.Maximum()));
  stage.Print(InventoryLine(game));
  return 0;
}

const Registration kRegistration{
    Command{"play", "GAME [--script FILE]",
            "play a game in the terminal; commands: 1-4 up down left right ok end replay endgame "
            "open PATH info readme about inv quit",
            RunPlay}};

}  // namespace
}  // namespace tw::tool
