// The media of the nodes one move away, for a front end that reads and decodes them before the
// player moves. Every rule is the scene engine's own: the keys it reads, the animation test on
// the picture's name, the path resolver, the item nodes that pass the player on.
#include "engine/next_media.h"

#include <algorithm>
#include <set>

#include "engine/game.h"
#include "engine/game_rules.h"
#include "engine/picture_format.h"
#include "formats/ini_file.h"
#include "formats/win1250.h"

namespace tw::engine {
namespace {

using Kind = NodeMediaFile::Kind;

// Every look-up of a node reads its whole name, and a move reads a dozen keys of several nodes:
// names longer than any game's own (a hostile game's, of megabytes) are not followed, nor are
// chains of item nodes longer than a front end could keep ready.
constexpr std::size_t kMaxFollowedName = 1024;
constexpr int kMaxFollowedChain = 64;

class MediaWalk {
 public:
  explicit MediaWalk(const Game& game) : m_game(game), m_model(game.GameModel()) {}

  // The picture (or animation) and the sound that showing `node` hands to the stage.
  void AddMediaOf(const std::string& node) {
    const std::string picture = m_model.ReadString(node, keys::kPicture, "");
    if (!picture.empty()) {
      Add(IsAnimationName(picture) ? Kind::Animation : Kind::StillPicture, picture);
    }
    const std::string sound = m_model.ReadString(node, keys::kSound, "");
    if (!sound.empty()) {
      Add(Kind::Sound, sound);
    }
  }

  // What showing `node` shows, through the item nodes that pass the player on. With
  // `empty_inventory` the walk starts a new play-through, which holds nothing.
  void AddShownBy(std::string node, bool empty_inventory) {
    std::set<std::string> entered;  // upper-cased names, as the scene engine finds a loop
    std::set<std::string> handed_out;
    for (int step = 0; step < kMaxFollowedChain && node.size() <= kMaxFollowedName; ++step) {
      const std::optional<std::string> typ = ReadNodeType(m_model, node);
      if (!typ || !entered.insert(formats::Win1250UpperCase(node)).second) {
        return;
      }
      const bool fast = m_model.ReadBool(node, keys::kFast, false);
      if (!fast) {
        AddMediaOf(node);
      }
      if (ParseNodeType(*typ) != NodeType::kItem) {
        return;
      }
      const std::string item = m_model.ReadString(node, keys::kItem, "");
      // An item handed out earlier in the chain is held by the time the walk comes back to it.
      const bool held =
          handed_out.contains(item) || (!empty_inventory && m_game.FindItem(item) != -1);
      const bool new_item = HandsOutNewItem(m_model, item, held);
      if (new_item) {
        handed_out.insert(item);
      }
      if (!ItemNodePassesOn(new_item, fast)) {
        return;
      }
      node = m_model.ReadString(node, keys::kJump, "");
    }
  }

  // The moves that the action page offers, each read from the current node's keys.
  void AddMovesOfPage(const SceneState& scene) {
    if (scene.page_node.empty() || scene.page_node.size() > kMaxFollowedName ||
        scene.current_node.size() > kMaxFollowedName) {
      return;
    }
    const std::optional<std::string> typ = ReadNodeType(m_model, scene.page_node);
    if (!typ) {
      return;
    }
    const NodeType page = ParseNodeType(*typ);
    for (const MoveKeys& move : MovesOf(page)) {
      if (!m_model.ReadBool(scene.page_node, move.visible_key, false)) {
        continue;
      }
      const std::string required = m_model.ReadString(scene.current_node, move.required_key, "");
      if (!required.empty() && m_game.FindItem(required) == -1) {
        continue;  // only the banner saying what is missing
      }
      AddShownBy(m_model.ReadString(scene.current_node, move.target_key, ""), false);
    }
    if (page == NodeType::kItem) {
      AddShownBy(m_model.ReadString(scene.current_node, keys::kJump, ""), false);
    } else if (page == NodeType::kEnd) {
      // Playing again loads the game afresh: its Start with nothing held.
      AddShownBy(std::string(keys::kStartNode), true);
    }
  }

  std::vector<NodeMediaFile> Take() { return std::move(m_files); }

 private:
  void Add(Kind kind, const std::string& name) {
    NodeMediaFile file{kind, m_game.FindInGameFolder(name)};
    if (std::find(m_files.begin(), m_files.end(), file) == m_files.end()) {
      m_files.push_back(std::move(file));
    }
  }

  const Game& m_game;
  const formats::IniFile& m_model;
  std::vector<NodeMediaFile> m_files;
};

}  // namespace

std::vector<NodeMediaFile> NextNodesMedia(const Game& game) {
  MediaWalk walk(game);
  const SceneState scene = game.Scene();
  if (!scene.shown_node.empty() && scene.shown_node.size() <= kMaxFollowedName) {
    walk.AddMediaOf(scene.shown_node);
  }
  walk.AddMovesOfPage(scene);
  return walk.Take();
}

}  // namespace tw::engine
