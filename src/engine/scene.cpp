// The scene engine: Dalej, the node's text and media, the action pages and the item step.
#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/game.h"
#include "engine/limits.h"
#include "engine/texts.h"
#include "formats/win1250.h"
#include "platform/path_resolver.h"

namespace tw::engine {
namespace {

// The extension of a picture name as written: from the last "." that follows the last
// separator, the "." included; empty when there is none.
std::string Extension(const std::string& name) {
  std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos)
    return "";
  std::size_t separator = name.find_last_of("\\/:");
  if (separator != std::string::npos && separator > dot)
    return "";
  return name.substr(dot);
}

// The line number of a key "O_<n>" (any letter case, n decimal without leading zeros), or -1.
long long LineNumberOfKey(const std::string& key) {
  if (key.size() < 3 || (key[0] != 'O' && key[0] != 'o') || key[1] != '_')
    return -1;
  std::string_view digits(key.data() + 2, key.size() - 2);
  if (digits.size() > 1 && digits[0] == '0')
    return -1;
  long long number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || number < 0)
    return -1;
  return number;
}

}  // namespace

std::vector<std::string> Game::CollectLines(const std::string& name) const {
  std::int32_t count = m_game_model.ReadInteger(name, "OC", 0);
  if (count <= 0)
    return {};
  // Keys beyond the highest "O_" present could only give empty lines at the end; a huge
  // "OC" must not make us build millions of them, nor may a huge "O_" key.
  long long highest = -1;
  if (const auto* section = m_game_model.FindSection(name)) {
    for (const auto& entry : section->entries) {
      if (entry.has_equals)
        highest = std::max(highest, LineNumberOfKey(entry.name));
    }
  }
  long long limit = std::min<long long>({count, highest + 1, kMaxNodeLines});
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(limit));
  for (long long i = 0; i < limit; ++i) {
    lines.push_back(m_game_model.ReadString(name, "O_" + std::to_string(i), ""));
  }
  return lines;
}

void Game::Dalej(const std::string& name) {
  // An item node that passes the player straight on shows its Jump next. Walking that chain
  // node after node here does what one nested call a node would, without a stack that grows
  // with the chain; a chain that comes back to a node already in it would never end.
  std::set<std::string> passed;  // upper-cased names of the item nodes that passed on
  std::string node = name;
  std::string next;
  while (ShowNode(node, passed, next)) {
    passed.insert(formats::Win1250UpperCase(node));
    node = std::move(next);
  }
}

bool Game::ShowNode(const std::string& name, const std::set<std::string>& passed,
                    std::string& next) {
  std::string typ = m_game_model.ReadString(name, "Typ", texts::kMissingType);
  if (typ == texts::kMissingType)
    return false;
  if (passed.contains(formats::Win1250UpperCase(name))) {
    throw tw::Error("Item nodes pass on to each other in a loop (at node \"" + name + "\")");
  }
  m_current_node = name;
  bool fast = m_game_model.ReadBool(name, "Fast", false);

  if (!fast) {
    m_stage.SetText({});
    m_stage.SelectPicturePage(PicturePage::Nic);
    m_stage.ClearAnimation();
    m_stage.SetText(CollectLines(name));
    std::string picture = m_game_model.ReadString(name, "Rys", "");
    std::string sound = m_game_model.ReadString(name, "Snd", "");
    if (picture.empty()) {
      m_stage.SelectPicturePage(PicturePage::Nic);
    } else {
      m_stage.SelectPicturePage(PicturePage::RysT);
      // The animation test looks at the name as the game writes it, letter case included.
      if (Extension(picture) == ".gif") {
        m_stage.SelectPicturePage(PicturePage::Anim);
        m_stage.LoadAnimation(platform::ResolvePath(picture));
      } else {
        m_stage.LoadStillPicture(platform::ResolvePath(picture));
      }
    }
    if (!sound.empty())
      m_stage.PlaySound(platform::ResolvePath(sound));
  }

  if (typ == "S") {
    m_stage.SelectActionPage(ActionPage::Syt);
    const ActionButton buttons[] = {ActionButton::b1, ActionButton::b2, ActionButton::b3,
                                    ActionButton::b4};
    for (int i = 1; i <= 4; ++i) {
      std::string key = "s" + std::to_string(i) + "e";
      m_stage.SetButtonVisible(buttons[i - 1], m_game_model.ReadBool(name, key, false));
    }
    for (int i = 1; i <= 4; ++i) {
      m_stage.SetChoiceLabel(i, m_game_model.ReadString(name, "s" + std::to_string(i), ""));
    }
  } else if (typ == "I") {
    m_stage.SelectActionPage(ActionPage::Przedm);
    std::string item = m_game_model.ReadString(name, "NP", "");
    const bool new_item =
        FindItem(item) == -1 && m_game_model.ValueExists(texts::kItemsSection, item);
    if (new_item)
      AddItem(item);
    // A held or undefined item passes the player on at once; a new one only on a fast node.
    if (!new_item || fast) {
      next = m_game_model.ReadString(name, "Jump", "");
      return true;
    }
  } else if (typ == "K") {
    m_stage.SelectActionPage(ActionPage::Kierunki);
    m_stage.SetButtonVisible(ActionButton::BG, m_game_model.ReadBool(name, "ge", false));
    m_stage.SetButtonVisible(ActionButton::BD, m_game_model.ReadBool(name, "de", false));
    m_stage.SetButtonVisible(ActionButton::BL, m_game_model.ReadBool(name, "le", false));
    m_stage.SetButtonVisible(ActionButton::BP, m_game_model.ReadBool(name, "re", false));
  } else if (typ == "E") {
    m_stage.SelectActionPage(ActionPage::Koniec);
  }
  return false;
}

}  // namespace tw::engine
