#include "app/program/application.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <string_view>
#include <thread>

#include <fontconfig/fontconfig.h>

#include "app/core/dialogs.h"
#include "app/main_window/main_window.h"
#include "app/program/close_on_signals.h"
#include "app/program/screenshot.h"
#include "app/program/toolkit_translations.h"
#include "app/windows/about_window.h"
#include "app/windows/game_info_window.h"
#include "app/windows/help_window.h"
#include "app/windows/welcome_window.h"
#include "engine/game.h"
#include "formats/text.h"
#include "media/media_player.h"
#include "platform/files.h"
#include "platform/milestones.h"
#include "resources/default_skin.h"
#include "resources/program_info.h"

namespace tw::app {
namespace {

// The longest the music of the first game waits for the first window's first paint.
constexpr int kMusicHoldLimitMilliseconds = 200;

}  // namespace

void WatchFirstPaint(QWidget* window, std::function<void()> on_painted) {
  // The window's own paint event comes first in a repaint; the children paint and the backing
  // store reaches the screen before the event loop takes the next queued call.
  class Watcher : public QObject {
   public:
    Watcher(QWidget* watched, std::function<void()> then)
        : QObject(watched), m_then(std::move(then)) {
      watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint && watched == parent()) {
        watched->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
              platform::Milestone("first-paint");
              if (m_then) {
                m_then();
              }
              deleteLater();
            },
            Qt::QueuedConnection);
      }
      return false;
    }

   private:
    std::function<void()> m_then;
  };
  new Watcher(window, std::move(on_painted));
}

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
    if (!line.screenshot && line.arguments.empty() && argument == "--screenshot") {
      if (i + 1 >= argc) {
        line.error = "--screenshot needs the path of the PNG file to write";
        return line;
      }
      line.screenshot = true;
      line.screenshot_path = argv[++i];
      continue;
    }
    line.arguments.emplace_back(argument);
  }
  return line;
}

Startup::Startup(const std::vector<std::string>& arguments,
                 std::vector<std::uint8_t> default_skin) {
  // The windows end the program themselves, only in the ways it may end; Qt's own rule would
  // also end it when a small window closes while the main window (which does not count, as it
  // ends the program by its own handler) is the only other one.
  QApplication::setQuitOnLastWindowClosed(false);

  // Every window exists before the first load, so that the game finds each one it shows.
  m_main_window = std::make_unique<MainWindow>(std::move(default_skin));
  m_welcome = std::make_unique<WelcomeWindow>();
  m_game_info = std::make_unique<GameInfoWindow>();
  m_about = std::make_unique<AboutWindow>();
  m_help = std::make_unique<HelpWindow>();
  m_welcome->SetAboutWindow(m_about.get());
  m_welcome->SetHelpWindow(m_help.get());
  m_main_window->SetInfoWindows(m_welcome.get(), m_game_info.get(), m_about.get());
  m_main_window->SetHelpWindow(m_help.get());

  // The main window comes first only for a file that exists as given and loaded; a game that
  // failed to load (its error is reported) leaves the welcome window, from which another game
  // can be opened, never a main window without buttons.
  // Nothing is read ahead before the first window has been painted.
  m_main_window->HoldPrefetch(true);
  const bool exists_as_given = !arguments.empty() && platform::FileExists(arguments.front());
  const bool loaded = !arguments.empty() && m_main_window->LoadGame(arguments.front());
  platform::Milestone("node-shown");
  m_main_window_first = exists_as_given && loaded;

  // A path that names no file (the loader found no game for it, not even beside the
  // program) is named to the user, who would otherwise not know why no game opened.
  if (!exists_as_given && !arguments.empty() &&
      m_main_window->GameSession().FindGameFile(arguments.front()).empty()) {
    const std::string& path = arguments.front();
    const QString shown = QFile::decodeName(QByteArray::fromStdString(path));
    if (QFileInfo(shown).isDir()) {
      m_unopened_message = QStringLiteral("To jest folder, a nie plik z grą:\n%1").arg(shown);
      m_unopened_report = "cannot open " + path + ": it is a folder, not a game file";
    } else {
      m_unopened_message = QStringLiteral("Nie ma takiego pliku z grą:\n%1").arg(shown);
      m_unopened_report = "cannot open " + path + ": no such file";
    }
  }
}

Startup::~Startup() = default;

void Startup::ShowFirstWindow() {
  QWidget* first =
      m_main_window_first ? static_cast<QWidget*>(m_main_window.get()) : m_welcome.get();
  // The music of the game loaded at start, and the next nodes' media, are decoded once the
  // first picture is on the screen (or, should no paint come, a little later), never in its
  // way; the first picture itself has been decoded meanwhile and is shown with the window.
  QPointer<MainWindow> main_window = m_main_window.get();
  const auto release = [main_window] {
    media::ReleaseSoundLoads();
    if (main_window != nullptr) {
      main_window->HoldPrefetch(false);
    }
  };
  WatchFirstPaint(first, release);
  QTimer::singleShot(kMusicHoldLimitMilliseconds, first, release);
  if (m_main_window_first) {
    m_main_window->FinishPictures();
  }
  first->show();
  platform::Milestone("window-shown");
  if (m_main_window_first) {
    return;
  }
  if (!m_unopened_report.empty()) {
    std::fprintf(stderr, "talewright: %s\n", m_unopened_report.c_str());
    std::fflush(stderr);
    // Once the welcome window is up, so that the box stands over it.
    QTimer::singleShot(0, m_welcome.get(),
                       [this] { ShowWarningBox(m_welcome.get(), m_unopened_message); });
  }
}

void Startup::KeepPlayThroughs() {
  m_main_window->GameSession().SetAutosave(true);
  m_close_on_signals = std::make_unique<CloseOnSignals>([this] { m_main_window->CloseAsAsked(); });
  if (m_main_window_first) {
    m_main_window->OfferAutosave();
  }
}

namespace {

// In screenshot runs nobody answers boxes: their text goes to standard error and they take
// their default answer, so that the run always ends.
int AnswerUnattended(QDialog& dialog) {
  if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
    // The text may be a game's: its control characters are shown, never sent to a terminal.
    std::fprintf(stderr, "talewright: %s\n",
                 formats::VisibleControls(box->text().toStdString()).c_str());
    QAbstractButton* answer = box->defaultButton();
    return answer != nullptr ? box->standardButton(answer) : QMessageBox::Ok;
  }
  return QDialog::Rejected;
}

}  // namespace

int RunApplication(int argc, char** argv) {
  if (ParseCommandLine(argc, argv).help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (ParseCommandLine(argc, argv).version) {
    std::printf("talewright %s\n", kVersion);
    return 0;
  }
  // Fontconfig reads its configuration and font caches once per process, which takes several
  // milliseconds; a worker does that while the toolkit connects to the display, before the
  // first text asks for a font.
  std::thread font_setup([] { FcInit(); });
  QApplication application(argc, argv);
  font_setup.join();
  platform::Milestone("toolkit-ready");
  QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kAppId));
  LoadToolkitTranslations(QLocale());

  const CommandLine line = ParseCommandLine(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "talewright: %s\n", line.error.c_str());
    return 2;
  }
  std::unique_ptr<ScopedModalRunner> unattended;
  if (line.screenshot) {
    unattended = std::make_unique<ScopedModalRunner>(&AnswerUnattended);
  }

  media::HoldSoundLoads();  // until the first window has been painted
  const std::span<const std::uint8_t> skin = DefaultSkinArchive();
  Startup startup(line.arguments, std::vector<std::uint8_t>(skin.begin(), skin.end()));
  startup.ShowFirstWindow();
  if (line.screenshot) {
    ScheduleScreenshot(QString::fromLocal8Bit(line.screenshot_path.c_str()));
  } else {
    startup.KeepPlayThroughs();
  }
  return QApplication::exec();
}

}  // namespace tw::app
