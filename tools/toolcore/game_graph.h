#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/game_rules.h"
#include "formats/ini_file.h"

namespace tw::tool {

// One way out of a node, as the player offers it: a visible choice or direction button, or
// the item node's way on to its `Jump`. Texts are the game's Windows-1250 bytes.
struct GraphEdge {
  std::size_t from = 0;
  std::optional<std::size_t> to;  // the target node; empty when the target names no node
  std::string target;             // the target as written (may be empty)
  // The move and the keys it reads; nullptr for an item node's way on to its Jump.
  const engine::MoveKeys* move = nullptr;
  std::string choice;       // the label of a choice button, else empty
  std::string required;     // the required item; empty when the move needs no item
  bool uses_up = false;     // whether the move uses that item up
  std::int32_t points = 0;  // as the player adds them
  std::size_t line = 0;     // 0-based line of the target key, else of the button's key
  bool target_key_present = false;
  bool passable = false;  // false when the required item can never be obtained

  // The button that the move takes: "b1".."b4", "BG", "BD", "BL", "BP" or "BItem".
  std::string_view ButtonName() const;
  // The key that names the target: a move's target key or "Jump".
  std::string_view TargetKey() const;
};

// A node: the section that the player reads for that name (the last of it), with a `Typ`.
struct GraphNode {
  std::string name;  // as written in the section header
  std::string type;  // the Typ value as written
  engine::NodeType kind = engine::NodeType::kOther;
  const formats::IniFile::Section* section = nullptr;
  bool fast = false;
  bool reachable = false;        // by some path from Start
  std::vector<std::size_t> out;  // indexes into NodeGraph::edges
};

// The game's nodes and moves exactly as the player walks them: choice and direction nodes
// move through the target keys of their visible buttons (engine::MovesOf), item nodes pass
// on to Jump; other types offer no move of their own. Node names match
// without regard to letter case, item names byte for byte.
struct NodeGraph {
  std::vector<GraphNode> nodes;  // in file order of their sections
  std::vector<GraphEdge> edges;
  std::optional<std::size_t> start;
  // Items that some reachable item node hands out (its NP has an @Items definition).
  std::set<std::string> obtainable_items;
  // Items that any item node hands out, reachable or not.
  std::set<std::string> handed_out_items;

  // The node that the player shows for `name`, or nothing.
  std::optional<std::size_t> Find(std::string_view name) const;

  // Node index by upper-case name (Windows-1250 rules), as the player looks names up.
  std::unordered_map<std::string, std::size_t> index_by_name;
};

// Builds the graph of `model` and marks what Start reaches. A move whose required item no
// reachable item node hands out is not passable; reachability grows until it is stable.
// The graph points into `model`, which must outlive it.
NodeGraph BuildNodeGraph(const formats::IniFile& model);

// The best score that a play-through can reach, as far as loops of moves cannot change it.
struct ScoreSearch {
  // The highest score on any path from Start to an end node, when every move inside a loop is
  // worth 0 points and an end node can be reached; nothing otherwise.
  std::optional<long long> best;
  // A move that adds points and can be made again and again (it lies on a loop), or nullptr.
  const GraphEdge* gaining_loop = nullptr;
};

// Searches the passable moves between the nodes that Start reaches. Moves whose target names no
// node are left out. The result points into `graph`.
ScoreSearch FindBestScore(const NodeGraph& graph);

// The graph in Graphviz DOT (UTF-8): one shape per node type, edges labelled with button,
// choice, required item and points, nodes that Start cannot reach shaded, targets that name
// no node drawn as red placeholders.
std::string RenderDot(const NodeGraph& graph);

}  // namespace tw::tool
