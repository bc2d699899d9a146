// Games read from their enciphered files: the only part of the engine that needs the cipher.
// The browser build has no cipher and leaves this file out; its games arrive deciphered.
#include "engine/file_limits.h"
#include "engine/game.h"
#include "engine/game_script.h"
#include "formats/cipher.h"
#include "formats/sha256.h"
#include "platform/files.h"

namespace tw::engine {

GameScript ReadEncipheredGame(const std::string& path) {
  std::vector<std::uint8_t> enciphered = platform::ReadWholeFile(path, kMaxGameFileBytes);
  GameScript script;
  script.sha256 = formats::Sha256Hex(enciphered);
  formats::GameCipher cipher;
  cipher.DeriveKey(formats::kGamePassphrase);
  cipher.DecipherStream(enciphered, script.plain);
  return script;
}

Game::Game(Stage& stage, std::vector<std::uint8_t> default_skin)
    : Game(stage, std::move(default_skin), ReadEncipheredGame) {}

}  // namespace tw::engine
