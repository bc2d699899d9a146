#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/inventory_list.h"

namespace tw::engine {

// Where a play-through stands on the screen: what a move changes besides the inventory. Three
// nodes, because a fast node leaves the text and picture of the node before it on the screen,
// and a node of an unknown type leaves the buttons of the node before it.
struct SceneState {
  std::string current_node;  // the node whose keys the moves read
  std::string shown_node;    // whose text and picture are shown; never a fast node; empty: none
  std::string page_node;     // whose action page and buttons are shown; empty: the blank page
  std::int32_t score = 0;

  bool operator==(const SceneState&) const = default;
};

// A play-through as a save keeps it: the game it belongs to, the scene, the maximum and the
// inventory (captions, icon files as the game names them, descriptions; image indexes are not
// kept, the restored list numbers its icons afresh). Texts are Windows-1250 bytes.
struct PlaySnapshot {
  std::string game_path;    // the game file's absolute name
  std::string game_sha256;  // the identity of the game file's contents (64 hex digits)
  SceneState scene;
  std::int32_t maximum = 0;
  std::vector<InventoryEntry> inventory;

  bool operator==(const PlaySnapshot&) const = default;
};

}  // namespace tw::engine
