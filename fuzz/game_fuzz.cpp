// Plays an arbitrary game: the input is a count of moves, the moves (one byte each), a game
// script and, after the mark "\0save\0", a save file. The script is enciphered as the authoring
// tool does and loaded from a file like any game (decipher, parse, skin, first node), after
// which the moves are played through the recording stage: the buttons and menu commands, and
// saving, restoring (the game's own save, or the input's save with the game's digest put in,
// so that it reaches the checks behind that one) and undoing. Every failure must be a
// tw::Error that ends one command; nothing may crash, hang or leave a buffer, and the session
// must stay consistent after every command.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "engine/game.h"
#include "engine/recording_stage.h"
#include "formats/cipher.h"
#include "resources/default_skin.h"

namespace {

using tw::engine::Game;
using tw::engine::testing::RecordingStage;

constexpr std::size_t kMaxMoves = 64;
// What parts the game script from the save file that follows it.
constexpr std::string_view kSaveMark{"\0save\0", 6};
// The save file's line that names the game by its digest.
constexpr std::string_view kDigestLine = "sha256 ";
// The recording stage keeps every call; a long game is cut down to this many lines of them.
constexpr std::size_t kMaxRecordedCalls = 4096;

void Require(bool condition) {
  if (!condition)
    std::abort();
}

// A private folder for the game file and the default skin, made once; in memory where the
// system offers it, since every load writes the default skin anew.
const std::string& Folder() {
  static const std::string folder = [] {
    char in_memory[] = "/dev/shm/tw-game-fuzz-XXXXXX";
    char on_disk[] = "/tmp/tw-game-fuzz-XXXXXX";
    const char* made = mkdtemp(in_memory);
    if (made == nullptr)
      made = mkdtemp(on_disk);
    Require(made != nullptr);
    const std::string path = made;
    const std::string run = path + "/run";
    Require(mkdir(run.c_str(), 0700) == 0);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    return path;
  }();
  return folder;
}

const tw::formats::GameCipher& TheCipher() {
  static const tw::formats::GameCipher cipher = [] {
    tw::formats::GameCipher c;
    c.DeriveKey(tw::formats::kGamePassphrase);
    return c;
  }();
  return cipher;
}

// The save file of the input as the loaded game's own: its digest line names that game.
std::string AsSaveOf(const Game& game, std::string_view save) {
  std::string text(save);
  const std::size_t line = text.find(kDigestLine);
  if (line != std::string::npos && (line == 0 || text[line - 1] == '\n')) {
    const std::size_t value = line + kDigestLine.size();
    const std::size_t end = std::min(text.find('\n', value), text.size());
    text.replace(value, end - value, game.GameSha256());
  }
  return text;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One command of the player, chosen by a move byte; the byte's high bit answers the questions
// that the command may ask.
void Play(Game& game, RecordingStage& stage, std::uint8_t move) {
  stage.answers.assign(2, (move & 0x80) != 0);
  switch ((move & 0x7F) % 17) {
    case 0:
      game.Walk(tw::engine::Direction::Up);
      break;
    case 1:
      game.Walk(tw::engine::Direction::Down);
      break;
    case 2:
      game.Walk(tw::engine::Direction::Left);
      break;
    case 3:
      game.Walk(tw::engine::Direction::Right);
      break;
    case 4:
      game.Choose(1);
      break;
    case 5:
      game.Choose(2);
      break;
    case 6:
      game.Choose(3);
      break;
    case 7:
      game.Choose(4);
      break;
    case 8:
      game.TakeItem();
      break;
    case 9:
      game.FinishPlayThrough();
      break;
    case 10:
      game.Replay();
      break;
    case 11:
      game.EndGame();
      break;
    case 12:
      game.ShowReadme();
      break;
    case 13:
      game.SaveGame(Folder() + "/own.save");
      break;
    case 14:
      game.RestoreGame(Folder() + "/own.save");
      break;
    case 15:
      game.RestoreGame(Folder() + "/input.save");
      break;
    default:
      game.Undo();
      break;
  }
}

// What must hold after every command, failed or not.
void CheckSession(const Game& game) {
  for (const auto& entry : game.Inventory())
    Require(entry.image_index >= 0);
  if (!game.Inventory().empty()) {
    const std::string& last = game.Inventory().back().caption;
    Require(game.FindItem(last) == static_cast<int>(game.Inventory().size()) - 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const std::size_t moves = std::min<std::size_t>(data[0], kMaxMoves);
  if (size < 1 + moves)
    return 0;
  const std::span<const std::uint8_t> move_bytes(data + 1, moves);
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1 + moves, size - 1 - moves);
  const std::size_t mark = rest.find(kSaveMark);
  const std::string_view script = rest.substr(0, mark);
  const bool has_save = mark != std::string_view::npos;
  const std::string_view save = has_save ? rest.substr(mark + kSaveMark.size()) : "";

  const std::string& folder = Folder();
  const std::string path = folder + "/game.mud";
  {
    std::vector<std::uint8_t> enciphered;
    TheCipher().EncipherStream(
        {reinterpret_cast<const std::uint8_t*>(script.data()), script.size()}, enciphered);
    WriteFile(path, {reinterpret_cast<const char*>(enciphered.data()), enciphered.size()});
  }
  // No save of an input before is there to be restored.
  std::remove((folder + "/own.save").c_str());
  std::remove((folder + "/input.save").c_str());
  const auto skin = tw::DefaultSkinArchive();
  RecordingStage stage;
  Game game(stage, std::vector<std::uint8_t>(skin.begin(), skin.end()));
  game.SetGamePath(path);
  try {
    game.Load(path);
  } catch (const tw::Error&) {
  }
  if (has_save)
    WriteFile(folder + "/input.save", AsSaveOf(game, save));
  CheckSession(game);
  for (const std::uint8_t move : move_bytes) {
    if (stage.calls.size() > kMaxRecordedCalls)
      stage.Clear();
    try {
      Play(game, stage, move);
    } catch (const tw::Error&) {
    }
    CheckSession(game);
  }
  return 0;
}
