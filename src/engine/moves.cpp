// The eight moves (one algorithm over each move's keys) and the item page's button, each kept
// for Undo and in the autosave.
#include <string>

#include "engine/game.h"
#include "engine/game_rules.h"
#include "engine/texts.h"

namespace tw::engine {

void Game::RecordMove(const std::function<void(UndoStep&)>& steps) {
  UndoStep step{KeptScene(), m_inventory.Size(), std::nullopt, std::nullopt, std::nullopt};
  const auto keep = [&] {
    // A move that changed nothing (an item missing, a move to nowhere without points) is no
    // step to undo.
    if (step.scene == KeptScene() && !step.used_up && m_inventory.Size() == step.kept_entries)
      return;
    KeepUndoStep(std::move(step));
    m_played = true;
    KeepPlayThrough();
  };
  try {
    steps(step);
  } catch (...) {
    keep();
    throw;
  }
  keep();
}

void Game::Move(const MoveKeys& move, UndoStep& step) {
  // The name stays where it is while the move shows other nodes.
  const std::string& node = CurrentNode();
  auto add_points = [&] {
    // The score is a 32-bit integer that wraps around.
    std::uint32_t sum =
        static_cast<std::uint32_t>(m_score) +
        static_cast<std::uint32_t>(m_game_model.ReadInteger(node, move.points_key, 0));
    m_score = static_cast<std::int32_t>(sum);
  };

  std::string required = m_game_model.ReadString(node, move.required_key, "");
  if (required.empty()) {
    add_points();
    ShowNode(m_game_model.ReadString(node, move.target_key, ""));
    return;
  }
  if (FindItem(required) == -1) {
    m_stage.ShowBanner(m_game_model.ReadString(node, move.missing_key, texts::kItemMissing));
    return;
  }
  add_points();
  if (m_game_model.ReadBool(node, move.uses_up_key, false)) {
    int index = FindItem(required);
    const auto position = static_cast<std::size_t>(index);
    step.used_up.emplace(position, m_inventory.Entries()[position]);
    step.kept_entries = m_inventory.Size() - 1;
    m_inventory.RemoveAt(position);
    m_stage.RemoveInventoryEntry(index);
  }
  ShowNode(m_game_model.ReadString(node, move.target_key, ""));
}

void Game::Press(ActionButton button) {
  RecordMove([this, button](UndoStep& step) { Move(MoveOf(button), step); });
}

void Game::Choose(int number) {
  if (number >= 1 && number <= kChoiceCount)
    Press(ChoiceButton(number));
}

void Game::Walk(Direction direction) {
  Press(DirectionButton(direction));
}

void Game::TakeItem() {
  RecordMove(
      [this](UndoStep&) { ShowNode(m_game_model.ReadString(CurrentNode(), keys::kJump, "")); });
}

}  // namespace tw::engine
