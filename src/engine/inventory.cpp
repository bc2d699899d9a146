// The inventory: look-up by name and adding an item from its "@Items" definition.
#include "engine/game.h"
#include "engine/game_rules.h"
#include "engine/texts.h"
#include "formats/string_list.h"
#include "platform/path_resolver.h"

namespace tw::engine {

int Game::FindItem(const std::string& name) const {
  return m_inventory.FindLast(name);
}

void Game::AddItem(const std::string& name) {
  std::string value =
      m_game_model.ReadString(keys::kItemsSection, name, texts::kEmptyItemDefinition);
  formats::TStringList fields;
  fields.Delimiter = '%';
  fields.SetDelimitedText(value);
  std::string icon = fields.Count() > 0 ? fields[0] : "";
  std::string description = fields.Count() > 1 ? fields[1] : "";

  m_inventory.Append(InventoryEntry{name, m_image_count++, description, icon});
  m_stage.AddInventoryEntry(name, icon.empty() ? "" : platform::ResolvePath(icon), description);
  m_stage.ShowBanner(std::string(texts::kItemAdded) + name);
}

}  // namespace tw::engine
