#pragma once

#include <cstdio>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/stage.h"

namespace tw::tool {

// The commands of a terminal play-through, one a line, from a script or the terminal. Blank
// lines and comments ("#" at the start of a line or after a blank) are skipped.
class CommandSource {
 public:
  explicit CommandSource(std::istream& in) : m_in(in) {}
  // The next command, trimmed; false at the end of the input, or once `requested` says to
  // stop (asked before each read and after a read that failed).
  bool Next(std::string& command);
  // From now on the input stops when `requested` returns true: `on_stop` runs once, at once,
  // before Next returns false then and ever after.
  void StopWhen(std::function<bool()> requested, std::function<void()> on_stop);

 private:
  // Whether the input has stopped, running `on_stop` the first time it does.
  bool Stopped();

  std::istream& m_in;
  std::function<bool()> m_stop_requested;
  std::function<void()> m_on_stop;
  bool m_stopped = false;
};

// The stage of `talewright-tool play`: prints what the main window would show as plain UTF-8
// lines on `out` and reads the answers to questions from `commands`. It keeps the state of
// the action area so that a command acts only where a click could.
class TerminalStage : public engine::Stage {
 public:
  TerminalStage(FILE* out, CommandSource& commands) : m_out(out), m_commands(commands) {}

  // In a terminal, questions are shown before their answer is read.
  void SetInteractive(bool interactive) { m_interactive = interactive; }
  // The game whose current node heads each shown node; set before the first load.
  void SetGame(const engine::Game* game) { m_game = game; }
  // The path that the next open dialog yields (the `open PATH` command); a relative path
  // names a file in the current directory.
  void SetPendingOpen(const std::string& path) { m_pending_open = path; }

  // Whether the button that a command names is visible on the selected page of a shown main
  // window.
  bool CanPress(engine::ActionButton button) const;
  bool CanTakeItem() const;
  bool CanFinishPlayThrough() const;
  bool MainWindowVisible() const { return m_main_visible; }
  bool ReadmeEnabled() const { return m_readme_enabled; }

  // One line naming the actions on offer.
  std::string ActionsLine() const;
  // Prints one line (UTF-8) followed by a line break.
  void Print(const std::string& line) const;

  // engine::Stage
  void SetText(const std::vector<std::string>& lines) override;
  void SelectPicturePage(engine::PicturePage page) override;
  void ClearAnimation() override;
  void LoadAnimation(const std::string& path) override;
  void LoadStillPicture(const std::string& path) override;
  void PlaySound(const std::string& path) override;
  void PlayMusic(const std::string& path) override;
  void StopMusic() override;
  void SelectActionPage(engine::ActionPage page) override;
  void SetButtonVisible(engine::ActionButton button, bool visible) override;
  void SetChoiceLabel(int index, const std::string& text) override;
  void ClearInventory() override;
  void AddInventoryEntry(const std::string& caption, const std::string& icon_path,
                         const std::string& description) override;
  void RemoveInventoryEntry(int index) override;
  void ShowBanner(const std::string& text) override;
  void ShowInformation(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  void SetCaption(const std::string& caption) override;
  void SetMainWindowVisible(bool visible) override;
  void SetWelcomeVisible(bool visible) override;
  void SetReadmeEnabled(bool enabled) override;
  void ShowReadme(const std::string& path) override;
  void ShowGameInfo(const formats::IniFile& game) override;
  void ShowAbout() override;
  std::string ChooseGameFile() override;
  void ApplySkin(const formats::IniFile& skin) override;
  // Prints the report on standard error, as a failed command's report is printed.
  void ReportMediaFailure(const std::string& message) override;
  void ReportAutosaveFailure(const std::string& message) override;

 private:
  // Prints the header of a node shown without its text (a fast node) once it is reached.
  void AnnounceFastNode();
  // A file that the game names, as the game wrote it: the engine hands over full paths, the
  // terminal shows the name inside the game's folder.
  std::string NameInGameFolder(const std::string& path) const;

  FILE* m_out;
  CommandSource& m_commands;
  const engine::Game* m_game = nullptr;
  std::string m_announced;
  std::string m_pending_open;
  engine::ActionPage m_page = engine::ActionPage::Blank;
  bool m_visible[8] = {};
  std::string m_labels[4];
  std::vector<std::string> m_inventory;
  bool m_main_visible = false;
  bool m_welcome_visible = false;
  bool m_text_cleared = false;
  bool m_interactive = false;
  bool m_readme_enabled = false;
};

// Prints the error report of a failure message on standard error: "[error] " and the text
// that the window's error box would show.
void PrintErrorReport(const std::string& message);
// Text of the game (Windows-1250) as UTF-8 for the terminal, its control characters shown
// (formats::VisibleControls).
std::string GameText(std::string_view text);
// "inventory: " and the names of the entries that `game` holds, separated by "|".
std::string InventoryLine(const engine::Game& game);

}  // namespace tw::tool
