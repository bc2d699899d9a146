// The eight moves (one algorithm: move number and target key) and the item page's button.
#include <string>

#include "engine/game.h"
#include "engine/texts.h"

namespace tw::engine {

void Game::Move(int number, const char* target_key) {
  const std::string node = m_current_node;
  const std::string n = std::to_string(number);
  auto add_points = [&] {
    // The score is a 32-bit integer that wraps around.
    std::uint32_t sum = static_cast<std::uint32_t>(m_score) +
                        static_cast<std::uint32_t>(m_game_model.ReadInteger(node, "p" + n, 0));
    m_score = static_cast<std::int32_t>(sum);
  };

  std::string required = m_game_model.ReadString(node, "W" + n + "P", "");
  if (required.empty()) {
    add_points();
    Dalej(m_game_model.ReadString(node, target_key, ""));
    return;
  }
  if (FindItem(required) == -1) {
    m_stage.ShowBanner(m_game_model.ReadString(node, "UT" + n, texts::kItemMissing));
    return;
  }
  add_points();
  if (m_game_model.ReadBool(node, "W" + n + "U", false)) {
    int index = FindItem(required);
    m_inventory.RemoveAt(static_cast<std::size_t>(index));
    m_stage.RemoveInventoryEntry(index);
  }
  Dalej(m_game_model.ReadString(node, target_key, ""));
}

void Game::GClick() {
  Move(1, "gjmp");
}
void Game::DClick() {
  Move(2, "djmp");
}
void Game::LClick() {
  Move(3, "ljmp");
}
void Game::PClick() {
  Move(4, "rjmp");
}
void Game::b1Click() {
  Move(1, "s1a");
}
void Game::b2Click() {
  Move(2, "s2a");
}
void Game::b3Click() {
  Move(3, "s3a");
}
void Game::b4Click() {
  Move(4, "s4a");
}

void Game::Button1Click() {
  Dalej(m_game_model.ReadString(m_current_node, "Jump", ""));
}

}  // namespace tw::engine
