// Saving, restoring and undoing a play-through, and the save made as the program closes. A
// saved or undone place is shown without reaching it again: its text, picture and buttons
// come back, while its sound, its item and the music are left alone.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <utility>

#include "engine/file_limits.h"
#include "engine/game.h"
#include "engine/limits.h"
#include "engine/save_check.h"
#include "engine/save_file.h"
#include "engine/texts.h"
#include "engine/write_failure.h"
#include "formats/sha256.h"
#include "formats/win1250.h"
#include "platform/files.h"
#include "platform/user_data.h"

namespace tw::engine {
namespace {

// The folder of the save slots in the user's data folder.
constexpr const char* kSaveFolder = "saves";
// Characters of the game's file name kept in a slot's name, so that a person can tell the
// slots apart; the digest that follows tells games of one name apart.
constexpr std::size_t kSlotStemLength = 40;
constexpr std::size_t kSlotDigestLength = 16;
// The autosave, written after every move, reaches the disk at least this often; the writes in
// between stay in the system's cache, which a killed program does not lose.
constexpr std::chrono::seconds kAutosaveSyncInterval{5};

std::string SlotStem(const std::string& game_file) {
  std::string name = game_file.substr(game_file.find_last_of('/') + 1);
  if (name.size() > 4 && formats::Win1250UpperCase(name.substr(name.size() - 4)) == ".MUD")
    name.resize(name.size() - 4);
  std::string stem;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    stem.push_back(plain ? c : '_');
    if (stem.size() == kSlotStemLength)
      break;
  }
  return stem;
}

// Whether two inventories hold the same items in the same order (their icons' numbers aside).
bool SameItems(const std::vector<InventoryEntry>& a, const std::vector<InventoryEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.caption == y.caption && x.icon == y.icon && x.description == y.description;
  });
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Runs `write`; a save that cannot be written ends the command with the player's message,
// which says why.
template <typename Write>
void WriteSayingWhy(Write&& write) {
  try {
    std::forward<Write>(write)();
  } catch (const platform::WriteError& failure) {
    throw tw::Error(WriteFailureMessage(failure));
  }
}

std::size_t EntryBytes(const InventoryEntry& entry) {
  return sizeof(InventoryEntry) + entry.caption.size() + entry.description.size() +
         entry.icon.size();
}

}  // namespace

std::string Game::SaveSlotPath(SaveSlot slot) const {
  if (m_game_file.empty())
    return "";
  const std::string digest = formats::Sha256Hex(Bytes(m_game_file)).substr(0, kSlotDigestLength);
  return platform::UserDataDirectory() + kSaveFolder + "/" + SlotStem(m_game_file) + "-" + digest +
         (slot == SaveSlot::kPlayer ? ".save" : ".autosave");
}

PlaySnapshot Game::Snapshot() const {
  return {m_game_file, m_game_sha256, Scene(), m_maximum, m_inventory.Entries()};
}

void Game::WriteSave(SaveSlot slot, platform::Durability durability) {
  const std::string path = SaveSlotPath(slot);
  platform::WriteUserDataFile(kSaveFolder, path.substr(path.find_last_of('/') + 1),
                              Bytes(SaveFileText(Snapshot())), durability);
}

void Game::SaveGame(const std::string& path) {
  if (m_game_file.empty())
    return;
  if (path.empty()) {
    WriteSayingWhy([&] { WriteSave(SaveSlot::kPlayer); });
  } else {
    WriteSayingWhy([&] {
      platform::WriteFileAtomically(path, Bytes(SaveFileText(Snapshot())),
                                    platform::Durability::Synced);
    });
  }
  m_stage.ShowBanner(std::string(texts::kGameSaved));
}

std::optional<PlaySnapshot> Game::ReadSave(const std::string& path, bool missing_is_none) const {
  const platform::RegularFileRead read = platform::TryReadRegularFile(path, kMaxSaveFileBytes);
  switch (read.problem) {
    case platform::ReadProblem::None:
      break;
    case platform::ReadProblem::CannotOpen:
      if (missing_is_none && read.error == ENOENT)
        return std::nullopt;
      [[fallthrough]];
    case platform::ReadProblem::NotRegularFile:
      throw tw::Error(platform::ReadProblemMessage(path, read, kMaxSaveFileBytes));
    case platform::ReadProblem::TooLarge:
      throw tw::Error(std::string(texts::kSaveDamaged));
  }
  PlaySnapshot saved = ParseSaveFile(read.bytes);
  // The same bytes are the same game wherever the file lies now. Other bytes under the same
  // name are the game changed since; other bytes under another name, another game.
  if (saved.game_sha256 != m_game_sha256) {
    throw tw::Error(std::string(saved.game_path == m_game_file ? texts::kSaveOfChangedGame
                                                               : texts::kSaveOfAnotherGame));
  }
  // Of the same game, the save can only hold what a play-through of it can come to.
  if (!SaveFitsGame(m_game_model, saved))
    throw tw::Error(std::string(texts::kSaveDamaged));
  return saved;
}

void Game::ShowScene(const SceneIds& scene, bool whole) {
  // Another place is shown whole, its text too, even when that text is on the screen already
  // (a fast node's, or the one a fast node left there).
  if (whole || scene.shown != m_shown_node || scene.current != m_current_node) {
    // The text box heads what it shows with the current node, which for a moment is the node
    // whose text it is.
    m_current_node = scene.shown == NodeNames::kNone ? scene.current : scene.shown;
    if (scene.shown == NodeNames::kNone) {
      ShowEmptyPlace();
    } else {
      ShowTextAndMedia(m_names.Name(scene.shown), /*play_sound=*/false);
    }
  }
  m_current_node = scene.current;
  m_shown_node = scene.shown;
  m_score = scene.score;
  if (whole || scene.page != m_page_node) {
    m_page_node = scene.page;
    const std::string& page = m_names.Name(m_page_node);
    const std::optional<std::string> typ = ReadNodeType(m_game_model, page);
    if (typ) {
      SelectPageOf(page, ParseNodeType(*typ));
    } else {
      m_stage.SelectActionPage(ActionPage::Blank);
    }
  }
}

void Game::ShowInventory(std::vector<InventoryEntry> entries) {
  ClearInventory();
  for (InventoryEntry& entry : entries) {
    entry.image_index = m_image_count++;
    m_stage.AddInventoryEntry(entry.caption, entry.icon.empty() ? "" : FindInGameFolder(entry.icon),
                              entry.description);
    m_inventory.Append(std::move(entry));
  }
}

void Game::ApplySnapshot(const PlaySnapshot& saved) {
  m_maximum = saved.maximum;
  m_score_report = m_maximum != 0;
  const SceneState& scene = saved.scene;
  ShowScene({m_names.Intern(scene.current_node), m_names.Intern(scene.shown_node),
             m_names.Intern(scene.page_node), scene.score},
            /*whole=*/true);
  ShowInventory(saved.inventory);
  m_played = true;
}

void Game::RestoreGame(const std::string& path) {
  if (m_game_file.empty())
    return;
  const std::optional<PlaySnapshot> saved =
      path.empty() ? ReadSave(SaveSlotPath(SaveSlot::kPlayer), /*missing_is_none=*/true)
                   : ReadSave(path, /*missing_is_none=*/false);
  if (!saved) {
    m_stage.ShowBanner(std::string(texts::kNoSavedGame));
    return;
  }
  UndoStep step{KeptScene(), m_inventory.Size(), std::nullopt,
                RestoredState{m_inventory.Entries(), m_maximum, m_score_report}, std::nullopt};
  ApplySnapshot(*saved);
  KeepUndoStep(std::move(step));
  m_stage.ShowBanner(std::string(texts::kGameRestored));
  KeepPlayThrough();
}

void Game::KeepUndoStep(UndoStep step) {
  step.bytes = sizeof(UndoStep);
  if (step.used_up)
    step.bytes += EntryBytes(step.used_up->second);
  if (step.restored) {
    for (const InventoryEntry& entry : step.restored->inventory)
      step.bytes += EntryBytes(entry);
  }
  if (const std::optional<LeftGame>& left = step.left_game) {
    step.bytes += left->found_path.size() + left->game_file.size() + left->sha256.size() +
                  left->game_path.size() + left->game_path_absolute.size();
  }
  m_undo_bytes += step.bytes;
  m_undo.push_back(std::move(step));
  while (m_undo.size() > 1 && (m_undo.size() > kMaxUndoSteps || m_undo_bytes > kMaxUndoBytes)) {
    m_undo_bytes -= m_undo.front().bytes;
    m_undo.pop_front();
  }
}

void Game::ForgetMoves() {
  m_undo.clear();
  m_undo_bytes = 0;
  // The scene's names stay; every other name was only kept for the moves.
  ForgetUnusedNames();
}

void Game::Undo() {
  if (m_undo.empty()) {
    m_stage.ShowBanner(std::string(texts::kNothingToUndo));
    return;
  }
  // Back over an open: the game left is opened again first, or nothing changes.
  std::exception_ptr failure;
  const bool reopened = m_undo.back().left_game && ReturnToGame(*m_undo.back().left_game, failure);
  UndoStep step = std::move(m_undo.back());
  m_undo.pop_back();
  m_undo_bytes -= step.bytes;
  if (const std::optional<LeftGame>& left = step.left_game) {
    m_game_path = left->game_path;
    m_game_path_absolute = left->game_path_absolute;
    m_played = left->played;
  }
  ShowScene(step.scene, /*whole=*/reopened);
  if (step.restored) {
    m_maximum = step.restored->maximum;
    m_score_report = step.restored->score_report;
    if (reopened || !SameItems(step.restored->inventory, m_inventory.Entries()))
      ShowInventory(std::move(step.restored->inventory));
  } else if (step.used_up || m_inventory.Size() != step.kept_entries) {
    // The entries the move appended go; the one it used up comes back where it stood.
    std::vector<InventoryEntry> entries = m_inventory.Entries();
    entries.resize(std::min(entries.size(), step.kept_entries));
    if (step.used_up) {
      const std::size_t position = std::min(step.used_up->first, entries.size());
      entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(position),
                     std::move(step.used_up->second));
    }
    ShowInventory(std::move(entries));
  }
  m_stage.ShowBanner(std::string(texts::kMoveUndone));
  KeepPlayThrough();
  if (failure)
    std::rethrow_exception(failure);
}

void Game::KeepPlayThrough() {
  // A play-through where nothing has happened yet would only be offered to start where the
  // game starts anyway.
  if (!m_autosave || m_game_file.empty() || !m_played)
    return;
  // Renamed into place, the file is whole after a killed program; synced only now and then, so
  // that a move never waits for the disk, at the price of the last seconds after a power cut.
  const auto now = std::chrono::steady_clock::now();
  const bool sync = !m_autosave_synced || now - *m_autosave_synced >= kAutosaveSyncInterval;
  try {
    WriteSave(SaveSlot::kAutosave,
              sync ? platform::Durability::Synced : platform::Durability::Buffered);
    if (sync)
      m_autosave_synced = now;
    m_autosave_failing = false;
  } catch (const platform::WriteError& failure) {
    // Told once; the game goes on, and every move tries again.
    if (!m_autosave_failing)
      m_stage.ReportAutosaveFailure(WriteFailureMessage(failure));
    m_autosave_failing = true;
  }
}

void Game::SaveOnExit() {
  if (!m_autosave || m_game_file.empty() || !m_played)
    return;
  try {
    WriteSave(SaveSlot::kAutosave);
  } catch (const platform::WriteError& failure) {
    // Already told while playing: not again on the way out.
    if (!m_autosave_failing)
      throw tw::Error(WriteFailureMessage(failure));
  }
}

void Game::ForgetFinishedPlayThrough() {
  ForgetMoves();
  m_played = false;
  m_play_through_open = false;
  if (m_autosave && !m_game_file.empty())
    platform::RemoveFile(SaveSlotPath(SaveSlot::kAutosave));
}

void Game::OfferAutosave() {
  if (!m_autosave || m_game_file.empty())
    return;
  const std::string slot = SaveSlotPath(SaveSlot::kAutosave);
  std::optional<PlaySnapshot> saved;
  try {
    saved = ReadSave(slot, /*missing_is_none=*/true);
  } catch (...) {
    // An autosave that cannot be used never will be: it goes, and the player learns why.
    platform::RemoveFile(slot);
    throw;
  }
  if (!saved)
    return;
  const std::string title =
      m_game_model.ReadString(keys::kHeader, keys::kTitle, texts::kDefaultTitle);
  const bool go_on = m_stage.AskYesNo(std::string(texts::kResumeQuestion) + title +
                                      std::string(texts::kResumeQuestionEnd));
  // A No starts afresh. A Yes goes on from the slot, which holds this very place until the
  // next move keeps another: a program killed before that still finds it.
  if (!go_on) {
    if (m_autosave)  // a close while the question stood turns autosaves off: the slot stays
      platform::RemoveFile(slot);
    return;
  }
  ApplySnapshot(*saved);
  m_stage.ShowBanner(std::string(texts::kGameRestored));
}

}  // namespace tw::engine
