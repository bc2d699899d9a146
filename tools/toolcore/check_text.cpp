// The checks of the script's text and of the nodes' text lines.
#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "engine/game_rules.h"
#include "formats/text.h"
#include "formats/win1250.h"
#include "toolcore/check_context.h"

namespace tw::tool {
namespace {

namespace keys = engine::keys;
using Entry = formats::IniFile::Entry;

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// O_ keys that are never read or lie beyond OC, an OC beyond the last line, and text on a
// fast node.
void CheckNodeText(CheckContext& c, const GraphNode& node) {
  const std::int32_t count = c.model.ReadInteger(node.name, keys::kLineCount, 0);
  const Entry* oc = c.model.FindEntry(node.name, keys::kLineCount);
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
      c.Warning(entry->line, NodeName(node) + ": key " + Quoted(entry->name) +
                                 " is never read: text lines are O_0, O_1, ... in decimal "
                                 "without leading zeros");
      continue;
    }
    highest = std::max(highest, *number);
    if (*number >= count) {
      c.Warning(entry->line, NodeName(node) + ": " + entry->name + " lies beyond OC=" +
                                 std::to_string(count) + ": the line is not shown");
    }
  }
  if (count > 0 && highest + 1 < count) {
    const std::string what = highest < 0 ? "the node has no O_ lines"
                                         : "the last text line is O_" + std::to_string(highest);
    c.Warning(oc->line, NodeName(node) + ": OC=" + std::to_string(count) + " but " + what +
                            ": the text ends with " + std::to_string(count - highest - 1) +
                            " empty line(s)");
  }
  if (node.fast && (count > 0 || !c.model.ReadString(node.name, keys::kPicture, "").empty() ||
                    !c.model.ReadString(node.name, keys::kSound, "").empty())) {
    c.Warning(c.model.FindEntry(node.name, keys::kFast)->line,
              NodeName(node) + " is fast: its text, picture and sound are never shown");
  }
}

}  // namespace

// Text that the parser drops without a word, and text in the wrong encoding.
void CheckScriptText(CheckContext& c) {
  std::optional<std::size_t> first_ignored;
  std::size_t ignored = 0;
  for (std::size_t i = 0; i < c.lines.Count(); ++i) {
    const std::string_view line = formats::TrimBlanks(c.lines[i]);
    if (i == 0 && c.lines[i].starts_with(kUtf8ByteOrderMark)) {
      c.Warning(i,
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
    c.Warning(*first_ignored, std::to_string(ignored) +
                                  " line(s) of text before the first section header: the "
                                  "player ignores them");
  }
  // Windows-1250 Polish text hardly ever forms valid UTF-8 sequences; a text that holds
  // some and no byte that UTF-8 cannot hold was almost surely saved as UTF-8.
  std::optional<std::size_t> first_utf8;
  for (std::size_t i = 0; i < c.lines.Count(); ++i) {
    std::string_view line = c.lines[i];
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
    c.Warning(*first_utf8,
              "the text looks like UTF-8; the player reads Windows-1250, so letters with "
              "diacritics will show wrongly");
  }
}

void CheckTextLines(CheckContext& c) {
  for (const GraphNode& node : c.graph.nodes) {
    CheckNodeText(c, node);
  }
}

}  // namespace tw::tool
