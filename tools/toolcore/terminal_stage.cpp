/*
 * Implements the terminal stage that the engine Game draws on, turning each display call into
 * printed lines and keeping just enough state to say what a player could click: the main and
 * welcome window flags, the shown action page, button visibility, choice labels and inventory
 * captions. CommandSource reads script or terminal lines, drops comments and blanks, and can be
 * stopped by a polled request; AskYesNo reads its answer from the same source, so a question uses
 * up the next command line. Media calls check that files exist and print names relative to the
 * game folder, and game strings are converted from Windows-1250 for display.
 */
#include "toolcore/terminal_stage.h"

#include <algorithm>
#include <cctype>

#include "base/error.h"
#include "engine/file_limits.h"
#include "engine/game_rules.h"
#include "engine/picture_format.h"
#include "formats/ini_file.h"
#include "formats/lines.h"
#include "formats/text.h"
#include "formats/win1250.h"
#include "platform/files.h"
#include "platform/path_resolver.h"

namespace tw::tool {
namespace {

using engine::ActionButton;
using engine::ActionPage;

// The enum's underlying value is used directly as the index into m_visible and m_labels.
std::size_t ButtonIndex(ActionButton button) {
  return static_cast<std::size_t>(button);
}

}  // namespace

void PrintErrorReport(const std::string& message) {
  // The stage flushes each line it prints, so both streams stay in order on a shared terminal.
  std::fprintf(stderr, "[error] %s\n", formats::TerminalText(tw::ErrorReportText(message)).c_str());
  std::fflush(stderr);
}

// Game strings are Windows-1250 bytes; they are converted to UTF-8 with control characters made
// visible before any of them is printed.
std::string GameText(std::string_view text) {
  return formats::VisibleControls(formats::Win1250ToUtf8(text));
}

// Captions are joined by "|" without spaces; an empty inventory gives just "inventory: ".
std::string InventoryLine(const engine::Game& game) {
  std::string line = "inventory: ";
  bool first = true;
  for (const engine::InventoryEntry& entry : game.Inventory()) {
    if (!first)
      line += "|";
    line += GameText(entry.caption);
    first = false;
  }
  return line;
}

// Both callbacks are only stored; the request is polled by Stopped between reads, not delivered on
// its own.
void CommandSource::StopWhen(std::function<bool()> requested, std::function<void()> on_stop) {
  m_stop_requested = std::move(requested);
  m_on_stop = std::move(on_stop);
}

bool CommandSource::Stopped() {
  // on_stop runs at most once: after the first true request m_stopped latches, and later calls
  // return true without polling or calling on_stop again.
  if (!m_stopped && m_stop_requested && m_stop_requested()) {
    m_stopped = true;
    if (m_on_stop)
      m_on_stop();
  }
  return m_stopped;
}

bool CommandSource::Next(std::string& command) {
  std::string line;
  while (!Stopped() && std::getline(m_in, line)) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      // A '#' starts a comment only at the line's start or after a space or tab, so "a#b" stays
      // whole while "ok # note" becomes "ok".
      if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
        line.resize(i);
        break;
      }
    }
    line = formats::TrimBlanks(line);
    // Blank and comment-only lines are skipped and reading goes on; the stop request is checked
    // again before each line.
    if (!line.empty()) {
      command = line;
      return true;
    }
  }
  // A read that a signal cut short fails as the end of the input does.
  Stopped();
  return false;
}

// Flushing after each line keeps this output in order with error reports and prompts.
void TerminalStage::Print(const std::string& line) const {
  std::fputs(line.c_str(), m_out);
  std::fputc('\n', m_out);
  std::fflush(m_out);
}

bool TerminalStage::CanPress(ActionButton button) const {
  if (!m_main_visible)
    return false;
  // A choice button can be pressed only on the Choices page and a direction button only on the
  // Directions page, and only while it is visible and the main window is shown.
  const bool choice = engine::MoveOf(button).direction.empty();
  ActionPage page = choice ? ActionPage::Choices : ActionPage::Directions;
  return m_page == page && m_visible[ButtonIndex(button)];
}

bool TerminalStage::CanTakeItem() const {
  return m_main_visible && m_page == ActionPage::Item;
}

bool TerminalStage::CanFinishPlayThrough() const {
  return m_main_visible && m_page == ActionPage::End;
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
  // Choices are listed as "n) label", directions by word, the item page as "ok" and the end page
  // as "end", joined by two spaces; a Blank page or no visible button gives "(none)".
  switch (m_page) {
    case ActionPage::Choices:
      for (const engine::MoveKeys& move : engine::MovesOf(engine::NodeType::kChoices)) {
        if (m_visible[ButtonIndex(move.button)])
          add(std::to_string(move.number) + ") " + GameText(m_labels[ButtonIndex(move.button)]));
      }
      break;
    case ActionPage::Directions:
      for (const engine::MoveKeys& move : engine::MovesOf(engine::NodeType::kDirections)) {
        if (m_visible[ButtonIndex(move.button)])
          add(std::string(move.direction));
      }
      break;
    case ActionPage::Item:
      add("ok");
      break;
    case ActionPage::End:
      add("end");
      break;
    case ActionPage::Blank:
      break;
  }
  return "actions: " + (offered.empty() ? std::string("(none)") : offered);
}

std::string TerminalStage::NameInGameFolder(const std::string& path) const {
  return platform::NameInFolder(path, m_game != nullptr ? m_game->GameFolder() : "");
}

// Prints the fast header once per node: it fires on page selection or a new inventory entry only
// when the current node differs from the last announced one, and SetText records the nodes it
// announces, so none is announced twice.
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
    // Empty text lines are printed as a bare "|" so no line ends in a blank.
    Print(line.empty() ? "|" : "| " + GameText(line));
  }
}

// Picture pages, animation clearing and skins have no terminal output.
void TerminalStage::SelectPicturePage(engine::PicturePage) {}

void TerminalStage::ClearAnimation() {}

// Only existence is checked; the message names the full path while the printed line names it
// relative to the game folder.
void TerminalStage::LoadAnimation(const std::string& path) {
  if (!platform::FileExists(path))
    throw tw::Error("Cannot open file " + path);
  Print("[animation: " + formats::TerminalText(NameInGameFolder(path)) + "]");
}

void TerminalStage::LoadStillPicture(const std::string& path) {
  // The format is judged first, as the main window does: an unknown kind is reported even for
  // a missing file.
  engine::PictureFormatFor(engine::PictureExtension(path));
  if (!platform::FileExists(path))
    throw tw::Error("Cannot open file " + path);
  Print("[picture: " + formats::TerminalText(NameInGameFolder(path)) + "]");
}

void TerminalStage::PlaySound(const std::string& path) {
  if (!platform::FileExists(path))
    throw tw::Error("Cannot open the sound file " + path);
  Print("[sound: " + formats::TerminalText(NameInGameFolder(path)) + "]");
}

// Music is printed without checking that the file exists, unlike sound, animation and pictures.
void TerminalStage::PlayMusic(const std::string& path) {
  Print("[music: " + formats::TerminalText(NameInGameFolder(path)) + "]");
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

// Indexes outside 1 to 4 are ignored; label n is stored at n-1.
void TerminalStage::SetChoiceLabel(int index, const std::string& text) {
  if (index >= 1 && index <= 4)
    m_labels[index - 1] = text;
}

void TerminalStage::ClearInventory() {
  m_inventory.clear();
}

void TerminalStage::AddInventoryEntry(const std::string& caption, const std::string& icon_path,
                                      const std::string& description) {
  AnnounceFastNode();
  m_inventory.push_back(caption);
  std::string icon = icon_path.empty() || !platform::FileExists(icon_path)
                         ? "placeholder"
                         : formats::TerminalText(NameInGameFolder(icon_path));
  Print("[inventory +] " + GameText(caption) + " (icon: " + icon +
        "; description: " + GameText(description) + ")");
}

// An index out of range is ignored without printing; otherwise the caption is printed and removed,
// which shifts later entries down by one.
void TerminalStage::RemoveInventoryEntry(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_inventory.size())
    return;
  Print("[inventory -] " + GameText(m_inventory[static_cast<std::size_t>(index)]));
  m_inventory.erase(m_inventory.begin() + index);
}

void TerminalStage::ShowBanner(const std::string& text) {
  Print("[banner] " + GameText(text));
}

void TerminalStage::ShowInformation(const std::string& text) {
  formats::Lines lines;
  // The text is split into lines by formats::Lines on its raw bytes, and each line is printed with
  // an "[info]" prefix.
  lines.SetText(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  for (const std::string& line : lines.items)
    Print("[info] " + GameText(line));
}

// The answer is the next command line from the same CommandSource, so in a script the line after
// the command answers it; only the exact word "yes" counts, and any other line or the end of input
// means no. Without a terminal the question and its result are echoed as one line, since no prompt
// was shown.
bool TerminalStage::AskYesNo(const std::string& text) {
  if (m_interactive) {
    std::fputs(("[question] " + GameText(text) + " (yes/no) ").c_str(), m_out);
    std::fflush(m_out);
  }
  std::string answer;
  bool answered = m_commands.Next(answer);
  bool yes = answered && answer == "yes";
  if (!m_interactive) {
    Print("[question] " + GameText(text) + " -> " +
          (answered ? (yes ? "yes" : "no") : "no (end of input)"));
  }
  return yes;
}

void TerminalStage::SetCaption(const std::string& caption) {
  Print("[caption] " + GameText(caption));
}

// These setters print only on a change, so repeated calls with the same value stay silent.
void TerminalStage::SetMainWindowVisible(bool visible) {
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
  Print("[readme: " + formats::TerminalText(NameInGameFolder(path)) + "]");
  // A long readme is shown cut, as the main window's viewer shows it.
  const platform::RegularFileRead read =
      platform::TryReadRegularFile(path, engine::kMaxReadmeBytes, platform::Oversize::KeepStart);
  // An oversized file keeps its first kMaxReadmeBytes; any other read problem throws with the name
  // relative to the game folder.
  if (read.problem != platform::ReadProblem::None) {
    throw tw::Error(
        platform::ReadProblemMessage(NameInGameFolder(path), read, engine::kMaxReadmeBytes));
  }
  formats::Lines lines;
  lines.SetText(read.bytes);
  // Readme lines go through TerminalText only, without the Windows-1250 conversion used for game
  // strings.
  for (const std::string& line : lines.items) {
    Print(line.empty() ? "|" : "| " + formats::TerminalText(line));
  }
}

void TerminalStage::ShowGameInfo(const formats::IniFile& game) {
  Print("[game info]");
  // Only header keys with a non-empty value are printed, in the order of kGameInfo.
  for (const std::string_view key : engine::keys::kGameInfo) {
    std::string value = game.ReadString(engine::keys::kHeader, key, "");
    if (!value.empty())
      Print("  " + std::string(key) + ": " + GameText(value));
  }
}

void TerminalStage::ShowAbout() {
  Print("[about] Talewright Reader");
}

std::string TerminalStage::ChooseGameFile() {
  // The pending path is moved out and cleared, so each path set by the open command is used once.
  std::string chosen = std::move(m_pending_open);
  m_pending_open.clear();
  // The open dialog only lets an existing file through.
  if (!platform::FileExists(chosen)) {
    Print("[open: no such file: " + formats::TerminalText(chosen) + "]");
    // An empty result when the file is missing, after printing why.
    return "";
  }
  return chosen;
}

void TerminalStage::ApplySkin(const formats::IniFile&) {}

// Media and autosave failures are reported on standard error and do not throw, so the game goes
// on.
void TerminalStage::ReportMediaFailure(const std::string& message) {
  PrintErrorReport(message);
}

void TerminalStage::ReportAutosaveFailure(const std::string& message) {
  PrintErrorReport(message);
}

}  // namespace tw::tool
