#include "engine/save_check.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/game_rules.h"
#include "formats/ini_file.h"

namespace tw::engine {
namespace {

bool IsNode(const formats::IniFile& game, const std::string& name) {
  return ReadNodeType(game, name).has_value();
}

bool SceneFitsGame(const formats::IniFile& game, const SceneState& scene) {
  return (scene.current_node.empty() || IsNode(game, scene.current_node)) &&
         (scene.shown_node.empty() || (IsNode(game, scene.shown_node) &&
                                       !game.ReadBool(scene.shown_node, keys::kFast, false))) &&
         (scene.page_node.empty() ||
          (IsNode(game, scene.page_node) &&
           ParseNodeType(*ReadNodeType(game, scene.page_node)) != NodeType::kOther));
}

// The items that the game's item nodes hand out: their "NP", when "@Items" defines it.
std::unordered_set<std::string> HandedOutItems(const formats::IniFile& game) {
  std::unordered_set<std::string> items;
  for (const formats::IniFile::Section& section : game.Sections()) {
    // Read by name, as the player reads a node: of several sections of one name, the last.
    const std::optional<std::string> typ = ReadNodeType(game, section.name);
    if (!typ || ParseNodeType(*typ) != NodeType::kItem)
      continue;
    std::string item = game.ReadString(section.name, keys::kItem, "");
    if (game.ValueExists(keys::kItemsSection, item))
      items.insert(std::move(item));
  }
  return items;
}

// Whether a move can add points: a move reads them from the current node whatever its type
// (the buttons of an earlier node stay under a node of an unknown type), and the choices share
// their keys with the directions.
bool GivesPoints(const formats::IniFile& game) {
  const auto points = MovesOf(NodeType::kChoices);
  return std::any_of(game.Sections().begin(), game.Sections().end(), [&](const auto& section) {
    return ReadNodeType(game, section.name) &&
           std::any_of(points.begin(), points.end(), [&](const MoveKeys& move) {
             return game.ReadInteger(section.name, move.points_key, 0) != 0;
           });
  });
}

}  // namespace

bool SaveFitsGame(const formats::IniFile& game, const PlaySnapshot& saved) {
  if (!SceneFitsGame(game, saved.scene) ||
      saved.maximum != game.ReadInteger(keys::kHeader, keys::kMaximum, 0) ||
      (saved.scene.score != 0 && !GivesPoints(game)))
    return false;
  if (saved.inventory.empty())
    return true;
  const std::unordered_set<std::string> handed_out = HandedOutItems(game);
  return std::all_of(saved.inventory.begin(), saved.inventory.end(), [&](const auto& entry) {
    if (!handed_out.contains(entry.caption))
      return false;
    const ItemDefinition defined = ReadItemDefinition(game, entry.caption);
    return entry.icon == defined.icon && entry.description == defined.description;
  });
}

}  // namespace tw::engine
