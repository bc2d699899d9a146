#pragma once

#include <string>
#include <vector>

namespace tw::engine {

class Game;

// A media file that showing a node hands to the stage, by the stage call that takes it.
struct NodeMediaFile {
  enum class Kind { StillPicture, Animation, Sound };
  Kind kind = Kind::StillPicture;
  std::string path;  // as the stage is handed it (found by Game::FindInGameFolder)

  bool operator==(const NodeMediaFile&) const = default;
};

// The media files that the current node shows and that the player's next move can show: the
// pictures, animations and sounds of the node whose text shows now, then of every node that a
// move offered by the action page leads to (the item page's button and a replay from the end
// page included), followed through the item nodes that pass the player on, as the moves would
// show them with the inventory as it is. A move whose item is missing shows nothing and adds
// nothing. Each file once, in that order; empty with no game loaded. Nodes named longer than
// any game names them, and item chains longer than a few dozen nodes, are not followed. Reads
// the game and resolves paths only: nothing is shown and nothing of the session changes.
std::vector<NodeMediaFile> NextNodesMedia(const Game& game);

}  // namespace tw::engine
