/*
 * Reads a game's node rules from its parsed file: the kind a node's Typ letter names, whether a
 * node has a Typ at all, which move keys each kind offers, an item's two '%'-separated fields, and
 * the number in a text-line key "O_<n>". The functions share no state.
 */
#include "engine/game_rules.h"

#include <charconv>

#include "engine/texts.h"
#include "formats/ini_file.h"
#include "formats/lines.h"

namespace tw::engine {
namespace {

// The Typ text read when a node has none; a node that writes it is taken for one without.
constexpr std::string_view kMissingType = "@~~@";

constexpr std::string_view kTextLinePrefix = "O_";

}  // namespace

NodeType ParseNodeType(std::string_view typ) {
  if (typ == "S") {
    return NodeType::kChoices;
  }
  if (typ == "K") {
    return NodeType::kDirections;
  }
  if (typ == "I") {
    return NodeType::kItem;
  }
  if (typ == "E") {
    return NodeType::kEnd;
  }
  return NodeType::kOther;
}

std::optional<std::string> ReadNodeType(const formats::IniFile& game, std::string_view name) {
  std::string typ = game.ReadString(name, keys::kType, kMissingType);
  // The sentinel stands in for a missing key, so a node that writes it literally is read as having
  // no Typ.
  if (typ == kMissingType) {
    return std::nullopt;
  }
  return typ;
}

// Choice nodes take the first four entries of kMoves and direction nodes the last four; the other
// kinds take no moves.
std::span<const MoveKeys> MovesOf(NodeType type) {
  const std::span<const MoveKeys> all(kMoves);
  switch (type) {
    case NodeType::kChoices:
      return all.first(4);
    case NodeType::kDirections:
      return all.last(4);
    case NodeType::kItem:
    case NodeType::kEnd:
    case NodeType::kOther:
      break;
  }
  return {};
}

ItemDefinition ReadItemDefinition(const formats::IniFile& game, std::string_view name) {
  formats::Lines fields;
  fields.delimiter = '%';
  fields.SetFields(game.ReadString(keys::kItemsSection, name, texts::kEmptyItemDefinition));
  // A definition with fewer than two fields gets an empty string for each field that is missing.
  return {fields.Count() > 0 ? fields[0] : "", fields.Count() > 1 ? fields[1] : ""};
}

bool HandsOutNewItem(const formats::IniFile& game, std::string_view item, bool held) {
  return !held && game.ValueExists(keys::kItemsSection, item);
}

bool IsTextLineKey(std::string_view key) {
  // The prefix may be "O_" or "o_", but the underscore must be there.
  return key.size() >= kTextLinePrefix.size() && (key[0] == 'O' || key[0] == 'o') && key[1] == '_';
}

std::optional<long long> TextLineNumber(std::string_view key) {
  if (!IsTextLineKey(key)) {
    return std::nullopt;
  }
  const std::string_view digits = key.substr(kTextLinePrefix.size());
  // from_chars would take a minus sign too; "O_-0" is no key the engine reads.
  if (digits.empty() || digits[0] < '0' || digits[0] > '9' ||
      (digits.size() > 1 && digits[0] == '0')) {
    return std::nullopt;
  }
  long long number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Trailing characters, as in "O_12a", or digits beyond the range of long long give no number.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return number;
}

// The key is always written with an upper-case "O_".
std::string TextLineKey(long long line) {
  return std::string(kTextLinePrefix) + std::to_string(line);
}

}  // namespace tw::engine
