#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace tw::app {

class CloseOnSignals;
class HelpWindow;
class AboutWindow;
class GameInfoWindow;
class MainWindow;
class WelcomeWindow;

// What the command line asks for. `arguments` are the program's own arguments (game path
// first), as raw bytes; `screenshot_path` is set by "--screenshot OUT.png".
struct CommandLine {
  std::vector<std::string> arguments;
  std::string screenshot_path;
  bool screenshot = false;
  bool help = false;  // "--help" or "-h" alone: print the usage and end
  std::string error;  // non-empty when the line cannot be used
  // "--version" alone: print the version and end.
  bool version = false;
};

// The usage text that --help prints.
extern const char* const kUsage;

// Reads "talewright [GAME]", "talewright --screenshot OUT.png [GAME]", "talewright --help" and
// "talewright --version".
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The windows of a run (main, welcome, game information, about, help), all created before
// the game of the command line is loaded; then the first window chosen: the main window when
// the first argument names an existing file as given and that file loaded, the welcome window
// otherwise. The program ends only when it is told to (the main window's close button and
// menu item "Koniec", closing the main or the welcome window, the welcome window's exit
// button): closing any other window never ends it. Needs a QApplication.
class Startup {
 public:
  Startup(const std::vector<std::string>& arguments, std::vector<std::uint8_t> default_skin);
  ~Startup();
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;

  // Shows the window that the start-up rule picked. When the first argument names no file (or
  // a folder) and no game was found for it, says so on standard error and, once the welcome
  // window is up, in a warning box over it (through RunModal).
  void ShowFirstWindow();
  // From now on the play-through is kept after every move and when the program closes during
  // a game, also when it is asked to end by a signal (logout, shutdown, Ctrl+C), and opening
  // that game again asks whether to go on from there: at once for the game of the command
  // line when the main window came first. The program does this after ShowFirstWindow, so
  // that the question stands over the game; screenshot runs do not.
  void KeepPlayThroughs();
  bool MainWindowFirst() const { return m_main_window_first; }
  // The Polish text of that warning box, empty when there is none to show.
  const QString& UnopenedPathMessage() const { return m_unopened_message; }

  MainWindow* GameWindow() const { return m_main_window.get(); }
  WelcomeWindow* Welcome() const { return m_welcome.get(); }
  GameInfoWindow* GameInfo() const { return m_game_info.get(); }
  AboutWindow* About() const { return m_about.get(); }
  HelpWindow* Help() const { return m_help.get(); }

 private:
  bool m_main_window_first = false;
  QString m_unopened_message;
  std::string m_unopened_report;  // the same for standard error
  // Destroyed in reverse order: the info windows first, the main window last.
  std::unique_ptr<MainWindow> m_main_window;
  std::unique_ptr<WelcomeWindow> m_welcome;
  std::unique_ptr<GameInfoWindow> m_game_info;
  std::unique_ptr<AboutWindow> m_about;
  std::unique_ptr<HelpWindow> m_help;
  std::unique_ptr<CloseOnSignals> m_close_on_signals;  // goes first, before the windows
};

// Once `window` has been painted for the first time and its picture handed to the screen,
// prints the "first-paint" milestone (when milestones are on) and calls `on_painted`.
void WatchFirstPaint(QWidget* window, std::function<void()> on_painted);

// The whole program: application title, start-up, the event loop; with --screenshot, saves
// the first visible window as PNG and ends. Returns the exit code.
int RunApplication(int argc, char** argv);

}  // namespace tw::app
