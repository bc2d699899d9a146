// The inventory: look-up by name and adding an item from its "@Items" definition.
#include "engine/game.h"
#include "engine/game_rules.h"
#include "engine/texts.h"

namespace tw::engine {

int Game::FindItem(const std::string& name) const {
  return m_inventory.FindLast(name);
}

void Game::AddItem(const std::string& name) {
  const ItemDefinition item = ReadItemDefinition(m_game_model, name);
  m_inventory.Append(InventoryEntry{name, m_image_count++, item.description, item.icon});
  m_stage.AddInventoryEntry(name, item.icon.empty() ? "" : FindInGameFolder(item.icon),
                            item.description);
  m_stage.ShowBanner(std::string(texts::kItemAdded) + name);
}

}  // namespace tw::engine
