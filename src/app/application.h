#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tw::app {

class TFAbout;
class TFAutor;
class TFGra;
class TFWelcome;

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

// The four windows of a run, created in their order (FGra, FWelcome, FAutor, FAbout), the
// main window's creation handler run with the arguments, and the first window chosen: the
// main window when the first argument names an existing file as given (checked before the
// load moves the current directory), the welcome window otherwise. Needs a QApplication.
class Startup {
 public:
  Startup(const std::vector<std::string>& arguments, std::vector<std::uint8_t> default_skin);
  ~Startup();
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;

  // Shows the window that the start-up rule picked.
  void ShowFirstWindow();
  bool MainWindowFirst() const { return m_main_window_first; }

  TFGra* FGra() const { return m_fgra.get(); }
  TFWelcome* FWelcome() const { return m_fwelcome.get(); }
  TFAutor* FAutor() const { return m_fautor.get(); }
  TFAbout* FAbout() const { return m_fabout.get(); }

 private:
  bool m_main_window_first = false;
  // Destroyed in reverse order: the info windows first, the main window last.
  std::unique_ptr<TFGra> m_fgra;
  std::unique_ptr<TFWelcome> m_fwelcome;
  std::unique_ptr<TFAutor> m_fautor;
  std::unique_ptr<TFAbout> m_fabout;
};

// The whole program: application title, start-up, the event loop; with --screenshot, saves
// the first visible window as PNG and ends. Returns the exit code.
int RunApplication(int argc, char** argv);

}  // namespace tw::app
