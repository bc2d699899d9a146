// The checks of the moves: targets that name nothing, items, loops of item nodes, what Start
// reaches, and Max against the best score.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_rules.h"
#include "toolcore/check_context.h"

namespace tw::tool {
namespace {

namespace keys = engine::keys;
using engine::NodeType;
using Entry = formats::IniFile::Entry;
using Section = formats::IniFile::Section;

}  // namespace

// Reports each edge whose target found no node, in one of three cases: the target key (or Jump) is
// absent, it is present but empty, or it holds a name that matches no node. Edges that resolved to
// a node are skipped.
void CheckTargets(CheckContext& c) {
  for (const GraphEdge& edge : c.graph.edges) {
    if (edge.to) {
      continue;
    }
    const GraphNode& node = c.graph.nodes[edge.from];
    const std::string key(edge.TargetKey());
    const std::string button(edge.ButtonName());
    // The item node's way on to its Jump is built without a move, so move is null exactly for item
    // edges; ButtonName and TargetKey then fall back to BItem and Jump.
    const bool item = edge.move == nullptr;
    if (!edge.target_key_present) {
      c.Error(edge.line,
              item ? "item " + NodeName(node) + " has no Jump: the player cannot go on from it"
                   : NodeName(node) + ": button " + button + " is visible (" +
                         std::string(edge.move->visible_key) + ") but has no target (" + key +
                         "): clicking it only adds its points");
    } else if (edge.target.empty()) {
      c.Error(edge.line, NodeName(node) + ": " + key + " is empty: " +
                             (item ? std::string("the player cannot go on from it")
                                   : "button " + button + " only adds its points"));
    } else {
      // A section without Typ gets no node, so FindSection can still succeed where graph lookup
      // failed; the message then says why the name does not count.
      const Section* section = c.model.FindSection(edge.target);
      c.Error(edge.line, NodeName(node) + ": " + key + " names no node: " + Quoted(edge.target) +
                             (section ? " (its section has no Typ)" : ""));
    }
  }
}

// Two passes: first each item node's NP against [@Items], then each move whose required item is
// set against the items the item nodes hand out.
void CheckItems(CheckContext& c) {
  for (const GraphNode& node : c.graph.nodes) {
    if (node.kind != NodeType::kItem) {
      continue;
    }
    const Entry* np = c.model.FindEntry(node.name, keys::kItem);
    if (np == nullptr || np->value.empty()) {
      // With no NP entry at all, the finding goes on the section's header line.
      c.Error(np ? np->line : node.section->line,
              "item " + NodeName(node) + " names no item (NP): the player adds nothing");
    } else if (!c.model.ValueExists(keys::kItemsSection, np->value)) {
      c.Error(np->line, "item " + NodeName(node) + ": NP " + Quoted(np->value) +
                            " has no entry in [@Items]: the player adds nothing and passes on");
    }
  }
  for (const GraphEdge& edge : c.graph.edges) {
    // Only move edges read a required key, since item edges never set required, so edge.move is
    // non-null from here on.
    if (edge.required.empty()) {
      continue;
    }
    const GraphNode& node = c.graph.nodes[edge.from];
    const std::string key(edge.move->required_key);
    const std::size_t line = c.model.FindEntry(node.name, key)->line;
    // handed_out_items matches exactly. On a miss, a name equal except for letter case gets its
    // own message, because the player would never match it.
    if (c.graph.handed_out_items.count(edge.required) == 0) {
      const auto same_letters = std::find_if(
          c.graph.handed_out_items.begin(), c.graph.handed_out_items.end(),
          [&](const std::string& item) { return formats::NamesEqual(item, edge.required); });
      if (same_letters != c.graph.handed_out_items.end()) {
        c.Error(line, NodeName(node) + ": " + key + " " + Quoted(edge.required) +
                          " differs in letter case from the item " + Quoted(*same_letters) +
                          " that the game hands out: the player never finds it");
      } else {
        c.Error(line, NodeName(node) + ": " + key + " " + Quoted(edge.required) +
                          " is an item that no item node hands out: button " +
                          std::string(edge.ButtonName()) + " can never be used");
      }
    } else if (node.reachable && c.graph.obtainable_items.count(edge.required) == 0) {
      c.Warning(line, NodeName(node) + ": " + key + " " + Quoted(edge.required) +
                          " is handed out only by nodes that Start cannot reach");
    }
  }
}

void CheckItemLoops(CheckContext& c) {
  // Item nodes pass on when their item is held, undefined or when they are fast; a loop of
  // item nodes therefore runs forever once its items are held.
  enum class Mark { kNew, kOnPath, kDone };
  // kOnPath marks the nodes of the current walk and kDone those of earlier walks, so each node is
  // walked once.
  std::vector<Mark> marks(c.graph.nodes.size(), Mark::kNew);
  // Follows the node's first way out, but only from an item node to another item node; anything
  // else ends the chain.
  auto next = [&](std::size_t i) -> std::optional<std::size_t> {
    const GraphNode& node = c.graph.nodes[i];
    if (node.kind != NodeType::kItem || node.out.empty()) {
      return std::nullopt;
    }
    const auto& to = c.graph.edges[node.out.front()].to;
    if (!to || c.graph.nodes[*to].kind != NodeType::kItem) {
      return std::nullopt;
    }
    return to;
  };
  // Each node has at most one successor under next. A walk that comes back to a kOnPath node has
  // closed a loop, while one that runs into a kDone node has joined an earlier chain, so each loop
  // is reported once.
  for (std::size_t first = 0; first < c.graph.nodes.size(); ++first) {
    std::vector<std::size_t> path;
    std::optional<std::size_t> at = first;
    while (at && marks[*at] == Mark::kNew && c.graph.nodes[*at].kind == NodeType::kItem) {
      marks[*at] = Mark::kOnPath;
      path.push_back(*at);
      at = next(*at);
    }
    if (at && marks[*at] == Mark::kOnPath) {
      const auto loop_start = std::find(path.begin(), path.end(), *at);
      // Reporting at the lowest index keeps the finding's line independent of where the walk
      // entered the loop. For example, path 3,5,7 with next(7)=5 gives chain 5 -> 7 -> 5, reported
      // at node 5.
      const std::size_t earliest = *std::min_element(loop_start, path.end());
      std::string chain;
      for (auto it = loop_start; it != path.end(); ++it) {
        chain += Quoted(c.graph.nodes[*it].name) + " -> ";
      }
      chain += Quoted(c.graph.nodes[*at].name);
      const GraphNode& node = c.graph.nodes[earliest];
      c.Error(c.graph.edges[node.out.front()].line,
              "item nodes pass on to each other in a loop: " + chain +
                  "; once their items are held the player never gets out");
    }
    for (std::size_t i : path) {
      marks[i] = Mark::kDone;
    }
  }
}

// Without Start, nothing is reachable, and CheckStart already reports that case.
void CheckReach(CheckContext& c) {
  if (!c.graph.start) {
    return;
  }
  std::vector<bool> led_to(c.graph.nodes.size(), false);
  for (const GraphEdge& edge : c.graph.edges) {
    // Self-moves are ignored, so a node whose only incoming move is its own counts as one that no
    // move leads to.
    if (edge.to && *edge.to != edge.from) {
      led_to[*edge.to] = true;
    }
  }
  bool end_reachable = false;
  for (std::size_t i = 0; i < c.graph.nodes.size(); ++i) {
    const GraphNode& node = c.graph.nodes[i];
    end_reachable = end_reachable || (node.reachable && node.kind == NodeType::kEnd);
    if (node.reachable) {
      continue;
    }
    const std::string what = node.kind == NodeType::kEnd ? "end " + NodeName(node) : NodeName(node);
    // A node with an incoming move is still unreachable when that move comes from an unreachable
    // node or needs an item that cannot be obtained.
    c.Warning(node.section->line,
              led_to[i] ? what + " cannot be reached from Start" : "no move leads to " + what);
  }
  if (!end_reachable) {
    c.Warning(c.graph.nodes[*c.graph.start].section->line,
              "no end node (Typ=E) can be reached from Start: the game cannot end");
  }
}

void CheckMaximum(CheckContext& c) {
  const Entry* max_entry = c.model.FindEntry(keys::kHeader, keys::kMaximum);
  const std::int32_t max = c.model.ReadInteger(keys::kHeader, keys::kMaximum, 0);
  // A Max that does not convert reads 0 and is skipped here; CheckMaximumIsNumber reports it.
  if (max_entry == nullptr || max == 0 || !c.graph.start) {
    return;
  }
  const ScoreSearch search = FindBestScore(c.graph);
  const GraphEdge* gaining_loop = search.gaining_loop;
  const std::optional<long long>& best = search.best;
  // A loop that gains points is reported on its own, and the comparison below still runs whenever
  // the search yields a best score.
  if (gaining_loop != nullptr) {
    const GraphNode& node = c.graph.nodes[gaining_loop->from];
    const std::string key(gaining_loop->move->points_key);
    c.Warning(c.model.FindEntry(node.name, key)->line,
              NodeName(node) + ": " + key + "=" + std::to_string(gaining_loop->points) +
                  " of button " + std::string(gaining_loop->ButtonName()) +
                  " lies on a loop of moves: the score can grow without bound past Max");
  }
  if (!best) {
    return;
  }
  // For example, Max=100 with a best score of 80 warns that Max lies above it; equal values give
  // no finding.
  if (max > *best) {
    c.Warning(max_entry->line, "Max=" + std::to_string(max) +
                                   " is above the best score any path from Start to an end "
                                   "node reaches (" +
                                   std::to_string(*best) + ")");
  } else if (max < *best) {
    c.Warning(max_entry->line, "Max=" + std::to_string(max) +
                                   " is below the score that a path "
                                   "from Start to an end node reaches (" +
                                   std::to_string(*best) + ")");
  }
}

}  // namespace tw::tool
