// The session: construction, the loader and the session commands of the menu.
#include "engine/game.h"

#include <utility>

#include "engine/file_limits.h"
#include "engine/game_rules.h"
#include "engine/media_step.h"
#include "engine/texts.h"
#include "formats/cipher.h"
#include "formats/zip_reader.h"
#include "platform/files.h"
#include "platform/milestones.h"
#include "platform/path_resolver.h"
#include "platform/temp_dir.h"

namespace tw::engine {
namespace {

// `path` taken against the process's current directory, once: an absolute path as it is.
std::string Absolute(const std::string& path) {
  return path.empty() || path.front() == '/' ? path : platform::CurrentDirectory() + path;
}

}  // namespace

Game::Game(Stage& stage, std::vector<std::uint8_t> default_skin, GameScriptReader read_script)
    : m_stage(stage),
      m_default_skin(std::move(default_skin)),
      m_read_script(std::move(read_script)) {}

void Game::SetGamePath(const std::string& path) {
  m_game_path = path;
  m_game_path_absolute = Absolute(path);
}

std::string Game::FindGameFile(const std::string& given_path) const {
  // As given, else beside the executable; the game path means the file it named when it was
  // given.
  std::string path = given_path == m_game_path ? m_game_path_absolute : given_path;
  if (!platform::FileExists(path)) {
    path = platform::ExecutableDirectory() + given_path;
  }
  return platform::FileExists(path) ? path : "";
}

void Game::Load(const std::string& given_path) {
  LoadGame(given_path, /*keep_moves=*/false);
}

void Game::LoadGame(const std::string& given_path, bool keep_moves) {
  // A file found nowhere ends the load silently, having only emptied the inventory.
  const std::string path = FindGameFile(given_path);
  if (path.empty()) {
    ClearInventory();
    if (!keep_moves)
      ForgetMoves();
    return;
  }
  // Reading and deciphering come before anything changes: a file that cannot be read or
  // deciphered, or that holds no game, fails here and the running game goes on exactly as it
  // was.
  StartGame(path, ReadGameFile(path), keep_moves);
}

void Game::StartGame(const std::string& path, GameFileContents new_game, bool keep_moves) {
  if (!keep_moves)
    ForgetMoves();
  const bool another_game = new_game.sha256 != m_game_sha256;
  OpenGameFile(path, std::move(new_game));
  // The first node, the last thing a load shows.
  ShowStart(another_game);
}

void Game::OpenGameFile(const std::string& path, GameFileContents new_game) {
  // A new play-through starts with an empty inventory.
  ClearInventory();
  m_played = false;
  m_play_through_open = true;
  // Named as one absolute name for one file, and as found, so that it can be read again
  // whatever the process's current directory is by then.
  const std::string game_file = platform::CanonicalPath(path);
  std::string found_path = Absolute(path);

  // What the game names (its skin, music, media and readme) is looked up in its folder.
  m_game_folder = found_path.substr(0, found_path.find_last_of('/') + 1);

  // The skin model as it stands (the earlier game's skin) is applied once more, before the
  // new game's own skin is read.
  m_stage.ApplySkin(m_skin_model);

  // The new game takes the old one's place.
  m_game_model = std::move(new_game.model);
  m_game_file = game_file;
  m_game_sha256 = std::move(new_game.sha256);
  m_game_found_path = std::move(found_path);

  // The game's skin, or the default one written to the temporary directory.
  std::string skin = FindInGameFolder(m_game_model.ReadString(keys::kHeader, keys::kSkin, ""));
  if (platform::FileExists(skin)) {
    LoadSkin(skin);
  } else {
    LoadDefaultSkin();
  }
  platform::Milestone("skin-applied");

  // Score and maximum: a game without a maximum reports no score at its end.
  m_score = 0;
  m_maximum = m_game_model.ReadInteger(keys::kHeader, keys::kMaximum, 0);
  m_score_report = m_maximum != 0;

  // The window's caption: the title and the author's pen name.
  m_stage.SetCaption(
      m_game_model.ReadString(keys::kHeader, keys::kTitle, texts::kDefaultTitle) +
      std::string(texts::kCaptionJoin) +
      m_game_model.ReadString(keys::kHeader, keys::kPenName, texts::kDefaultPenName));

  // Music: beside the game, else beside the executable; when found nowhere the music
  // of an earlier game goes on.
  std::string written_music = m_game_model.ReadString(keys::kHeader, keys::kMusic, "");
  std::string music = FindInGameFolder(written_music);
  if (!platform::FileExists(music)) {
    music = FindInGameFolder(platform::ExecutableDirectory() + written_music);
  }
  if (platform::FileExists(music))
    RunMediaStep(m_stage, music, m_game_folder, [&] { m_stage.PlayMusic(music); });

  // The readme command is offered when the game's folder holds a readme (the game model's file
  // name is always empty).
  m_stage.SetReadmeEnabled(platform::FileExists(FindInGameFolder(std::string(texts::kReadmeName))));
}

void Game::ShowStart(bool another_game) {
  const std::string start(keys::kStartNode);
  const std::optional<std::string> typ = ReadNodeType(m_game_model, start);
  if (!another_game || !typ) {
    ShowNode(start);
    return;
  }
  // The text first, so that it is emptied under Start's name, as a fast node's place is shown.
  if (m_shown_node != NodeNames::kNone && m_game_model.ReadBool(start, keys::kFast, false)) {
    m_current_node = m_names.Intern(start);
    m_shown_node = NodeNames::kNone;
    ShowEmptyPlace();
  }
  // The buttons once Start is shown, also when showing it failed.
  const bool keeps_page = ParseNodeType(*typ) == NodeType::kOther;
  const auto empty_page = [&] {
    if (keeps_page && m_page_node != NodeNames::kNone) {
      m_page_node = NodeNames::kNone;
      m_stage.SelectActionPage(ActionPage::Blank);
    }
  };
  try {
    ShowNode(start);
  } catch (...) {
    empty_page();
    throw;
  }
  empty_page();
}

void Game::ClearInventory() {
  m_inventory.Clear();
  m_image_count = 0;
  m_stage.ClearInventory();
}

Game::GameFileContents Game::ReadGameFile(const std::string& path) {
  GameScript script = m_read_script(path);
  formats::IniFile game;
  game.SetText(script.plain);  // split into lines and parsed, without a copy of every line
  // Every game has its header or its first node. A file enciphered under another key (or no
  // game file at all) that gets past the cipher's own check deciphers to noise, which has
  // neither: it is refused as the cipher refuses a file cut short.
  if (game.FindSection(keys::kHeader) == nullptr && game.FindSection(keys::kStartNode) == nullptr)
    throw formats::CipherError();
  platform::Milestone("game-deciphered");
  return {std::move(game), std::move(script.sha256)};
}

std::string Game::FindInGameFolder(const std::string& name) const {
  return platform::ResolvePath(name, m_game_folder);
}

void Game::LoadSkin(const std::string& path) {
  m_skin_model.Clear();
  if (platform::FileExists(path)) {
    // A skin that cannot be read is named as the game names it.
    platform::RegularFileRead read = platform::TryReadRegularFile(path, kMaxSkinFileBytes);
    if (read.problem != platform::ReadProblem::None) {
      throw tw::Error(platform::ReadProblemMessage(platform::NameInFolder(path, m_game_folder),
                                                   read, kMaxSkinFileBytes));
    }
    ReadSkinArchive(std::move(read.bytes));
  }
  m_stage.ApplySkin(m_skin_model);
}

void Game::LoadDefaultSkin() {
  // The built-in skin is written out as "Zazud.ski" in the user's private temporary folder.
  // That folder may be unusable (planted by someone else, full, read-only); the built-in skin
  // is used all the same, read from the bytes in memory, which are what the file would hold
  // and cannot have been changed on disk since.
  try {
    platform::WriteUserTempFile(std::string(texts::kDefaultSkinName), m_default_skin);
  } catch (const tw::Error&) {
    // Nothing is written; the skin below does not need the file.
  }
  m_skin_model.Clear();
  ReadSkinArchive(m_default_skin);
  m_stage.ApplySkin(m_skin_model);
}

void Game::ReadSkinArchive(std::vector<std::uint8_t> archive_bytes) {
  formats::ZipReader archive;
  archive.Open(std::move(archive_bytes));
  std::vector<std::uint8_t> skin_file;
  archive.ExtractMember(texts::kSkinMember, skin_file);
  archive.Close();
  m_skin_model.SetText(skin_file);
}

void Game::OpenGame() {
  std::string chosen = m_stage.ChooseGameFile();
  if (chosen.empty())
    return;
  // The load, with the finding and reading done before the chosen file becomes the game path:
  // a file that is not there or does not load leaves the running game as it was, its path
  // included, so that the replay command still replays that game.
  const std::string previous_path = m_game_path;
  const std::string previous_absolute = m_game_path_absolute;
  SetGamePath(chosen);
  const std::string chosen_absolute = m_game_path_absolute;
  const auto put_back = [&] {
    m_game_path = previous_path;
    m_game_path_absolute = previous_absolute;
  };
  std::string path;
  GameFileContents new_game;
  try {
    path = FindGameFile(m_game_path);
    if (path.empty())
      throw tw::Error("Cannot open file " + chosen);
    new_game = ReadGameFile(path);
  } catch (...) {
    put_back();
    throw;
  }
  // The play-through left keeps the game path it was loaded by.
  put_back();
  LeavePlayThrough([&] {
    m_game_path = chosen;
    m_game_path_absolute = chosen_absolute;
    StartGame(path, std::move(new_game), /*keep_moves=*/true);
  });
  m_stage.SetMainWindowVisible(true);
  m_stage.SetWelcomeVisible(false);
  OfferAutosave();
}

void Game::Replay() {
  LeavePlayThrough([&] { LoadGame(m_game_path, /*keep_moves=*/true); });
}

void Game::EndGame() {
  // The play-through is over: its moves can no longer be undone, nor can an open return to it.
  // Its autosave stays, to be offered when the game is opened again.
  ForgetMoves();
  m_play_through_open = false;
  try {
    m_stage.StopMusic();
  } catch (const std::exception&) {
    // Stopping music that is not open is no failure for the player.
  }
  m_stage.SetMainWindowVisible(false);
  m_stage.SetWelcomeVisible(true);
}

void Game::ShowReadme() {
  std::string readme = FindInGameFolder(std::string(texts::kReadmeName));
  if (platform::FileExists(readme))
    m_stage.ShowReadme(readme);
}

void Game::ShowGameInfo() {
  m_stage.ShowGameInfo(m_game_model);
}

void Game::ShowAbout() {
  m_stage.ShowAbout();
}

void Game::FinishPlayThrough() {
  if (m_score_report) {
    m_stage.ShowInformation(std::string(texts::kScoreGained) + std::to_string(m_score) +
                            std::string(texts::kScorePoints) + "\r" + std::string(texts::kScoreOf) +
                            std::to_string(m_maximum) + std::string(texts::kScorePossible));
  }
  std::string title = m_game_model.ReadString(keys::kHeader, keys::kTitle, texts::kDefaultTitle);
  const bool again = m_stage.AskYesNo(std::string(texts::kReplayQuestion) + title +
                                      std::string(texts::kReplayQuestionEnd));
  ForgetFinishedPlayThrough();
  if (again) {
    Load(m_game_path);
  } else {
    m_stage.SetWelcomeVisible(true);
    m_stage.SetMainWindowVisible(false);
  }
}

}  // namespace tw::engine
