// The node graph of a game as the player walks it, and its Graphviz rendering.
#include "toolcore/game_graph.h"

#include <algorithm>
#include <deque>
#include <map>

#include "formats/win1250.h"

namespace tw::tool {
namespace {

using engine::MoveKeys;
using engine::NodeType;
namespace keys = engine::keys;

// Choice texts longer than this are cut in edge labels, so the picture stays readable.
constexpr std::size_t kChoiceLabelLimit = 24;

// The item node's way on, as the graph names it.
constexpr std::string_view kItemButton = "BItem";

void AddMoves(const formats::TMemIniFile& model, NodeGraph& graph, std::size_t index) {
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

std::string DotQuoted(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
    }
    if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Shown(std::string_view win1250) {
  return formats::Win1250ToUtf8(win1250);
}

const char* ShapeOf(NodeType kind) {
  switch (kind) {
    case NodeType::kChoices:
      return "box";
    case NodeType::kDirections:
      return "diamond";
    case NodeType::kItem:
      return "ellipse";
    case NodeType::kEnd:
      return "doubleoctagon";
    case NodeType::kOther:
      break;
  }
  return "octagon";
}

std::string EdgeLabel(const GraphEdge& edge) {
  std::string label(edge.ButtonName());
  if (edge.move != nullptr && !edge.move->direction.empty()) {
    label += " " + std::string(edge.move->direction);
  }
  if (!edge.choice.empty()) {
    std::string choice = edge.choice;
    if (choice.size() > kChoiceLabelLimit) {
      choice = choice.substr(0, kChoiceLabelLimit) + "...";
    }
    label += " " + Shown(choice);
  }
  if (!edge.required.empty()) {
    label += "\nneeds " + Shown(edge.required) + (edge.uses_up ? " (used up)" : "");
  }
  if (edge.points != 0) {
    label += "\n" + std::string(edge.points > 0 ? "+" : "") + std::to_string(edge.points);
  }
  return label;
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

NodeGraph BuildNodeGraph(const formats::TMemIniFile& model) {
  NodeGraph graph;
  // Only the last section of a name is ever read; a section without Typ is no node.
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

  for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
    const GraphNode& node = graph.nodes[i];
    AddMoves(model, graph, i);
    if (node.kind == NodeType::kItem) {
      GraphEdge edge;
      edge.from = i;
      edge.target = model.ReadString(node.name, keys::kJump, "");
      const auto* jump = model.FindEntry(node.name, keys::kJump);
      edge.target_key_present = jump != nullptr;
      edge.line = jump ? jump->line : node.section->line;
      graph.edges.push_back(std::move(edge));
      const std::string item = model.ReadString(node.name, keys::kItem, "");
      if (model.ValueExists(keys::kItemsSection, item)) {
        graph.handed_out_items.insert(item);
      }
    }
  }
  for (std::size_t e = 0; e < graph.edges.size(); ++e) {
    GraphEdge& edge = graph.edges[e];
    edge.to = graph.Find(edge.target);
    graph.nodes[edge.from].out.push_back(e);
  }

  graph.start = graph.Find(keys::kStartNode);
  if (!graph.start) {
    return graph;
  }
  // Walk from Start; each round may hand out new items, which may open further moves.
  for (;;) {
    for (auto& node : graph.nodes) {
      node.reachable = false;
    }
    std::deque<std::size_t> queue{*graph.start};
    graph.nodes[*graph.start].reachable = true;
    while (!queue.empty()) {
      const std::size_t at = queue.front();
      queue.pop_front();
      for (std::size_t e : graph.nodes[at].out) {
        GraphEdge& edge = graph.edges[e];
        edge.passable = edge.required.empty() || graph.obtainable_items.count(edge.required) > 0;
        if (edge.passable && edge.to && !graph.nodes[*edge.to].reachable) {
          graph.nodes[*edge.to].reachable = true;
          queue.push_back(*edge.to);
        }
      }
    }
    std::set<std::string> items;
    for (const auto& node : graph.nodes) {
      if (node.reachable && node.kind == NodeType::kItem) {
        std::string item = model.ReadString(node.name, keys::kItem, "");
        if (model.ValueExists(keys::kItemsSection, item)) {
          items.insert(std::move(item));
        }
      }
    }
    if (items == graph.obtainable_items) {
      break;
    }
    graph.obtainable_items = std::move(items);
  }
  for (GraphEdge& edge : graph.edges) {
    edge.passable = edge.required.empty() || graph.obtainable_items.count(edge.required) > 0;
  }
  return graph;
}

std::string RenderDot(const NodeGraph& graph) {
  std::string dot = "digraph game {\n";
  dot += "  graph [rankdir=LR, fontname=\"DejaVu Sans\"];\n";
  dot += "  node [fontname=\"DejaVu Sans\", fontsize=11];\n";
  dot += "  edge [fontname=\"DejaVu Sans\", fontsize=9];\n";
  for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
    const GraphNode& node = graph.nodes[i];
    std::string label = Shown(node.name);
    const bool known = node.kind != NodeType::kOther;
    if (!known) {
      label += "\nunknown type \"" + Shown(node.type) + "\"";
    } else if (node.fast) {
      label += "\n(fast)";
    }
    dot +=
        "  n" + std::to_string(i) + " [label=" + DotQuoted(label) + ", shape=" + ShapeOf(node.kind);
    std::string style = node.kind == NodeType::kChoices ? "rounded" : "";
    if (!node.reachable) {
      style += style.empty() ? "filled" : ",filled";
      dot += ", fillcolor=\"#c8c8c8\", fontcolor=\"#555555\"";
    }
    if (!style.empty()) {
      dot += ", style=\"" + style + "\"";
    }
    if (graph.start && *graph.start == i) {
      dot += ", penwidth=2.5";
    }
    if (!known) {
      dot += ", color=red";
    }
    dot += "];\n";
  }
  std::size_t missing = 0;
  for (const GraphEdge& edge : graph.edges) {
    std::string to;
    if (edge.to) {
      to = "n" + std::to_string(*edge.to);
    } else {
      to = "missing" + std::to_string(missing++);
      const std::string label = edge.target.empty() ? "(no target)" : Shown(edge.target) + "?";
      dot += "  " + to + " [label=" + DotQuoted(label) + ", shape=plaintext, fontcolor=red];\n";
    }
    dot +=
        "  n" + std::to_string(edge.from) + " -> " + to + " [label=" + DotQuoted(EdgeLabel(edge));
    if (!edge.to) {
      dot += ", color=red, style=dashed";
    } else if (!edge.passable && graph.nodes[edge.from].reachable) {
      dot += ", style=dashed";
    }
    dot += "];\n";
  }
  dot += "}\n";
  return dot;
}

}  // namespace tw::tool
