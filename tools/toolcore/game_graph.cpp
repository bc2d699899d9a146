// The node graph of a game as the player walks it.
#include "toolcore/game_graph.h"

#include <deque>

#include "formats/win1250.h"

namespace tw::tool {
namespace {

using engine::MoveKeys;
using engine::NodeType;
namespace keys = engine::keys;

// The item node's way on, as the graph names it.
constexpr std::string_view kItemButton = "BItem";

// One node for each section that the player reads (the last of its name) and that has a Typ.
void AddNodes(const formats::IniFile& model, NodeGraph& graph) {
  for (const auto& section : model.Sections()) {
    if (model.FindSection(section.name) != &section) {
      continue;
    }
    std::optional<std::string> type = engine::ReadNodeType(model, section.name);
    if (!type) {
      continue;
    }
    GraphNode node;
    node.name = section.name;
    node.type = std::move(*type);
    node.kind = engine::ParseNodeType(node.type);
    node.section = &section;
    node.fast = model.ReadBool(section.name, keys::kFast, false);
    graph.index_by_name[formats::Win1250UpperCase(section.name)] = graph.nodes.size();
    graph.nodes.push_back(std::move(node));
  }
}

// The moves of the visible buttons of node `index`.
void AddMoves(const formats::IniFile& model, NodeGraph& graph, std::size_t index) {
  const GraphNode& node = graph.nodes[index];
  for (const MoveKeys& move : engine::MovesOf(node.kind)) {
    if (!model.ReadBool(node.name, move.visible_key, false)) {
      continue;
    }
    GraphEdge edge;
    edge.from = index;
    edge.move = &move;
    edge.target = model.ReadString(node.name, move.target_key, "");
    if (!move.label_key.empty()) {
      edge.choice = model.ReadString(node.name, move.label_key, "");
    }
    edge.required = model.ReadString(node.name, move.required_key, "");
    edge.uses_up = model.ReadBool(node.name, move.uses_up_key, false);
    edge.points = model.ReadInteger(node.name, move.points_key, 0);
    const auto* target_entry = model.FindEntry(node.name, move.target_key);
    edge.target_key_present = target_entry != nullptr;
    const auto* visible_entry = model.FindEntry(node.name, move.visible_key);
    edge.line = target_entry ? target_entry->line : visible_entry->line;
    graph.edges.push_back(std::move(edge));
  }
}

// The item node `index`'s way on to its Jump.
void AddItemWayOn(const formats::IniFile& model, NodeGraph& graph, std::size_t index) {
  const GraphNode& node = graph.nodes[index];
  GraphEdge edge;
  edge.from = index;
  edge.target = model.ReadString(node.name, keys::kJump, "");
  const auto* jump = model.FindEntry(node.name, keys::kJump);
  edge.target_key_present = jump != nullptr;
  edge.line = jump ? jump->line : node.section->line;
  graph.edges.push_back(std::move(edge));
}

// Points every edge at its target node and lists it with its node's ways out.
void LinkEdges(NodeGraph& graph) {
  for (std::size_t e = 0; e < graph.edges.size(); ++e) {
    GraphEdge& edge = graph.edges[e];
    edge.to = graph.Find(edge.target);
    graph.nodes[edge.from].out.push_back(e);
  }
}

// The items that the item nodes hand out (their NP has an @Items definition), of every item
// node or only of the reachable ones.
std::set<std::string> HandedOutItems(const formats::IniFile& model, const NodeGraph& graph,
                                     bool reachable_only) {
  std::set<std::string> items;
  for (const GraphNode& node : graph.nodes) {
    if (node.kind != NodeType::kItem || (reachable_only && !node.reachable)) {
      continue;
    }
    std::string item = model.ReadString(node.name, keys::kItem, "");
    if (model.ValueExists(keys::kItemsSection, item)) {
      items.insert(std::move(item));
    }
  }
  return items;
}

bool IsPassable(const NodeGraph& graph, const GraphEdge& edge) {
  return edge.required.empty() || graph.obtainable_items.count(edge.required) > 0;
}

// Marks the nodes that Start reaches through moves passable with the obtainable items.
void WalkFromStart(NodeGraph& graph) {
  for (auto& node : graph.nodes) {
    node.reachable = false;
  }
  std::deque<std::size_t> queue{*graph.start};
  graph.nodes[*graph.start].reachable = true;
  while (!queue.empty()) {
    const std::size_t at = queue.front();
    queue.pop_front();
    for (std::size_t e : graph.nodes[at].out) {
      const GraphEdge& edge = graph.edges[e];
      if (IsPassable(graph, edge) && edge.to && !graph.nodes[*edge.to].reachable) {
        graph.nodes[*edge.to].reachable = true;
        queue.push_back(*edge.to);
      }
    }
  }
}

// Walks from Start until the obtainable items are stable: each round may hand out new items,
// which may open further moves.
void MarkReachable(const formats::IniFile& model, NodeGraph& graph) {
  for (;;) {
    WalkFromStart(graph);
    std::set<std::string> items = HandedOutItems(model, graph, true);
    if (items == graph.obtainable_items) {
      break;
    }
    graph.obtainable_items = std::move(items);
  }
  for (GraphEdge& edge : graph.edges) {
    edge.passable = IsPassable(graph, edge);
  }
}

}  // namespace

std::string_view GraphEdge::ButtonName() const {
  return move != nullptr ? move->button_name : kItemButton;
}

std::string_view GraphEdge::TargetKey() const {
  return move != nullptr ? move->target_key : keys::kJump;
}

std::optional<std::size_t> NodeGraph::Find(std::string_view name) const {
  const auto found = index_by_name.find(formats::Win1250UpperCase(name));
  if (found == index_by_name.end()) {
    return std::nullopt;
  }
  return found->second;
}

NodeGraph BuildNodeGraph(const formats::IniFile& model) {
  NodeGraph graph;
  AddNodes(model, graph);
  for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
    AddMoves(model, graph, i);
    if (graph.nodes[i].kind == NodeType::kItem) {
      AddItemWayOn(model, graph, i);
    }
  }
  LinkEdges(graph);
  graph.handed_out_items = HandedOutItems(model, graph, false);
  graph.start = graph.Find(keys::kStartNode);
  if (graph.start) {
    MarkReachable(model, graph);
  }
  return graph;
}

}  // namespace tw::tool
