#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/stage.h"

namespace tw::formats {
class IniFile;
}

// How a game file is read: its fixed sections, the keys of its header and of its nodes, the
// node types and the eight moves. The engine plays games by these rules; the authors' tool
// checks, draws and plays them by the same ones. Names here are looked up without regard to
// letter case (the INI model's rule); node types are compared byte for byte.
namespace tw::engine {

namespace keys {

// Sections with fixed names.
inline constexpr std::string_view kHeader = "Projekt";
inline constexpr std::string_view kItemsSection = "@Items";
inline constexpr std::string_view kStartNode = "Start";

// Keys of the header.
inline constexpr std::string_view kTitle = "Nazwa";
inline constexpr std::string_view kPenName = "Xywa";
inline constexpr std::string_view kMaximum = "Max";
inline constexpr std::string_view kSkin = "Skin";
inline constexpr std::string_view kMusic = "MIDI";
// The author's data, which only the game-information window shows.
inline constexpr std::string_view kFirstName = "Imie";
inline constexpr std::string_view kSurname = "Nazw";
inline constexpr std::string_view kTown = "Miasto";
inline constexpr std::string_view kMail = "Mail";
inline constexpr std::string_view kWebsite = "WWW";
inline constexpr std::string_view kTlen = "Tlen";
inline constexpr std::string_view kGaduGadu = "GG";
inline constexpr std::string_view kDescription = "Opis";
inline constexpr std::string_view kDate = "Data";
// The keys that the game-information window shows, in its order.
inline constexpr std::array<std::string_view, 11> kGameInfo = {
    kTitle,   kPenName, kFirstName, kSurname,     kTown, kMail,
    kWebsite, kTlen,    kGaduGadu,  kDescription, kDate};

// Keys of a node.
inline constexpr std::string_view kType = "Typ";
inline constexpr std::string_view kFast = "Fast";
inline constexpr std::string_view kLineCount = "OC";
inline constexpr std::string_view kPicture = "Rys";
inline constexpr std::string_view kSound = "Snd";
inline constexpr std::string_view kItem = "NP";    // the item that an item node hands out
inline constexpr std::string_view kJump = "Jump";  // where an item node passes the player on

}  // namespace keys

// What a node offers, by its Typ: choices ("S"), directions ("K"), an item ("I") or the end
// ("E"). Any other Typ is kOther: the node is shown but keeps the earlier node's buttons.
enum class NodeType { kChoices, kDirections, kItem, kEnd, kOther };

// The type of a Typ text, compared byte for byte ("s" is kOther).
NodeType ParseNodeType(std::string_view typ);

// The Typ text of node `name` as the scene engine reads it, or nothing when `name` names no
// node: no such section, no Typ key, or the one Typ text that the engine cannot tell from a
// missing key.
std::optional<std::string> ReadNodeType(const formats::IniFile& game, std::string_view name);

// One of the eight moves: the button that makes it and the keys of the current node it reads.
// A choice and the direction of the same number share the keys of points and items.
struct MoveKeys {
  ActionButton button;
  std::string_view button_name;   // "b1".."b4", "BG", "BD", "BL", "BP" (the window's names)
  std::string_view direction;     // "up", "down", "left", "right"; empty for a choice
  int number;                     // 1..4
  std::string_view visible_key;   // the button shows when this flag is true
  std::string_view target_key;    // the node that the move leads to
  std::string_view label_key;     // the choice's label; empty for a direction
  std::string_view points_key;    // points added by the move
  std::string_view required_key;  // an item the player must hold
  std::string_view uses_up_key;   // true: the move uses that item up
  std::string_view missing_key;   // the banner when the item is missing
};

// The moves in the order of ActionButton: the four choices, then the four directions.
inline constexpr std::array<MoveKeys, 8> kMoves = {{
    {ActionButton::Choice1, "b1", "", 1, "s1e", "s1a", "s1", "p1", "W1P", "W1U", "UT1"},
    {ActionButton::Choice2, "b2", "", 2, "s2e", "s2a", "s2", "p2", "W2P", "W2U", "UT2"},
    {ActionButton::Choice3, "b3", "", 3, "s3e", "s3a", "s3", "p3", "W3P", "W3U", "UT3"},
    {ActionButton::Choice4, "b4", "", 4, "s4e", "s4a", "s4", "p4", "W4P", "W4U", "UT4"},
    {ActionButton::Up, "BG", "up", 1, "ge", "gjmp", "", "p1", "W1P", "W1U", "UT1"},
    {ActionButton::Down, "BD", "down", 2, "de", "djmp", "", "p2", "W2P", "W2U", "UT2"},
    {ActionButton::Left, "BL", "left", 3, "le", "ljmp", "", "p3", "W3P", "W3U", "UT3"},
    {ActionButton::Right, "BP", "right", 4, "re", "rjmp", "", "p4", "W4P", "W4U", "UT4"},
}};

// The move of `button`.
constexpr const MoveKeys& MoveOf(ActionButton button) {
  return kMoves[static_cast<std::size_t>(button)];
}

// The four directions of a directions page, in the order of their buttons.
enum class Direction { Up, Down, Left, Right };

// The choices of a choices page, numbered from 1.
inline constexpr int kChoiceCount = 4;

// The button of choice `number` (1 to kChoiceCount), and the button of `direction`.
constexpr ActionButton ChoiceButton(int number) {
  return static_cast<ActionButton>(number - 1);
}
constexpr ActionButton DirectionButton(Direction direction) {
  return static_cast<ActionButton>(static_cast<int>(ActionButton::Up) +
                                   static_cast<int>(direction));
}

// The moves that a node of type `type` offers: the choices of kChoices, the directions of
// kDirections, none for the other types.
std::span<const MoveKeys> MovesOf(NodeType type);

// Whether an item node hands out `item` as a new one: the player holds none by that name
// (`held` says) and "@Items" defines it.
bool HandsOutNewItem(const formats::IniFile& game, std::string_view item, bool held);

// Whether an item node passes the player straight on to its Jump: at once when its item is no
// new one (held already, or not defined in "@Items"), and after handing a new one out only when
// the node is fast.
constexpr bool ItemNodePassesOn(bool new_item, bool fast) {
  return !new_item || fast;
}

// An item as "@Items" defines it: its icon file as the game names it (empty for none) and its
// description.
struct ItemDefinition {
  std::string icon;
  std::string description;
};

// The definition of item `name` in "@Items" (the key looked up without regard to letter case),
// split as the inventory splits it; two empty fields when the key is missing.
ItemDefinition ReadItemDefinition(const formats::IniFile& game, std::string_view name);

// Text lines: keys "O_0", "O_1", ... fill a node's text, as many as its "OC" says.
// Whether `key` is written like a text-line key: "O_" in either letter case, then anything.
bool IsTextLineKey(std::string_view key);
// The line that key `key` fills: "O_<n>" in either letter case, n decimal without sign or
// leading zeros; nothing for any other key, those written like one (IsTextLineKey) included.
std::optional<long long> TextLineNumber(std::string_view key);
// The key of text line `line`.
std::string TextLineKey(long long line);

}  // namespace tw::engine
