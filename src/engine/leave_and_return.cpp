// Replay and open leave a play-through behind: it is kept as an undo step, so that Undo goes
// back into it, reopening its game when another game has been opened since.
#include <cerrno>
#include <utility>

#include "engine/file_limits.h"
#include "engine/game.h"
#include "engine/texts.h"
#include "engine/write_failure.h"
#include "formats/sha256.h"
#include "platform/files.h"

namespace tw::engine {

void Game::LeavePlayThrough(const std::function<void()>& load) {
  if (!m_play_through_open) {
    load();
    return;
  }
  UndoStep step{KeptScene(), m_inventory.Size(), std::nullopt,
                RestoredState{m_inventory.Entries(), m_maximum, m_score_report},
                LeftGame{m_game_found_path, m_game_file, m_game_sha256, m_game_path,
                         m_game_path_absolute, m_played}};
  const auto keep = [&] {
    // A load that failed before it changed anything (or a replay of a game where nothing has
    // happened) leaves nothing to go back to.
    const LeftGame& left = *step.left_game;
    const RestoredState& restored = *step.restored;
    const bool changed = left.game_file != m_game_file || left.sha256 != m_game_sha256 ||
                         step.scene != KeptScene() || restored.maximum != m_maximum ||
                         restored.inventory != Inventory();
    if (changed)
      KeepUndoStep(std::move(step));
    // The names of a game left long ago go with the last step that named them.
    ForgetUnusedNames();
    KeepPlayThrough();
  };
  try {
    load();
  } catch (...) {
    keep();
    throw;
  }
  keep();
}

bool Game::ReturnToGame(const LeftGame& left, std::exception_ptr& failure) {
  if (left.game_file == m_game_file && left.sha256 == m_game_sha256)
    return false;
  const std::string shown_path = PathInMessage(left.found_path);
  const auto refuse = [&](std::string_view why) {
    throw tw::Error(std::string(texts::kCannotReturn) + std::string(why) + shown_path +
                    std::string(texts::kLeftGameEnd));
  };
  const platform::RegularFileRead read =
      platform::TryReadRegularFile(left.found_path, kMaxGameFileBytes);
  if (read.problem == platform::ReadProblem::CannotOpen && read.error == ENOENT)
    refuse(texts::kLeftGameGone);
  if (read.problem != platform::ReadProblem::None)
    refuse(texts::kLeftGameUnreadable);
  // Other bytes would be another game, where the play-through left may not fit.
  if (formats::Sha256Hex(read.bytes) != left.sha256)
    refuse(texts::kLeftGameChanged);
  GameFileContents contents = ReadGameFile(left.found_path);
  // Read again to be deciphered: the file may have been replaced in between.
  if (contents.sha256 != left.sha256)
    refuse(texts::kLeftGameChanged);
  try {
    OpenGameFile(left.found_path, std::move(contents));
  } catch (...) {
    // Failed before the game was in place: nothing to go back into yet.
    if (m_game_sha256 != left.sha256)
      throw;
    failure = std::current_exception();
  }
  return true;
}

void Game::ForgetUnusedNames() {
  const auto each_id = [this](auto&& visit) {
    visit(m_current_node);
    visit(m_shown_node);
    visit(m_page_node);
    for (UndoStep& step : m_undo) {
      visit(step.scene.current);
      visit(step.scene.shown);
      visit(step.scene.page);
    }
  };
  std::vector<std::optional<std::string>> used(m_names.Size());
  each_id([&](NodeNames::Id id) {
    if (!used[id])
      used[id] = m_names.Name(id);
  });
  m_names.Clear();
  std::vector<NodeNames::Id> renamed(used.size(), NodeNames::kNone);
  for (std::size_t id = 0; id < used.size(); ++id) {
    if (used[id])
      renamed[id] = m_names.Intern(*used[id]);
  }
  each_id([&](NodeNames::Id& id) { id = renamed[id]; });
}

}  // namespace tw::engine
