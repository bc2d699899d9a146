// The eight moves (one algorithm over each move's keys) and the item page's button.
#include <string>

#include "engine/game.h"
#include "engine/game_rules.h"
#include "engine/texts.h"

namespace tw::engine {

void Game::Move(const MoveKeys& move) {
  const std::string node = m_current_node;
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
    Dalej(m_game_model.ReadString(node, move.target_key, ""));
    return;
  }
  if (FindItem(required) == -1) {
    m_stage.ShowBanner(m_game_model.ReadString(node, move.missing_key, texts::kItemMissing));
    return;
  }
  add_points();
  if (m_game_model.ReadBool(node, move.uses_up_key, false)) {
    int index = FindItem(required);
    m_inventory.RemoveAt(static_cast<std::size_t>(index));
    m_stage.RemoveInventoryEntry(index);
  }
  Dalej(m_game_model.ReadString(node, move.target_key, ""));
}

void Game::GClick() {
  Move(MoveOf(ActionButton::BG));
}
void Game::DClick() {
  Move(MoveOf(ActionButton::BD));
}
void Game::LClick() {
  Move(MoveOf(ActionButton::BL));
}
void Game::PClick() {
  Move(MoveOf(ActionButton::BP));
}
void Game::b1Click() {
  Move(MoveOf(ActionButton::b1));
}
void Game::b2Click() {
  Move(MoveOf(ActionButton::b2));
}
void Game::b3Click() {
  Move(MoveOf(ActionButton::b3));
}
void Game::b4Click() {
  Move(MoveOf(ActionButton::b4));
}

void Game::Button1Click() {
  Dalej(m_game_model.ReadString(m_current_node, keys::kJump, ""));
}

}  // namespace tw::engine
