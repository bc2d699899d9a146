// The node graph of a game in Graphviz DOT.
#include <string>

#include "formats/text.h"
#include "formats/win1250.h"
#include "toolcore/game_graph.h"

namespace tw::tool {
namespace {

using engine::NodeType;

// Choice texts longer than this are cut in edge labels, so the picture stays readable.
constexpr std::size_t kChoiceLabelLimit = 24;

// Escapes quotes and backslashes with a backslash and turns each newline into DOT's "\n" escape,
// then wraps the whole in quotes; the multi-line labels built below rely on this. Example: a"b
// becomes "a\"b".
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

// Converts game bytes from Windows-1250 to UTF-8 and passes them through VisibleControls; every
// name, type, choice and item in the picture goes through this.
std::string Shown(std::string_view win1250) {
  return formats::VisibleControls(formats::Win1250ToUtf8(win1250));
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

// Label lines: the button name plus the direction word for direction moves, the choice text, then
// "needs" with the item, then the points with an explicit sign, e.g. 5 gives "+5", -3 gives "-3"
// and 0 adds no line.
std::string EdgeLabel(const GraphEdge& edge) {
  std::string label(edge.ButtonName());
  if (edge.move != nullptr && !edge.move->direction.empty()) {
    label += " " + std::string(edge.move->direction);
  }
  if (!edge.choice.empty()) {
    std::string choice = edge.choice;
    // The cut is made on the Windows-1250 bytes before conversion, one byte per character, so a
    // 30-byte choice keeps its first 24 and gains "...".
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

std::string RenderDot(const NodeGraph& graph) {
  std::string dot = "digraph game {\n";
  dot += "  graph [rankdir=LR, fontname=\"DejaVu Sans\"];\n";
  dot += "  node [fontname=\"DejaVu Sans\", fontsize=11];\n";
  dot += "  edge [fontname=\"DejaVu Sans\", fontsize=9];\n";
  for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
    const GraphNode& node = graph.nodes[i];
    std::string label = Shown(node.name);
    // Nodes of kind kOther are labelled with their Typ as written and outlined in red; "(fast)" is
    // shown only for known kinds.
    const bool known = node.kind != NodeType::kOther;
    if (!known) {
      label += "\nunknown type \"" + Shown(node.type) + "\"";
    } else if (node.fast) {
      label += "\n(fast)";
    }
    dot +=
        "  n" + std::to_string(i) + " [label=" + DotQuoted(label) + ", shape=" + ShapeOf(node.kind);
    // Choice boxes get rounded corners; an unreachable node adds "filled" with a grey fill, so an
    // unreachable choice node gets "rounded,filled".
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
  // Each edge whose target names no node gets its own placeholder missing0, missing1, ..., so two
  // broken moves to the same name are drawn as two separate red targets.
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
