// Node switch: from the click on an action button to the painted frame of the next node, in
// the real main window on Qt's offscreen platform. Walks the demo game by clicks (a fixed
// pseudo-random route through the visible buttons), then cycles through a generated game whose
// nodes show text alone, a small JPEG, a 1920x1080 JPEG, the demo's GIF animation, a WMF, an
// EMF and a busy 800x600 WMF, then restores a save of the 1920x1080 node from far away (F9):
// a node whose media nobody read ahead. Prints the median, 99th percentile and maximum of each
// kind, and the process's peak memory. Goal: 99th percentile within half a 60 Hz frame (8 ms)
// for a node read ahead; for a miss the text within one frame (16 ms).
//
// Built with the reading ahead of the next nodes, the player is given the time a person takes
// to read the node (until the reading ahead has ended, at most 2 s) before every click, and the
// share of media found ready is printed; built without it, clicks follow each other at once.
//
//   node_switch_bench [--clicks N] [--demo PATH] [--walk-only] [--cache-mb N] [--verbose]
//     --walk-only: the walk of the game alone (peak memory of that game)

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QWindow>

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/core/dialogs.h"
#include "app/main_window/main_window.h"
#include "app/widgets/image_button.h"
#include "bench_process.h"
#include "busy_wmf.h"
#include "engine/game.h"
#include "formats/cipher.h"
#include "media/metafile_sandbox.h"
#include "resources/default_skin.h"

#if __has_include("media/media_cache.h")
#include "media/media_cache.h"
#define TW_READS_AHEAD 1
#else
#define TW_READS_AHEAD 0
#endif

namespace {

using tw::app::ImageButton;
using tw::app::MainWindow;
using tw::bench::Percentile;

constexpr double kGoalMs = 8.0;
constexpr double kFrameMs = 16.0;
constexpr int kFrameTimeoutMs = 500;
constexpr int kReadingMs = 2000;

// The main window, noting when a repaint has reached the backing store and the screen, and
// whether the node's picture was in it.
class TimedWindow : public MainWindow {
 public:
  using MainWindow::MainWindow;
  bool painted = false;
  bool picture_painted = false;

  bool PictureDecoding() const {
#if TW_READS_AHEAD
    return PicturePending();
#else
    return false;
#endif
  }

 protected:
  bool event(QEvent* e) override {
    const bool result = MainWindow::event(e);
    if (e->type() == QEvent::UpdateRequest) {
      painted = true;
      picture_painted = picture_painted || !PictureDecoding();
    }
    return result;
  }
};

// The time a person reads the node: the reading ahead ends meanwhile.
void ReadTheNode(TimedWindow& window) {
#if TW_READS_AHEAD
  QElapsedTimer clock;
  clock.start();
  while (!window.NextNodesReady() && clock.elapsed() < kReadingMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
#else
  (void)window;
#endif
  QCoreApplication::processEvents();  // nothing older is counted
}

// The processor time of the calling thread, in milliseconds: what the UI thread itself spent,
// whatever else the machine was doing.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct ClickTime {
  double wall_ms = -1;     // to the first frame; negative: nothing was painted in time
  double picture_ms = -1;  // to the first frame with the node's picture
  double cpu_ms = 0;       // of the UI thread, to the first frame
};

// Runs `action` (a click, a key) and the event loop until the window has painted the result and
// its picture; returns the times from the action to the end of those paints.
template <typename Action>
ClickTime TimeAction(TimedWindow& window, Action action) {
  window.painted = false;
  window.picture_painted = false;
  QElapsedTimer timer;
  const double cpu_start = ThreadCpuMs();
  timer.start();
  action();
  ClickTime time;
  while (timer.elapsed() < kFrameTimeoutMs) {
    if (window.painted && time.wall_ms < 0) {
      time.wall_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
      time.cpu_ms = ThreadCpuMs() - cpu_start;
    }
    if (window.picture_painted) {
      time.picture_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
      break;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  return time;
}

ClickTime TimeButtonPress(TimedWindow& window, ImageButton* button) {
  return TimeAction(window, [button] { button->click(); });
}

struct Times {
  std::vector<double> wall_ms;
  std::vector<double> picture_ms;
  std::vector<double> cpu_ms;
  void Add(const ClickTime& t) {
    wall_ms.push_back(t.wall_ms);
    picture_ms.push_back(t.picture_ms);
    cpu_ms.push_back(t.cpu_ms);
  }
};

std::vector<ImageButton*> VisibleButtons(MainWindow& window) {
  std::vector<ImageButton*> found;
  for (ImageButton* b :
       {window.Button(tw::skin::Control::Choice1), window.Button(tw::skin::Control::Choice2),
        window.Button(tw::skin::Control::Choice3), window.Button(tw::skin::Control::Choice4),
        window.Button(tw::skin::Control::Up), window.Button(tw::skin::Control::Down),
        window.Button(tw::skin::Control::Left), window.Button(tw::skin::Control::Right),
        window.Button(tw::skin::Control::ItemButton)}) {
    if (b->isVisible() && window.ActionPanel()->currentWidget()->isAncestorOf(b)) {
      found.push_back(b);
    }
  }
  return found;
}

void WriteGame(const std::string& script, const std::string& path) {
  tw::formats::GameCipher cipher;
  cipher.DeriveKey(tw::formats::kGamePassphrase);
  std::vector<std::uint8_t> bytes;
  cipher.EncipherStream(std::vector<std::uint8_t>(script.begin(), script.end()), bytes);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A 1920x1080 photograph-like picture: gradients and noise, so that it compresses as photos do.
void WriteBigJpeg(const QString& path) {
  QImage image(1920, 1080, QImage::Format_RGB32);
  std::mt19937 rng(7);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int noise = static_cast<int>(rng() % 32);
      line[x] = qRgb((x * 255 / 1920 + noise) % 256, (y * 255 / 1080 + noise) % 256,
                     ((x + y) % 256 + noise) % 256);
    }
  }
  image.save(path, "JPEG", 85);
}

void Report(const char* name, const Times& t, double goal_ms) {
  if (t.wall_ms.empty()) {
    return;
  }
  const double p99 = Percentile(t.wall_ms, 0.99);
  std::printf(
      "  %-20s %4zu  wall median %6.2f p99 %6.2f max %6.2f ms | picture p99 %6.2f ms | "
      "UI-thread CPU median %5.2f p99 %5.2f ms  (goal p99 <= %.0f: %s)\n",
      name, t.wall_ms.size(), Percentile(t.wall_ms, 0.5), p99, Percentile(t.wall_ms, 1.0),
      Percentile(t.picture_ms, 0.99), Percentile(t.cpu_ms, 0.5), Percentile(t.cpu_ms, 0.99),
      goal_ms, p99 <= goal_ms ? "met" : "missed");
}

// How many media were ready when their node showed, and how many were not.
struct HitCount {
  std::size_t hits = 0;
  std::size_t misses = 0;
};

HitCount Lookups([[maybe_unused]] MainWindow& window) {
#if TW_READS_AHEAD
  const auto counts = window.PrefetchCache().Counts();
  return {counts.hits, counts.misses};
#else
  return {};
#endif
}

void ReportHits(const char* name, const HitCount& before, const HitCount& after) {
#if TW_READS_AHEAD
  const std::size_t hits = after.hits - before.hits;
  const std::size_t all = hits + after.misses - before.misses;
  std::printf("  %-20s media ready when shown: %zu of %zu (%.1f %%)\n", name, hits, all,
              all == 0 ? 0.0 : 100.0 * static_cast<double>(hits) / static_cast<double>(all));
#else
  (void)name;
  (void)before;
  (void)after;
#endif
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void PressKey(MainWindow& window, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &press);
}

}  // namespace

int main(int argc, char** argv) {
  int clicks = 400;
  bool verbose = false;
  bool walk_only = false;
  [[maybe_unused]] long cache_mb = -1;
  std::string demo = TW_DEMO_GAME;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--clicks" && i + 1 < argc) {
      clicks = std::atoi(argv[++i]);
    } else if (arg == "--demo" && i + 1 < argc) {
      demo = argv[++i];
    } else if (arg == "--cache-mb" && i + 1 < argc) {
      cache_mb = std::atol(argv[++i]);
    } else if (arg == "--walk-only") {
      walk_only = true;
    } else if (arg == "--verbose") {
      verbose = true;
    } else {
      std::fprintf(stderr,
                   "usage: node_switch_bench [--clicks N] [--demo PATH] [--walk-only] "
                   "[--cache-mb N] [--verbose]\n");
      return 2;
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
    qputenv("SDL_AUDIODRIVER", "dummy");
  }
  // Saves go to a folder of this run.
  QTemporaryDir data_home;
  qputenv("XDG_DATA_HOME", QFile::encodeName(data_home.path()));
  QApplication application(argc, argv);
  // Boxes (a media failure, say) are answered at once instead of waiting for a person.
  tw::app::ScopedModalRunner unattended([](QDialog&) { return int(QMessageBox::Ok); });
  tw::media::ConfigureMetafileSandbox(TW_METAFILE_HELPER_PATH, std::chrono::seconds(5));

  const auto skin = tw::DefaultSkinArchive();
  TimedWindow window(std::vector<std::uint8_t>(skin.begin(), skin.end()));
  window.OnQuit = [] {};
#if TW_READS_AHEAD
  if (cache_mb >= 0) {
    window.PrefetchCache().SetBound(static_cast<std::size_t>(cache_mb) * 1024 * 1024);
  }
#endif
  if (!window.LoadGame(demo)) {
    std::fprintf(stderr, "cannot load %s\n", demo.c_str());
    return 1;
  }
  window.show();
  QElapsedTimer exposed;
  exposed.start();
  while ((window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) &&
         exposed.elapsed() < 5000) {
    QCoreApplication::processEvents();
  }
  std::printf("node switch, click to painted frame (offscreen platform; %s):\n",
              TW_READS_AHEAD ? "the next nodes read ahead" : "nothing read ahead");

  // The game, by clicks; an end (or a page without buttons) starts it again, untimed.
  std::mt19937 route(2024);
  Times walk_times;
  int timeouts = 0;
  const HitCount walk_before = Lookups(window);
  while (static_cast<int>(walk_times.wall_ms.size()) < clicks) {
    ReadTheNode(window);
    const std::vector<ImageButton*> buttons = VisibleButtons(window);
    if (buttons.empty()) {
      window.GameSession().Load(demo);
      continue;
    }
    const std::string from = window.GameSession().CurrentNode();
    const ClickTime time = TimeButtonPress(window, buttons[route() % buttons.size()]);
    if (time.wall_ms < 0) {
      ++timeouts;
    } else {
      walk_times.Add(time);
    }
    if (verbose && (time.wall_ms < 0 || time.wall_ms > kGoalMs)) {
      std::printf("  slow: %s -> %s %.2f ms (UI thread %.2f ms)\n", from.c_str(),
                  window.GameSession().CurrentNode().c_str(), time.wall_ms, time.cpu_ms);
    }
  }
  const HitCount walk_after = Lookups(window);
  Report("walk", walk_times, kGoalMs);
  ReportHits("walk", walk_before, walk_after);
  if (walk_only) {
    std::printf("  peak memory %.1f MB\n", PeakRssMb());
    return 0;
  }

  // A cycle through the kinds of picture: each click's time is counted for the node it shows.
  QTemporaryDir folder;
  const QString media = QFileInfo(QString::fromStdString(demo)).absolutePath() + "/media/";
  const QString fixtures = QStringLiteral(TW_TEST_DATA_DIR "/media/");
  WriteBigJpeg(folder.filePath("duzy.jpg"));
  QFile::copy(media + "kolo.gif", folder.filePath("kolo.gif"));
  QFile::copy(media + "las.jpg", folder.filePath("maly.jpg"));
  QFile::copy(fixtures + "text.wmf", folder.filePath("napis.wmf"));
  QFile::copy(fixtures + "text.emf", folder.filePath("napis.emf"));
  {
    const std::vector<std::uint8_t> busy = tw::bench::BusyWmf();
    std::ofstream(folder.filePath("gesty.wmf").toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(busy.data()),
               static_cast<std::streamsize>(busy.size()));
  }
  const struct {
    const char* node;
    const char* picture;
    const char* name;
  } kinds[] = {
      {"Start", "", "text-only node"},
      {"Maly", "maly.jpg", "small JPEG node"},
      {"Duzy", "duzy.jpg", "1920x1080 JPEG node"},
      {"Gif", "kolo.gif", "GIF node"},
      {"Wmf", "napis.wmf", "WMF node"},
      {"Emf", "napis.emf", "EMF node"},
      {"Gesty", "gesty.wmf", "busy 800x600 WMF"},
  };
  std::string script = "[Projekt]\r\nNazwa=Wezly\r\n";
  const std::size_t kind_count = std::size(kinds);
  for (std::size_t k = 0; k < kind_count; ++k) {
    script += std::string("[") + kinds[k].node + "]\r\nTyp=S\r\nOC=1\r\nO_0=" + kinds[k].name +
              ".\r\n" +
              (*kinds[k].picture != '\0' ? std::string("Rys=") + kinds[k].picture + "\r\n" : "") +
              "s1e=1\r\ns1=Dalej\r\ns1a=" + kinds[(k + 1) % kind_count].node + "\r\n";
  }
  const std::string game = folder.filePath("wezly.mud").toStdString();
  WriteGame(script, game);
  window.GameSession().Load(game);
  std::map<std::string, Times> by_node;
  const int cycles = std::max(1, clicks / static_cast<int>(kind_count));
  for (int i = 0; i < cycles * static_cast<int>(kind_count); ++i) {
    ReadTheNode(window);
    const ClickTime time = TimeButtonPress(window, window.Button(tw::skin::Control::Choice1));
    if (time.wall_ms < 0) {
      ++timeouts;
      continue;
    }
    by_node[window.GameSession().CurrentNode()].Add(time);
  }

  // A miss: the 1920x1080 node restored from the text-only node, two moves away; undoing the
  // restore goes back there.
  while (window.GameSession().CurrentNode() != "Duzy") {
    window.Button(tw::skin::Control::Choice1)->click();
  }
  window.GameSession().SaveGame();
  while (window.GameSession().CurrentNode() != "Start") {
    window.Button(tw::skin::Control::Choice1)->click();
  }
  Times restores;
  for (int i = 0; i < std::max(1, clicks / 20); ++i) {
    if (i > 0) {
      window.GameSession().Undo();
    }
    ReadTheNode(window);
    const ClickTime time = TimeAction(window, [&window] { PressKey(window, Qt::Key_F9); });
    if (time.wall_ms < 0) {
      ++timeouts;
      continue;
    }
    restores.Add(time);
  }

  for (const auto& kind : kinds) {
    Report(kind.name, by_node[kind.node], kGoalMs);
  }
  Report("miss: restore far", restores, kFrameMs);
  if (timeouts > 0) {
    std::printf("  %d clicks painted nothing within %d ms (not counted)\n", timeouts,
                kFrameTimeoutMs);
  }
  std::printf("  peak memory %.1f MB\n", PeakRssMb());
  return 0;
}
