// The engine of the web page: one game session whose stage is the page's JavaScript
// (JsStage), reached through the functions below. Each runs one command of the player as the
// window's guard does: a failure ends the command, goes to the page's reportError, and the
// play-through goes on. Each returns 1 when the command ran to its end, else 0.
//
// The page writes a game's plain script into the module's file system, names it with
// tw_add_game and then opens it as the open dialog would (tw_open asks stage.chooseGameFile,
// then offers to go on from the kept play-through).
#include <emscripten/emscripten.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "engine/game.h"
#include "resources/default_skin.h"
#include "web/deciphered_games.h"
#include "web/js_stage.h"

namespace tw::web {
namespace {

struct Session {
  JsStage stage;
  DecipheredGames games;
  engine::Game game{stage, DefaultSkin(),
                    [this](const std::string& path) { return games.Read(path); }};

  // The play-through is kept after every move, as the desktop keeps it, and offered again when
  // the game is opened; the page keeps the engine's data folder between visits.
  Session() { game.SetAutosave(true); }

  static std::vector<std::uint8_t> DefaultSkin() {
    const auto skin = DefaultSkinArchive();
    return {skin.begin(), skin.end()};
  }
};

Session& TheSession() {
  static Session session;
  return session;
}

int Guarded(const std::function<void(Session&)>& command) {
  Session& session = TheSession();
  try {
    command(session);
    return 1;
  } catch (const std::exception& e) {
    session.stage.ReportError(FailureMessage(e));
  }
  return 0;
}

int Run(void (engine::Game::*handler)()) {
  return Guarded([handler](Session& session) { (session.game.*handler)(); });
}

}  // namespace
}  // namespace tw::web

extern "C" {

// The file at `path` (UTF-8) holds the plain script of the game whose enciphered file has the
// SHA-256 `sha256`.
EMSCRIPTEN_KEEPALIVE int tw_add_game(const char* path, const char* sha256) {
  return tw::web::Guarded([&](tw::web::Session& session) { session.games.Add(path, sha256); });
}

// The open command of the welcome window and the menu.
EMSCRIPTEN_KEEPALIVE int tw_open() {
  return tw::web::Run(&tw::engine::Game::OpenGame);
}

// A move by its button, numbered as engine::ActionButton: the choices 1 to 4 are 0 to 3, then
// up, down, left and right. Any other number is no move.
EMSCRIPTEN_KEEPALIVE int tw_move(int button) {
  if (button < 0 || button >= static_cast<int>(tw::engine::kActionButtonCount))
    return 0;
  return tw::web::Guarded([button](tw::web::Session& session) {
    session.game.Press(static_cast<tw::engine::ActionButton>(button));
  });
}

EMSCRIPTEN_KEEPALIVE int tw_take_item() {
  return tw::web::Run(&tw::engine::Game::TakeItem);
}
EMSCRIPTEN_KEEPALIVE int tw_finish() {
  return tw::web::Run(&tw::engine::Game::FinishPlayThrough);
}
EMSCRIPTEN_KEEPALIVE int tw_replay() {
  return tw::web::Run(&tw::engine::Game::Replay);
}
EMSCRIPTEN_KEEPALIVE int tw_end_game() {
  return tw::web::Run(&tw::engine::Game::EndGame);
}
EMSCRIPTEN_KEEPALIVE int tw_show_readme() {
  return tw::web::Run(&tw::engine::Game::ShowReadme);
}
EMSCRIPTEN_KEEPALIVE int tw_show_game_info() {
  return tw::web::Run(&tw::engine::Game::ShowGameInfo);
}
EMSCRIPTEN_KEEPALIVE int tw_show_about() {
  return tw::web::Run(&tw::engine::Game::ShowAbout);
}

// Save, restore and undo, on the game's own save slot.
EMSCRIPTEN_KEEPALIVE int tw_save() {
  return tw::web::Guarded([](tw::web::Session& session) { session.game.SaveGame(); });
}
EMSCRIPTEN_KEEPALIVE int tw_restore() {
  return tw::web::Guarded([](tw::web::Session& session) { session.game.RestoreGame(); });
}
EMSCRIPTEN_KEEPALIVE int tw_undo() {
  return tw::web::Run(&tw::engine::Game::Undo);
}

}  // extern "C"
