// Plays an arbitrary game: the input is a count of moves, the moves (one byte each) and then a
// game script, which is enciphered as the authoring tool does and loaded from a file like any
// game (decipher, parse, skin, first node), after which the moves are played through the
// recording stage. Every failure must be a tw::Error that ends one command; nothing may
// crash, hang or leave a buffer, and the session must stay consistent after every command.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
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
#include "platform/files.h"
#include "resources/default_skin.h"

namespace {

using tw::engine::Game;
using tw::engine::testing::RecordingStage;

constexpr std::size_t kMaxMoves = 64;
// The recording stage keeps every call; a long game is cut down to this many lines of them.
constexpr std::size_t kMaxRecordedCalls = 4096;

void Require(bool condition) {
  if (!condition)
    std::abort();
}

// The directory the fuzzer started in: every load moves the current directory, and the
// fuzzer's own relative paths must keep working.
const std::string& StartDirectory() {
  static const std::string directory = tw::platform::CurrentDirectory();
  return directory;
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

const tw::formats::TLb3DES& GameCipher() {
  static const tw::formats::TLb3DES cipher = [] {
    tw::formats::TLb3DES c;
    c.DeriveKey(tw::formats::kGamePassphrase);
    return c;
  }();
  return cipher;
}

// One command of the player, chosen by a move byte; the byte's high bit answers the questions
// that the command may ask.
void Play(Game& game, RecordingStage& stage, std::uint8_t move) {
  stage.answers.assign(2, (move & 0x80) != 0);
  switch ((move & 0x7F) % 13) {
    case 0:
      game.GClick();
      break;
    case 1:
      game.DClick();
      break;
    case 2:
      game.LClick();
      break;
    case 3:
      game.PClick();
      break;
    case 4:
      game.b1Click();
      break;
    case 5:
      game.b2Click();
      break;
    case 6:
      game.b3Click();
      break;
    case 7:
      game.b4Click();
      break;
    case 8:
      game.Button1Click();
      break;
    case 9:
      game.Button2Click();
      break;
    case 10:
      game.Zagrajponownie1Click();
      break;
    case 11:
      game.Koniecgry1Click();
      break;
    default:
      game.ReadmeClick();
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
  const std::span<const std::uint8_t> script(data + 1 + moves, size - 1 - moves);

  StartDirectory();
  const std::string& folder = Folder();
  const std::string path = folder + "/game.mud";
  {
    std::vector<std::uint8_t> enciphered;
    GameCipher().EncipherStream(script, enciphered);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(enciphered.data()),
               static_cast<std::streamsize>(enciphered.size()));
  }
  const auto skin = tw::DefaultSkinArchive();
  RecordingStage stage;
  Game game(stage, std::vector<std::uint8_t>(skin.begin(), skin.end()));
  game.SetGamePath(path);
  try {
    game.Load(path);
  } catch (const tw::Error&) {
  }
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
  tw::platform::ChangeDirectory(StartDirectory());
  return 0;
}
