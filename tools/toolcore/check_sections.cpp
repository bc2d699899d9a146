// The checks of sections and keys: repeats, Start, missing and unknown types, values that do
// not convert, and move keys on the wrong buttons or the wrong node type.
#include <map>
#include <string>
#include <vector>

#include "engine/game_rules.h"
#include "formats/win1250.h"
#include "toolcore/check_context.h"

namespace tw::tool {
namespace {

namespace keys = engine::keys;
using engine::MoveKeys;
using engine::NodeType;
using Entry = formats::IniFile::Entry;
using Section = formats::IniFile::Section;

// A key that the player reads as an integer or a flag, with what it reads when the text does
// not convert.
struct NumberKey {
  // One of the engine's key names, matched as the player matches keys.
  std::string_view key;
  // Text naming what the player reads instead; it is quoted into the warning.
  const char* fallback;
};

// The number and flag keys of a node: its line count, the fast flag, and those of its moves.
std::vector<NumberKey> NodeNumberKeys() {
  // Only the per-move keys added below follow; the node-wide keys are the line count and the fast
  // flag.
  std::vector<NumberKey> keys = {{keys::kLineCount, "0 (no text)"}, {keys::kFast, "false"}};
  for (const MoveKeys& move : engine::kMoves) {
    keys.push_back({move.visible_key, "false"});
  }
  // A choice and the direction of the same number share these keys.
  for (const MoveKeys& move : engine::MovesOf(NodeType::kChoices)) {
    keys.push_back({move.points_key, "0"});
  }
  for (const MoveKeys& move : engine::MovesOf(NodeType::kChoices)) {
    keys.push_back({move.uses_up_key, "false"});
  }
  return keys;
}

// Only nodes whose type parsed as no known kind are reported. A node exists only for a section
// that has a Typ, so the Typ entry is found.
void CheckType(CheckContext& c, const GraphNode& node) {
  if (node.kind != NodeType::kOther) {
    return;
  }
  const Entry* typ = c.model.FindEntry(node.name, keys::kType);
  c.Error(typ->line, NodeName(node) + ": type " + Quoted(node.type) +
                         " is not exactly \"S\", \"K\", \"I\" or \"E\" (letter case counts): "
                         "the player shows the node but keeps the earlier node's buttons");
}

void CheckNodeNumbers(CheckContext& c, const GraphNode& node) {
  // Built once, on the first call, and shared by every node.
  static const std::vector<NumberKey> kNodeNumberKeys = NodeNumberKeys();
  for (const NumberKey& number : kNodeNumberKeys) {
    const Entry* entry = c.model.FindEntry(node.name, number.key);
    // The read gives the default only when the text does not convert, so two different defaults
    // disagree exactly then. For example, "abc" reads 0 and 1, while "5" reads 5 both times.
    if (entry != nullptr && c.model.ReadInteger(node.name, number.key, 0) !=
                                c.model.ReadInteger(node.name, number.key, 1)) {
      c.Warning(entry->line, NodeName(node) + ": " + entry->name + "=" + Quoted(entry->value) +
                                 " is not a whole number: the player reads " + number.fallback);
    }
  }
}

// AddMoves builds no edge for a hidden button, so a target set on one would otherwise go
// unnoticed.
void CheckNodeHiddenTargets(CheckContext& c, const GraphNode& node) {
  for (const MoveKeys& move : engine::MovesOf(node.kind)) {
    const Entry* target = c.model.FindEntry(node.name, move.target_key);
    // An empty target on a hidden button is ignored.
    if (target != nullptr && !target->value.empty() &&
        !c.model.ReadBool(node.name, move.visible_key, false)) {
      c.Warning(target->line, NodeName(node) + ": " + std::string(move.target_key) +
                                  " is set but button " + std::string(move.button_name) +
                                  " is hidden (" + std::string(move.visible_key) +
                                  " is not true): the move cannot be made");
    }
  }
}

// Move keys that only another node type reads: a choice node with directions, say.
void CheckNodeForeignKeys(CheckContext& c, const GraphNode& node) {
  std::vector<std::string_view> foreign;
  // Item nodes get both choice and direction keys. Choice and direction nodes get each other's
  // keys plus NP and Jump. Other kinds get none.
  if (node.kind == NodeType::kDirections || node.kind == NodeType::kItem) {
    for (const MoveKeys& move : engine::MovesOf(NodeType::kChoices)) {
      // Choice moves also bring their label key; direction moves bring only their visible and
      // target keys.
      foreign.insert(foreign.end(), {move.visible_key, move.target_key, move.label_key});
    }
  }
  if (node.kind == NodeType::kChoices || node.kind == NodeType::kItem) {
    for (const MoveKeys& move : engine::MovesOf(NodeType::kDirections)) {
      foreign.insert(foreign.end(), {move.visible_key, move.target_key});
    }
  }
  if (node.kind == NodeType::kChoices || node.kind == NodeType::kDirections) {
    foreign.insert(foreign.end(), {keys::kItem, keys::kJump});
  }
  // Only the foreign key earliest in the file is reported, giving at most one warning per node.
  const Entry* first = nullptr;
  for (std::string_view key : foreign) {
    const Entry* entry = c.model.FindEntry(node.name, key);
    if (entry != nullptr && (first == nullptr || entry->line < first->line)) {
      first = entry;
    }
  }
  if (first != nullptr) {
    c.Warning(first->line, NodeName(node) + " has type " + Quoted(node.type) +
                               ", which never reads " + first->name +
                               ": that move belongs to another node type");
  }
}

}  // namespace

// Names compare after Windows-1250 upper-casing, so sections or keys differing only in case count
// as repeats. Lines are kept 0-based, hence the +1 when printed.
void CheckRepeats(CheckContext& c) {
  std::map<std::string, std::size_t> first_section;
  for (const auto& section : c.model.Sections()) {
    const std::string upper = formats::Win1250UpperCase(section.name);
    auto [at, fresh] = first_section.emplace(upper, section.line);
    if (!fresh) {
      c.Warning(section.line, "section " + Quoted(section.name) +
                                  " is given again (first at line " +
                                  std::to_string(at->second + 1) +
                                  "): only the last one counts, the keys of the earlier ones "
                                  "are ignored");
    }
    // The key map starts empty for each section occurrence, so a key repeated across two sections
    // of the same name is not reported here.
    std::map<std::string, std::size_t> first_key;
    for (const auto& entry : section.entries) {
      if (!entry.has_equals) {
        c.Warning(entry.line, "line without \"=\" in section " + Quoted(section.name) +
                                  ": the player ignores it");
        continue;
      }
      auto [key_at, key_fresh] =
          first_key.emplace(formats::Win1250UpperCase(entry.name), entry.line);
      if (!key_fresh) {
        c.Warning(entry.line, "key " + Quoted(entry.name) + " is given again in section " +
                                  Quoted(section.name) + " (first at line " +
                                  std::to_string(key_at->second + 1) +
                                  "): only the last one counts");
      }
    }
  }
}

void CheckStart(CheckContext& c) {
  if (c.graph.start) {
    return;
  }
  const Section* start = c.model.FindSection(keys::kStartNode);
  if (start != nullptr) {
    c.Error(start->line,
            "section \"Start\" has no Typ: the player finds no Start node and shows nothing");
  } else {
    c.Error(0, "no node \"Start\": the player shows nothing after loading the game");
  }
}

void CheckSectionsWithoutType(CheckContext& c) {
  for (const auto& section : c.model.Sections()) {
    // Skips earlier sections of a repeated name (CheckRepeats reports them), the header, the items
    // section, Start (CheckStart reports it), and every section that became a node.
    if (c.model.FindSection(section.name) != &section ||
        formats::NamesEqual(section.name, keys::kHeader) ||
        formats::NamesEqual(section.name, keys::kItemsSection) ||
        formats::NamesEqual(section.name, keys::kStartNode) || c.graph.Find(section.name)) {
      continue;
    }
    c.Warning(section.line, "section " + Quoted(section.name) +
                                " has no Typ: the player treats it as no node at all");
  }
}

void CheckTypes(CheckContext& c) {
  for (const GraphNode& node : c.graph.nodes) {
    CheckType(c, node);
  }
}

void CheckNumbers(CheckContext& c) {
  for (const GraphNode& node : c.graph.nodes) {
    CheckNodeNumbers(c, node);
  }
}

void CheckHiddenTargets(CheckContext& c) {
  for (const GraphNode& node : c.graph.nodes) {
    CheckNodeHiddenTargets(c, node);
  }
}

void CheckForeignKeys(CheckContext& c) {
  for (const GraphNode& node : c.graph.nodes) {
    CheckNodeForeignKeys(c, node);
  }
}

void CheckMaximumIsNumber(CheckContext& c) {
  if (const Entry* max = c.model.FindEntry(keys::kHeader, keys::kMaximum)) {
    // The same two-default read as for node numbers shows whether Max converted.
    if (c.model.ReadInteger(keys::kHeader, keys::kMaximum, 0) !=
        c.model.ReadInteger(keys::kHeader, keys::kMaximum, 1)) {
      c.Warning(max->line, "Max=" + Quoted(max->value) +
                               " is not a whole number: the player reads 0 and reports no score");
    }
  }
}

}  // namespace tw::tool
