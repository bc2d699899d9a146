// The scene engine: showing a node, the node's text and media, the action pages and the item step.
// A media file that fails is reported and the node is still shown whole.
#include <algorithm>

#include "engine/game.h"
#include "engine/game_rules.h"
#include "engine/limits.h"
#include "engine/media_step.h"
#include "engine/picture_format.h"
#include "engine/texts.h"
#include "formats/win1250.h"

namespace tw::engine {

std::vector<std::string> Game::CollectLines(const std::string& name) const {
  std::int32_t count = m_game_model.ReadInteger(name, keys::kLineCount, 0);
  if (count <= 0)
    return {};
  // Keys beyond the highest "O_" present could only give empty lines at the end; a huge
  // "OC" must not make us build millions of them, nor may a huge "O_" key.
  long long highest = -1;
  if (const auto* section = m_game_model.FindSection(name)) {
    for (const auto& entry : section->entries) {
      if (entry.has_equals)
        highest = std::max(highest, TextLineNumber(entry.name).value_or(-1));
    }
  }
  long long limit = std::min<long long>({count, highest + 1, kMaxNodeLines});
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(limit));
  for (long long i = 0; i < limit; ++i) {
    lines.push_back(m_game_model.ReadString(name, TextLineKey(i), ""));
  }
  return lines;
}

void Game::ShowNode(const std::string& name) {
  // An item node that passes the player straight on shows its Jump next. Walking that chain
  // node after node here does what one nested call a node would, without a stack that grows
  // with the chain; a chain that comes back to a node already in it would never end.
  std::set<std::string> passed;  // upper-cased names of the item nodes that passed on
  std::string node = name;
  std::string next;
  while (EnterNode(node, passed, next)) {
    passed.insert(formats::Win1250UpperCase(node));
    node = std::move(next);
  }
}

bool Game::EnterNode(const std::string& name, const std::set<std::string>& passed,
                     std::string& next) {
  const std::optional<std::string> typ = ReadNodeType(m_game_model, name);
  if (!typ)
    return false;
  if (passed.contains(formats::Win1250UpperCase(name))) {
    throw tw::Error(std::string(texts::kItemLoop) + name + std::string(texts::kItemLoopEnd));
  }
  m_current_node = m_names.Intern(name);
  bool fast = m_game_model.ReadBool(name, keys::kFast, false);

  if (!fast) {
    m_shown_node = m_current_node;
    ShowTextAndMedia(name, /*play_sound=*/true);
  }

  const NodeType type = ParseNodeType(*typ);
  if (type != NodeType::kOther)
    m_page_node = m_current_node;
  SelectPageOf(name, type);
  if (type == NodeType::kItem) {
    std::string item = m_game_model.ReadString(name, keys::kItem, "");
    const bool new_item = HandsOutNewItem(m_game_model, item, FindItem(item) != -1);
    if (new_item)
      AddItem(item);
    if (ItemNodePassesOn(new_item, fast)) {
      next = m_game_model.ReadString(name, keys::kJump, "");
      return true;
    }
  }
  return false;
}

void Game::EmptyTextAndMedia() {
  m_stage.SetText({});
  m_stage.SelectPicturePage(PicturePage::None);
  m_stage.ClearAnimation();
}

void Game::ShowEmptyPlace() {
  EmptyTextAndMedia();
  m_stage.SetText({});
}

void Game::ShowTextAndMedia(const std::string& name, bool play_sound) {
  EmptyTextAndMedia();
  m_stage.SetText(CollectLines(name));
  std::string picture = m_game_model.ReadString(name, keys::kPicture, "");
  std::string sound = m_game_model.ReadString(name, keys::kSound, "");
  if (picture.empty()) {
    m_stage.SelectPicturePage(PicturePage::None);
  } else {
    m_stage.SelectPicturePage(PicturePage::Still);
    const std::string path = FindInGameFolder(picture);
    // The animation test looks at the name as the game writes it, letter case included.
    if (IsAnimationName(picture)) {
      m_stage.SelectPicturePage(PicturePage::Animation);
      RunMediaStep(m_stage, path, m_game_folder, [&] { m_stage.LoadAnimation(path); });
    } else {
      RunMediaStep(m_stage, path, m_game_folder, [&] { m_stage.LoadStillPicture(path); });
    }
  }
  if (play_sound && !sound.empty()) {
    const std::string path = FindInGameFolder(sound);
    RunMediaStep(m_stage, path, m_game_folder, [&] { m_stage.PlaySound(path); });
  }
}

void Game::SelectPageOf(const std::string& name, NodeType type) {
  switch (type) {
    case NodeType::kChoices: {
      m_stage.SelectActionPage(ActionPage::Choices);
      const auto moves = MovesOf(type);
      for (const MoveKeys& move : moves) {
        m_stage.SetButtonVisible(move.button, m_game_model.ReadBool(name, move.visible_key, false));
      }
      for (const MoveKeys& move : moves) {
        m_stage.SetChoiceLabel(move.number, m_game_model.ReadString(name, move.label_key, ""));
      }
      break;
    }
    case NodeType::kItem:
      m_stage.SelectActionPage(ActionPage::Item);
      break;
    case NodeType::kDirections:
      m_stage.SelectActionPage(ActionPage::Directions);
      for (const MoveKeys& move : MovesOf(type)) {
        m_stage.SetButtonVisible(move.button, m_game_model.ReadBool(name, move.visible_key, false));
      }
      break;
    case NodeType::kEnd:
      m_stage.SelectActionPage(ActionPage::End);
      break;
    case NodeType::kOther:
      break;
  }
}

}  // namespace tw::engine
