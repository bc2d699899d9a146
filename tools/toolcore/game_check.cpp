// The authors' check: everything in a game that the player would silently do differently from
// what the author most likely meant, found with the player's own parser and rules.
#include "toolcore/game_check.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "base/error.h"
#include "engine/game_rules.h"
#include "engine/picture_format.h"
#include "formats/cipher.h"
#include "formats/text.h"
#include "formats/win1250.h"
#include "platform/files.h"
#include "platform/path_resolver.h"
#include "toolcore/game_graph.h"

namespace tw::tool {
namespace {

namespace keys = engine::keys;
using engine::MoveKeys;
using engine::NodeType;
using Section = formats::TMemIniFile::Section;
using Entry = formats::TMemIniFile::Entry;

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A key that the player reads as an integer or a flag, with what it reads when the text does
// not convert.
struct NumberKey {
  std::string_view key;
  const char* fallback;
};

// The number and flag keys of a node: its line count, the fast flag, and those of its moves.
std::vector<NumberKey> NodeNumberKeys() {
  std::vector<NumberKey> keys = {{engine::keys::kLineCount, "0 (no text)"},
                                 {engine::keys::kFast, "false"}};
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

std::string Q(std::string_view win1250) {
  return "\"" + formats::Win1250ToUtf8(win1250) + "\"";
}

class Checker {
 public:
  Checker(const formats::TStringList& lines, const formats::TMemIniFile& model,
          const std::string& directory)
      : m_lines(lines), m_model(model), m_directory(directory), m_graph(BuildNodeGraph(model)) {}

  std::vector<Finding> Run() {
    CheckLines();
    CheckRepeats();
    CheckStart();
    CheckSections();
    CheckMoves();
    CheckItems();
    CheckItemLoops();
    CheckReach();
    CheckMedia();
    CheckMaximum();
    std::stable_sort(m_findings.begin(), m_findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return std::move(m_findings);
  }

 private:
  void Add(Severity severity, std::size_t line0, std::string message) {
    m_findings.push_back(Finding{line0 + 1, severity, std::move(message)});
  }
  void Error(std::size_t line0, std::string message) {
    Add(Severity::kError, line0, std::move(message));
  }
  void Warning(std::size_t line0, std::string message) {
    Add(Severity::kWarning, line0, std::move(message));
  }

  bool IsEffective(const Section& section) const {
    return m_model.FindSection(section.name) == &section;
  }
  static std::string Node(const GraphNode& node) { return "node " + Q(node.name); }

  // Text that the parser drops without a word, and text in the wrong encoding.
  void CheckLines() {
    std::optional<std::size_t> first_ignored;
    std::size_t ignored = 0;
    for (std::size_t i = 0; i < m_lines.Count(); ++i) {
      const std::string_view line = formats::TrimBlanks(m_lines[i]);
      if (i == 0 && m_lines[i].starts_with(kUtf8ByteOrderMark)) {
        Warning(i,
                "the file starts with a UTF-8 byte-order mark: the player takes it as text, so "
                "this line is no section header and is ignored");
        continue;
      }
      if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        break;
      }
      if (!line.empty() && line.front() != ';') {
        first_ignored = first_ignored.value_or(i);
        ++ignored;
      }
    }
    if (first_ignored) {
      Warning(*first_ignored, std::to_string(ignored) +
                                  " line(s) of text before the first section header: the "
                                  "player ignores them");
    }
    // Windows-1250 Polish text hardly ever forms valid UTF-8 sequences; a text that holds
    // some and no byte that UTF-8 cannot hold was almost surely saved as UTF-8.
    std::optional<std::size_t> first_utf8;
    for (std::size_t i = 0; i < m_lines.Count(); ++i) {
      std::string_view line = m_lines[i];
      if (i == 0 && line.starts_with(kUtf8ByteOrderMark)) {
        line.remove_prefix(kUtf8ByteOrderMark.size());
      }
      if (!formats::IsValidUtf8(line)) {
        return;
      }
      if (!first_utf8 && formats::IsUtf8BeyondAscii(line)) {
        first_utf8 = i;
      }
    }
    if (first_utf8) {
      Warning(*first_utf8,
              "the text looks like UTF-8; the player reads Windows-1250, so letters with "
              "diacritics will show wrongly");
    }
  }

  void CheckRepeats() {
    std::map<std::string, std::size_t> first_section;
    for (const auto& section : m_model.Sections()) {
      const std::string upper = formats::Win1250UpperCase(section.name);
      auto [at, fresh] = first_section.emplace(upper, section.line);
      if (!fresh) {
        Warning(section.line, "section " + Q(section.name) + " is given again (first at line " +
                                  std::to_string(at->second + 1) +
                                  "): only the last one counts, the keys of the earlier ones "
                                  "are ignored");
      }
      std::map<std::string, std::size_t> first_key;
      for (const auto& entry : section.entries) {
        if (!entry.has_equals) {
          Warning(entry.line,
                  "line without \"=\" in section " + Q(section.name) + ": the player ignores it");
          continue;
        }
        auto [key_at, key_fresh] =
            first_key.emplace(formats::Win1250UpperCase(entry.name), entry.line);
        if (!key_fresh) {
          Warning(entry.line, "key " + Q(entry.name) + " is given again in section " +
                                  Q(section.name) + " (first at line " +
                                  std::to_string(key_at->second + 1) +
                                  "): only the last one counts");
        }
      }
    }
  }

  void CheckStart() {
    if (m_graph.start) {
      return;
    }
    const Section* start = m_model.FindSection(keys::kStartNode);
    if (start != nullptr) {
      Error(start->line,
            "section \"Start\" has no Typ: the player finds no Start node and shows nothing");
    } else {
      Error(0, "no node \"Start\": the player shows nothing after loading the game");
    }
  }

  void CheckSections() {
    for (const auto& section : m_model.Sections()) {
      if (!IsEffective(section) || formats::NamesEqual(section.name, keys::kHeader) ||
          formats::NamesEqual(section.name, keys::kItemsSection) ||
          formats::NamesEqual(section.name, keys::kStartNode) || m_graph.Find(section.name)) {
        continue;
      }
      Warning(section.line,
              "section " + Q(section.name) + " has no Typ: the player treats it as no node at all");
    }
    for (const GraphNode& node : m_graph.nodes) {
      CheckType(node);
      CheckNumbers(node);
      CheckText(node);
      CheckHiddenTargets(node);
      CheckForeignKeys(node);
    }
    if (const Entry* max = m_model.FindEntry(keys::kHeader, keys::kMaximum)) {
      if (m_model.ReadInteger(keys::kHeader, keys::kMaximum, 0) !=
          m_model.ReadInteger(keys::kHeader, keys::kMaximum, 1)) {
        Warning(max->line, "Max=" + Q(max->value) +
                               " is not a whole number: the player reads 0 and reports no score");
      }
    }
  }

  void CheckType(const GraphNode& node) {
    if (node.kind != NodeType::kOther) {
      return;
    }
    const Entry* typ = m_model.FindEntry(node.name, keys::kType);
    Error(typ->line, Node(node) + ": type " + Q(node.type) +
                         " is not exactly \"S\", \"K\", \"I\" or \"E\" (letter case counts): "
                         "the player shows the node but keeps the earlier node's buttons");
  }

  void CheckNumbers(const GraphNode& node) {
    static const std::vector<NumberKey> kNodeNumberKeys = NodeNumberKeys();
    for (const NumberKey& number : kNodeNumberKeys) {
      const Entry* entry = m_model.FindEntry(node.name, number.key);
      if (entry != nullptr && m_model.ReadInteger(node.name, number.key, 0) !=
                                  m_model.ReadInteger(node.name, number.key, 1)) {
        Warning(entry->line, Node(node) + ": " + entry->name + "=" + Q(entry->value) +
                                 " is not a whole number: the player reads " + number.fallback);
      }
    }
  }

  void CheckText(const GraphNode& node) {
    const std::int32_t count = m_model.ReadInteger(node.name, keys::kLineCount, 0);
    const Entry* oc = m_model.FindEntry(node.name, keys::kLineCount);
    long long highest = -1;
    std::map<std::string, const Entry*> last_of_key;
    for (const auto& entry : node.section->entries) {
      if (entry.has_equals) {
        last_of_key[formats::Win1250UpperCase(entry.name)] = &entry;
      }
    }
    for (const auto& [upper, entry] : last_of_key) {
      if (!engine::IsTextLineKey(entry->name)) {
        continue;
      }
      const std::optional<long long> number = engine::TextLineNumber(entry->name);
      if (!number) {
        Warning(entry->line, Node(node) + ": key " + Q(entry->name) +
                                 " is never read: text lines are O_0, O_1, ... in decimal "
                                 "without leading zeros");
        continue;
      }
      highest = std::max(highest, *number);
      if (*number >= count) {
        Warning(entry->line, Node(node) + ": " + entry->name + " lies beyond OC=" +
                                 std::to_string(count) + ": the line is not shown");
      }
    }
    if (count > 0 && highest + 1 < count) {
      const std::string what = highest < 0 ? "the node has no O_ lines"
                                           : "the last text line is O_" + std::to_string(highest);
      Warning(oc->line, Node(node) + ": OC=" + std::to_string(count) + " but " + what +
                            ": the text ends with " + std::to_string(count - highest - 1) +
                            " empty line(s)");
    }
    if (node.fast && (count > 0 || !m_model.ReadString(node.name, keys::kPicture, "").empty() ||
                      !m_model.ReadString(node.name, keys::kSound, "").empty())) {
      Warning(m_model.FindEntry(node.name, keys::kFast)->line,
              Node(node) + " is fast: its text, picture and sound are never shown");
    }
  }

  // Move keys that only another node type reads: a choice node with directions, say.
  void CheckForeignKeys(const GraphNode& node) {
    std::vector<std::string_view> foreign;
    if (node.kind == NodeType::kDirections || node.kind == NodeType::kItem) {
      for (const MoveKeys& move : engine::MovesOf(NodeType::kChoices)) {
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
    const Entry* first = nullptr;
    for (std::string_view key : foreign) {
      const Entry* entry = m_model.FindEntry(node.name, key);
      if (entry != nullptr && (first == nullptr || entry->line < first->line)) {
        first = entry;
      }
    }
    if (first != nullptr) {
      Warning(first->line, Node(node) + " has type " + Q(node.type) + ", which never reads " +
                               first->name + ": that move belongs to another node type");
    }
  }

  void CheckHiddenTargets(const GraphNode& node) {
    for (const MoveKeys& move : engine::MovesOf(node.kind)) {
      const Entry* target = m_model.FindEntry(node.name, move.target_key);
      if (target != nullptr && !target->value.empty() &&
          !m_model.ReadBool(node.name, move.visible_key, false)) {
        Warning(target->line, Node(node) + ": " + std::string(move.target_key) +
                                  " is set but button " + std::string(move.button_name) +
                                  " is hidden (" + std::string(move.visible_key) +
                                  " is not true): the move cannot be made");
      }
    }
  }

  void CheckMoves() {
    for (const GraphEdge& edge : m_graph.edges) {
      if (edge.to) {
        continue;
      }
      const GraphNode& node = m_graph.nodes[edge.from];
      const std::string key(edge.TargetKey());
      const std::string button(edge.ButtonName());
      const bool item = edge.move == nullptr;
      if (!edge.target_key_present) {
        Error(edge.line,
              item ? "item " + Node(node) + " has no Jump: the player cannot go on from it"
                   : Node(node) + ": button " + button + " is visible (" +
                         std::string(edge.move->visible_key) + ") but has no target (" + key +
                         "): clicking it only adds its points");
      } else if (edge.target.empty()) {
        Error(edge.line, Node(node) + ": " + key + " is empty: " +
                             (item ? std::string("the player cannot go on from it")
                                   : "button " + button + " only adds its points"));
      } else {
        const Section* section = m_model.FindSection(edge.target);
        Error(edge.line, Node(node) + ": " + key + " names no node: " + Q(edge.target) +
                             (section ? " (its section has no Typ)" : ""));
      }
    }
  }

  void CheckItems() {
    for (const GraphNode& node : m_graph.nodes) {
      if (node.kind != NodeType::kItem) {
        continue;
      }
      const Entry* np = m_model.FindEntry(node.name, keys::kItem);
      if (np == nullptr || np->value.empty()) {
        Error(np ? np->line : node.section->line,
              "item " + Node(node) + " names no item (NP): the player adds nothing");
      } else if (!m_model.ValueExists(keys::kItemsSection, np->value)) {
        Error(np->line, "item " + Node(node) + ": NP " + Q(np->value) +
                            " has no entry in [@Items]: the player adds nothing and passes on");
      }
    }
    for (const GraphEdge& edge : m_graph.edges) {
      if (edge.required.empty()) {
        continue;
      }
      const GraphNode& node = m_graph.nodes[edge.from];
      const std::string key(edge.move->required_key);
      const std::size_t line = m_model.FindEntry(node.name, key)->line;
      if (m_graph.handed_out_items.count(edge.required) == 0) {
        const auto same_letters = std::find_if(
            m_graph.handed_out_items.begin(), m_graph.handed_out_items.end(),
            [&](const std::string& item) { return formats::NamesEqual(item, edge.required); });
        if (same_letters != m_graph.handed_out_items.end()) {
          Error(line, Node(node) + ": " + key + " " + Q(edge.required) +
                          " differs in letter case from the item " + Q(*same_letters) +
                          " that the game hands out: the player never finds it");
        } else {
          Error(line, Node(node) + ": " + key + " " + Q(edge.required) +
                          " is an item that no item node hands out: button " +
                          std::string(edge.ButtonName()) + " can never be used");
        }
      } else if (node.reachable && m_graph.obtainable_items.count(edge.required) == 0) {
        Warning(line, Node(node) + ": " + key + " " + Q(edge.required) +
                          " is handed out only by nodes that Start cannot reach");
      }
    }
  }

  void CheckItemLoops() {
    // Item nodes pass on when their item is held, undefined or when they are fast; a loop of
    // item nodes therefore runs forever once its items are held.
    enum class Mark { kNew, kOnPath, kDone };
    std::vector<Mark> marks(m_graph.nodes.size(), Mark::kNew);
    auto next = [&](std::size_t i) -> std::optional<std::size_t> {
      const GraphNode& node = m_graph.nodes[i];
      if (node.kind != NodeType::kItem || node.out.empty()) {
        return std::nullopt;
      }
      const auto& to = m_graph.edges[node.out.front()].to;
      if (!to || m_graph.nodes[*to].kind != NodeType::kItem) {
        return std::nullopt;
      }
      return to;
    };
    for (std::size_t first = 0; first < m_graph.nodes.size(); ++first) {
      std::vector<std::size_t> path;
      std::optional<std::size_t> at = first;
      while (at && marks[*at] == Mark::kNew && m_graph.nodes[*at].kind == NodeType::kItem) {
        marks[*at] = Mark::kOnPath;
        path.push_back(*at);
        at = next(*at);
      }
      if (at && marks[*at] == Mark::kOnPath) {
        const auto loop_start = std::find(path.begin(), path.end(), *at);
        const std::size_t earliest = *std::min_element(loop_start, path.end());
        std::string chain;
        for (auto it = loop_start; it != path.end(); ++it) {
          chain += Q(m_graph.nodes[*it].name) + " -> ";
        }
        chain += Q(m_graph.nodes[*at].name);
        const GraphNode& node = m_graph.nodes[earliest];
        Error(m_graph.edges[node.out.front()].line,
              "item nodes pass on to each other in a loop: " + chain +
                  "; once their items are held the player never gets out");
      }
      for (std::size_t i : path) {
        marks[i] = Mark::kDone;
      }
    }
  }

  void CheckReach() {
    if (!m_graph.start) {
      return;
    }
    std::vector<bool> led_to(m_graph.nodes.size(), false);
    for (const GraphEdge& edge : m_graph.edges) {
      if (edge.to && *edge.to != edge.from) {
        led_to[*edge.to] = true;
      }
    }
    bool end_reachable = false;
    for (std::size_t i = 0; i < m_graph.nodes.size(); ++i) {
      const GraphNode& node = m_graph.nodes[i];
      end_reachable = end_reachable || (node.reachable && node.kind == NodeType::kEnd);
      if (node.reachable) {
        continue;
      }
      const std::string what = node.kind == NodeType::kEnd ? "end " + Node(node) : Node(node);
      Warning(node.section->line,
              led_to[i] ? what + " cannot be reached from Start" : "no move leads to " + what);
    }
    if (!end_reachable) {
      Warning(m_graph.nodes[*m_graph.start].section->line,
              "no end node (Typ=E) can be reached from Start: the game cannot end");
    }
  }

  // Whether `written` names an existing file beside the game; the file that the player's
  // resolver opens when only letter case differs is named in a warning.
  void CheckFile(std::size_t line0, const std::string& what, const std::string& written,
                 Severity missing_severity, const std::string& consequence) {
    if (written.empty()) {
      return;
    }
    const bool absolute = written.front() == '/' || written.front() == '\\';
    const std::string prefix = absolute ? "" : m_directory;
    std::string exact = written;
    std::replace(exact.begin(), exact.end(), '\\', '/');
    if (platform::FileExists(prefix + exact)) {
      return;
    }
    const std::string resolved = platform::ResolvePath(prefix + written);
    if (platform::FileExists(resolved)) {
      std::string found = resolved.substr(std::min(prefix.size(), resolved.size()));
      // A name stored as UTF-8 on disk is the same name; only letter case is worth a word.
      if (found == exact || formats::Utf8ToWin1250(found) == exact) {
        return;
      }
      Warning(line0, what + " " + Q(written) + " exists only as \"" + formats::TerminalText(found) +
                         "\" (letter case differs); the player opens that file");
      return;
    }
    Add(missing_severity, line0, what + " " + Q(written) + " does not exist: " + consequence);
  }

  void CheckMedia() {
    for (const GraphNode& node : m_graph.nodes) {
      if (node.fast) {
        continue;
      }
      if (const Entry* rys = m_model.FindEntry(node.name, keys::kPicture);
          rys && !rys->value.empty()) {
        if (!engine::IsAnimationName(rys->value) &&
            formats::NamesEqual(engine::PictureExtension(rys->value), "gif")) {
          Warning(rys->line, Node(node) + ": picture " + Q(rys->value) +
                                 ": only \".gif\" in lower case animates; the player loads "
                                 "it as a still picture");
        }
        CheckFile(rys->line, Node(node) + ": picture", rys->value, Severity::kError,
                  "the player stops with an error report when it shows the node");
      }
      if (const Entry* snd = m_model.FindEntry(node.name, keys::kSound);
          snd && !snd->value.empty()) {
        CheckFile(snd->line, Node(node) + ": sound", snd->value, Severity::kError,
                  "the player stops with an error report when it shows the node");
      }
    }
    if (const Entry* midi = m_model.FindEntry(keys::kHeader, keys::kMusic)) {
      CheckFile(midi->line, "music", midi->value, Severity::kWarning,
                "the player plays it only when it lies beside the player itself");
    }
    if (const Entry* skin = m_model.FindEntry(keys::kHeader, keys::kSkin)) {
      CheckFile(skin->line, "skin", skin->value, Severity::kWarning,
                "the player uses its default skin");
    }
    if (const Section* items = m_model.FindSection(keys::kItemsSection)) {
      for (const auto& entry : items->entries) {
        if (!entry.has_equals || m_model.FindEntry(keys::kItemsSection, entry.name) != &entry) {
          continue;
        }
        formats::TStringList fields;
        fields.Delimiter = '%';
        fields.SetDelimitedText(entry.value);
        if (fields.Count() > 0) {
          CheckFile(entry.line, "item " + Q(entry.name) + ": icon", fields[0], Severity::kWarning,
                    "the player shows its placeholder icon");
        }
      }
    }
  }

  void CheckMaximum() {
    const Entry* max_entry = m_model.FindEntry(keys::kHeader, keys::kMaximum);
    const std::int32_t max = m_model.ReadInteger(keys::kHeader, keys::kMaximum, 0);
    if (max_entry == nullptr || max == 0 || !m_graph.start) {
      return;
    }
    const ScoreSearch search = FindBestScore(m_graph);
    const GraphEdge* gaining_loop = search.gaining_loop;
    const std::optional<long long>& best = search.best;
    if (gaining_loop != nullptr) {
      const GraphNode& node = m_graph.nodes[gaining_loop->from];
      const std::string key(gaining_loop->move->points_key);
      Warning(m_model.FindEntry(node.name, key)->line,
              Node(node) + ": " + key + "=" + std::to_string(gaining_loop->points) + " of button " +
                  std::string(gaining_loop->ButtonName()) +
                  " lies on a loop of moves: the score can grow without bound past Max");
    }
    if (!best) {
      return;
    }
    if (max > *best) {
      Warning(max_entry->line, "Max=" + std::to_string(max) +
                                   " is above the best score any path from Start to an end "
                                   "node reaches (" +
                                   std::to_string(*best) + ")");
    } else if (max < *best) {
      Warning(max_entry->line, "Max=" + std::to_string(max) +
                                   " is below the score that a path "
                                   "from Start to an end node reaches (" +
                                   std::to_string(*best) + ")");
    }
  }

  const formats::TStringList& m_lines;
  const formats::TMemIniFile& m_model;
  const std::string m_directory;
  const NodeGraph m_graph;
  std::vector<Finding> m_findings;
};

}  // namespace

std::string GameDirectory(const std::string& path) {
  const std::size_t separator = path.find_last_of('/');
  return separator == std::string::npos ? "" : path.substr(0, separator + 1);
}

std::vector<Finding> CheckGame(const formats::TStringList& lines, const formats::TMemIniFile& model,
                               const std::string& directory) {
  return Checker(lines, model, directory).Run();
}

std::string FormatFinding(const std::string& file, const Finding& finding) {
  return file + ":" + std::to_string(finding.line) + ": " +
         (finding.severity == Severity::kError ? "error" : "warning") + ": " + finding.message;
}

}  // namespace tw::tool
