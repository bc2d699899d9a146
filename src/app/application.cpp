/*
 * Reads the command line, then either prints usage or version text or starts the Qt application.
 * Startup creates the main window and three info windows in a fixed order, runs the main window's
 * creation handler with the arguments, and picks which window to show first. In a --screenshot
 * run, a ScopedModalRunner answers every modal box without the user, and a screenshot is scheduled
 * after the first window is shown.
 */
#include "app/application.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <string_view>

#include "app/dialogs.h"
#include "app/screenshot.h"
#include "app/tfabout.h"
#include "app/tfautor.h"
#include "app/tfgra.h"
#include "app/tfwelcome.h"
#include "platform/files.h"
#include "resources/default_skin.h"
#include "resources/program_info.h"

namespace tw::app {

const char* const kUsage =
    "usage: talewright [GAME.mud]\n"
    "       talewright --screenshot OUT.png [GAME.mud]\n"
    "       talewright --help | --version\n"
    "Plays the game file GAME.mud; without one, the welcome window opens a game.\n"
    "--screenshot saves the first window shown as a PNG picture and ends.\n";

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  // Only a lone option asks for help: anything else may be the name of a game file.
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    line.help = true;
    return line;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    line.version = true;
    return line;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // --screenshot counts only once, and only before any game argument: "talewright game.mud
    // --screenshot x.png" yields two game arguments and no screenshot.
    if (!line.screenshot && line.arguments.empty() && argument == "--screenshot") {
      // A trailing --screenshot with no path ends parsing with an error, which RunApplication
      // turns into exit code 2.
      if (i + 1 >= argc) {
        line.error = "--screenshot needs the path of the PNG file to write";
        return line;
      }
      line.screenshot = true;
      // The pre-increment consumes the next argument as the path, so that the path is not also
      // taken as a game.
      line.screenshot_path = argv[++i];
      continue;
    }
    line.arguments.emplace_back(argument);
  }
  return line;
}

Startup::Startup(const std::vector<std::string>& arguments,
                 std::vector<std::uint8_t> default_skin) {
  // Decided before the main window's creation handler loads the game, because the load
  // makes the game's directory current and a relative argument would then name another file.
  m_main_window_first = !arguments.empty() && platform::FileExists(arguments.front());

  // The main window is created and its creation handler run before the other windows exist; the
  // info windows are wired in only afterwards.
  m_fgra = std::make_unique<TFGra>(std::move(default_skin));
  m_fgra->FormCreate(arguments);
  m_fwelcome = std::make_unique<TFWelcome>();
  m_fautor = std::make_unique<TFAutor>();
  m_fabout = std::make_unique<TFAbout>();
  m_fwelcome->SetAboutWindow(m_fabout.get());
  m_fgra->SetInfoWindows(m_fwelcome.get(), m_fautor.get(), m_fabout.get());
}

Startup::~Startup() = default;

void Startup::ShowFirstWindow() {
  if (m_main_window_first) {
    m_fgra->show();
  } else {
    m_fwelcome->show();
  }
}

namespace {

// In screenshot runs nobody answers boxes: their text goes to standard error and they take
// their default answer, so that the run always ends.
int AnswerUnattended(QDialog& dialog) {
  // A message box's text goes to standard error, and the box yields the standard button of its
  // default button, or Ok when it has none; any other dialog counts as rejected.
  if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
    std::fprintf(stderr, "talewright: %s\n", box->text().toLocal8Bit().constData());
    QAbstractButton* answer = box->defaultButton();
    return answer != nullptr ? box->standardButton(answer) : QMessageBox::Ok;
  }
  return QDialog::Rejected;
}

}  // namespace

int RunApplication(int argc, char** argv) {
  // Help and version are handled before QApplication is constructed, so they print without
  // starting the GUI.
  if (ParseCommandLine(argc, argv).help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (ParseCommandLine(argc, argv).version) {
    std::printf("talewright %s\n", kVersion);
    return 0;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kAppId));

  const CommandLine line = ParseCommandLine(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "talewright: %s\n", line.error.c_str());
    return 2;
  }
  // Declared before startup, the runner outlives the windows, so boxes raised while they are
  // destroyed are still answered.
  std::unique_ptr<ScopedModalRunner> unattended;
  if (line.screenshot) {
    unattended = std::make_unique<ScopedModalRunner>(&AnswerUnattended);
  }

  const std::span<const std::uint8_t> skin = DefaultSkinArchive();
  // The built-in skin bytes are copied into a vector, which Startup takes by value.
  Startup startup(line.arguments, std::vector<std::uint8_t>(skin.begin(), skin.end()));
  startup.ShowFirstWindow();
  if (line.screenshot) {
    // Scheduled only after the first window is shown, so that there is a visible window to capture
    // once the event loop runs.
    ScheduleScreenshot(QString::fromLocal8Bit(line.screenshot_path.c_str()));
  }
  return QApplication::exec();
}

}  // namespace tw::app
