/*
 * Stands in for the player's windows in a terminal: each call the engine makes to show something
 * becomes a printed line, and missing media files throw tw::Error as the player would. It keeps
 * what the engine set: main-window visibility, the current action page, eight button flags, four
 * choice labels and the inventory captions. CanClick, CanClickItem, CanClickEnd and ActionsLine
 * answer from that state. Answers to questions come from CommandSource lines. Game text is
 * Windows-1250 and goes through GameText, while paths and readme lines go through DisplayText,
 * which keeps text that is already UTF-8.
 */
#include "terminal_stage.h"

#include <algorithm>
#include <cctype>

#include "engine/file_limits.h"
#include "formats/error.h"
#include "formats/mem_ini_file.h"
#include "formats/string_list.h"
#include "formats/win1250.h"
#include "platform/files.h"

namespace tw::tool {
namespace {

using engine::ActionButton;
using engine::ActionPage;

// Picture formats that the main window's still-picture page reads, by extension.
constexpr const char* kStillPictureExtensions[] = {"bmp", "ico",  "wmf", "emf",
                                                   "jpg", "jpeg", "gif"};

// Keys of the game-information window, in its order.
constexpr const char* kGameInfoKeys[] = {"Nazwa", "Xywa", "Imie", "Nazw", "Miasto", "Mail",
                                         "WWW",   "Tlen", "GG",   "Opis", "Data"};

// Checks only the byte structure. The lead byte gives the count of continuation bytes (0xxxxxxx 0,
// 110xxxxx 1, 1110xxxx 2, 11110xxx 3), and any other lead byte gets the sentinel 9 and fails.
bool IsValidUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t extra = c < 0x80         ? 0
                        : (c >> 5) == 6  ? 1
                        : (c >> 4) == 14 ? 2
                        : (c >> 3) == 30 ? 3
                                         : 9;
    // For a multibyte sequence, every continuation byte must lie inside the text: a lone "\xC3" as
    // the last byte gives i+1 == size and fails. The +1 keeps a single ASCII byte from ever
    // failing this test.
    if (extra == 9 || i + extra >= text.size() + (extra == 0 ? 1 : 0))
      return false;
    // Each continuation byte must have the form 10xxxxxx.
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
        return false;
    }
    i += 1 + extra;
  }
  return true;
}

std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  // Strips every byte up to the space, control bytes included. The unsigned cast keeps bytes at or
  // above 0x80 (Windows-1250 letters) from counting as blanks.
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
    ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
    --end;
  return text.substr(begin, end - begin);
}

// A slash after the last dot means the dot belongs to a directory, so "a.b/c" has no extension.
// Only '/' counts as a separator here.
std::string LowerExtension(const std::string& path) {
  std::size_t dot = path.find_last_of('.');
  std::size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && slash > dot))
    return "";
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// The enum value indexes m_visible. Indices 0 to 3 are the choice buttons and 4 to 7 are the
// directions up, down, left and right, in that order.
int ButtonIndex(ActionButton button) {
  return static_cast<int>(button);
}

}  // namespace

std::string GameText(const std::string& text) {
  return formats::Win1250ToUtf8(text);
}

// Any ASCII text is valid UTF-8 and passes unchanged. A Windows-1250 byte that breaks the UTF-8
// structure makes the whole text convert.
std::string DisplayText(const std::string& text) {
  return IsValidUtf8(text) ? text : formats::Win1250ToUtf8(text);
}

bool CommandSource::Next(std::string& command) {
  std::string line;
  while (std::getline(m_in, line)) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      // A '#' starts a comment only at the line start or after a space or tab: "yes  # answer"
      // gives "yes", while "a#b" stays whole.
      if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
        line.resize(i);
        break;
      }
    }
    line = Trim(line);
    if (!line.empty()) {
      command = line;
      return true;
    }
  }
  // False only when the stream ends; blank and comment-only lines are skipped, not returned.
  return false;
}

void TerminalStage::Print(const std::string& line) const {
  std::fputs(line.c_str(), m_out);
  std::fputc('\n', m_out);
  // Flushes each line, so the output shows at once.
  std::fflush(m_out);
}

bool TerminalStage::CanClick(ActionButton button) const {
  if (!m_main_visible)
    return false;
  // A choice button counts only on the Syt page and a direction only on the Kierunki page. It must
  // also be visible while the main window is shown.
  bool choice = ButtonIndex(button) < 4;
  ActionPage page = choice ? ActionPage::Syt : ActionPage::Kierunki;
  return m_page == page && m_visible[ButtonIndex(button)];
}

bool TerminalStage::CanClickItem() const {
  return m_main_visible && m_page == ActionPage::Przedm;
}

bool TerminalStage::CanClickEnd() const {
  return m_main_visible && m_page == ActionPage::Koniec;
}

std::string TerminalStage::ActionsLine() const {
  if (!m_main_visible)
    return "actions: (welcome window: open)";
  std::string offered;
  auto add = [&](const std::string& action) {
    if (!offered.empty())
      offered += "  ";
    offered += action;
  };
  switch (m_page) {
    // Choice labels are numbered from 1, for example "1) Go  3) Wait" when the second is hidden.
    case ActionPage::Syt:
      for (int i = 0; i < 4; ++i) {
        if (m_visible[i])
          add(std::to_string(i + 1) + ") " + GameText(m_labels[i]));
      }
      break;
    case ActionPage::Kierunki: {
      const char* names[] = {"up", "down", "left", "right"};
      for (int i = 0; i < 4; ++i) {
        if (m_visible[4 + i])
          add(names[i]);
      }
      break;
    }
    case ActionPage::Przedm:
      add("ok");
      break;
    case ActionPage::Koniec:
      add("end");
      break;
    // This page offers nothing, so the line reads "actions: (none)".
    case ActionPage::TabSheet1:
      break;
  }
  return "actions: " + (offered.empty() ? std::string("(none)") : offered);
}

// A node shown without clearing the text box is announced here, the first time the engine selects
// a page or adds an item for it. m_announced keeps it from being printed twice.
void TerminalStage::AnnounceFastNode() {
  if (m_game == nullptr || m_game->CurrentNode() == m_announced)
    return;
  m_announced = m_game->CurrentNode();
  Print("== node " + GameText(m_announced) + " (fast) ==");
}

void TerminalStage::SetText(const std::vector<std::string>& lines) {
  // A shown node first empties the text box, then fills it.
  if (lines.empty() && !m_text_cleared) {
    m_text_cleared = true;
    m_announced = m_game != nullptr ? m_game->CurrentNode() : "";
    Print("== node " + GameText(m_announced) + " ==");
    return;
  }
  m_text_cleared = false;
  for (const std::string& line : lines) {
    // An empty line prints "|" with no trailing space.
    Print(line.empty() ? "|" : "| " + GameText(line));
  }
}

void TerminalStage::SelectPicturePage(engine::PicturePage) {}

void TerminalStage::ClearAnimation() {}

void TerminalStage::LoadAnimation(const std::string& path) {
  if (!platform::FileExists(path))
    throw tw::Error("Cannot open file " + path);
  Print("[animation: " + DisplayText(path) + "]");
}

// The extension test comes before the existence test, so "x.png" fails on its extension even when
// the file exists.
void TerminalStage::LoadStillPicture(const std::string& path) {
  std::string extension = LowerExtension(path);
  if (std::find(std::begin(kStillPictureExtensions), std::end(kStillPictureExtensions),
                extension) == std::end(kStillPictureExtensions)) {
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('/');
    // The message keeps the extension as written: "a.PNG" gives "(.PNG)", and a name without an
    // extension gives "(.)".
    std::string written = (dot == std::string::npos || (slash != std::string::npos && slash > dot))
                              ? ""
                              : path.substr(dot + 1);
    throw tw::Error("Unknown picture file extension (." + written + ")");
  }
  if (!platform::FileExists(path))
    throw tw::Error("Cannot open file " + path);
  Print("[picture: " + DisplayText(path) + "]");
}

void TerminalStage::PlaySound(const std::string& path) {
  if (!platform::FileExists(path))
    throw tw::Error("Cannot open the sound file " + path);
  Print("[sound: " + DisplayText(path) + "]");
}

void TerminalStage::PlayMusic(const std::string& path) {
  // Unlike sounds, music is not checked for existence.
  Print("[music: " + DisplayText(path) + "]");
}

void TerminalStage::StopMusic() {
  Print("[music stopped]");
}

void TerminalStage::SelectActionPage(ActionPage page) {
  AnnounceFastNode();
  m_page = page;
}

void TerminalStage::SetButtonVisible(ActionButton button, bool visible) {
  m_visible[ButtonIndex(button)] = visible;
}

void TerminalStage::SetChoiceLabel(int index, const std::string& text) {
  // The index is 1-based, and indices outside 1 to 4 are ignored.
  if (index >= 1 && index <= 4)
    m_labels[index - 1] = text;
}

void TerminalStage::ClearInventory() {
  m_inventory.clear();
}

void TerminalStage::AddInventoryEntry(const std::string& caption, const std::string& icon_path,
                                      const std::string& description) {
  AnnounceFastNode();
  // Only captions are kept, so RemoveInventoryEntry can name what it removes.
  m_inventory.push_back(caption);
  // A missing icon is not an error; it is shown as "placeholder".
  std::string icon = icon_path.empty() || !platform::FileExists(icon_path) ? "placeholder"
                                                                           : DisplayText(icon_path);
  Print("[inventory +] " + GameText(caption) + " (icon: " + icon +
        "; description: " + GameText(description) + ")");
}

void TerminalStage::RemoveInventoryEntry(int index) {
  // The index is 0-based, and an index out of range is ignored without output.
  if (index < 0 || static_cast<std::size_t>(index) >= m_inventory.size())
    return;
  Print("[inventory -] " + GameText(m_inventory[static_cast<std::size_t>(index)]));
  m_inventory.erase(m_inventory.begin() + index);
}

void TerminalStage::ShowBanner(const std::string& text) {
  Print("[banner] " + GameText(text));
}

void TerminalStage::ShowInformation(const std::string& text) {
  formats::TStringList lines;
  // Splits the text into lines the way TStringList does, and prints each line on its own.
  lines.LoadFromStream(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  for (const std::string& line : lines.Lines)
    Print("[info] " + GameText(line));
}

bool TerminalStage::AskYesNo(const std::string& text) {
  if (m_interactive) {
    std::fputs(("[question] " + GameText(text) + " (yes/no) ").c_str(), m_out);
    std::fflush(m_out);
  }
  std::string answer;
  bool answered = m_commands.Next(answer);
  // Only the exact word "yes" means yes: "y", "Yes", any other answer and the end of input all
  // mean no.
  bool yes = answered && answer == "yes";
  // Input read from a file is not echoed, so the question and the answer taken are printed
  // together afterwards.
  if (!m_interactive) {
    Print("[question] " + GameText(text) + " -> " +
          (answered ? (yes ? "yes" : "no") : "no (end of input)"));
  }
  return yes;
}

void TerminalStage::SetCaption(const std::string& caption) {
  Print("[caption] " + GameText(caption));
}

void TerminalStage::SetMainWindowVisible(bool visible) {
  // Only changes are printed, so repeated calls stay quiet; the two setters below work the same
  // way.
  if (visible == m_main_visible)
    return;
  m_main_visible = visible;
  Print(visible ? "[main window shown]" : "[main window hidden]");
}

void TerminalStage::SetWelcomeVisible(bool visible) {
  if (visible == m_welcome_visible)
    return;
  m_welcome_visible = visible;
  Print(visible ? "[welcome shown]" : "[welcome hidden]");
}

void TerminalStage::SetReadmeEnabled(bool enabled) {
  if (enabled == m_readme_enabled)
    return;
  m_readme_enabled = enabled;
  Print(enabled ? "[readme enabled]" : "[readme disabled]");
}

void TerminalStage::ShowReadme(const std::string& path) {
  // Printed before the read, so a failed read still names the file.
  Print("[readme: " + DisplayText(path) + "]");
  // A long readme is shown cut, as the main window's viewer shows it.
  const platform::RegularFileRead read =
      platform::TryReadRegularFile(path, engine::kMaxReadmeBytes, platform::Oversize::KeepStart);
  // An oversized readme is cut to its first kMaxReadmeBytes bytes rather than failing. Any other
  // read problem throws.
  if (read.problem != platform::ReadProblem::None)
    throw tw::Error(platform::ReadProblemMessage(path, read, engine::kMaxReadmeBytes));
  formats::TStringList lines;
  lines.LoadFromStream(read.bytes);
  for (const std::string& line : lines.Lines) {
    Print(line.empty() ? "|" : "| " + DisplayText(line));
  }
}

void TerminalStage::ShowGameInfo(const formats::TMemIniFile& game) {
  Print("[game info]");
  // Keys are printed in kGameInfoKeys order from the Projekt section, and empty values are
  // skipped.
  for (const char* key : kGameInfoKeys) {
    std::string value = game.ReadString("Projekt", key, "");
    if (!value.empty())
      Print("  " + std::string(key) + ": " + GameText(value));
  }
}

void TerminalStage::ShowAbout() {
  Print("[about] Talewright Reader");
}

std::string TerminalStage::ChooseGameFile() {
  std::string chosen = std::move(m_pending_open);
  // A moved-from string is only valid, not necessarily empty, so the clear makes sure the pending
  // name is used at most once.
  m_pending_open.clear();
  // The open dialog only lets an existing file through.
  if (!platform::FileExists(chosen)) {
    // The message names the file as shown (m_pending_shown), not the resolved path. The empty
    // result means that no file was chosen.
    Print("[open: no such file: " + DisplayText(m_pending_shown) + "]");
    return "";
  }
  return chosen;
}

void TerminalStage::ApplySkin(const formats::TMemIniFile&) {}

}  // namespace tw::tool
