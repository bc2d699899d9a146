// Node switch: from the click on an action button to the painted frame of the next node, in
// the real main window on Qt's offscreen platform. Walks the demo game by clicks (a fixed
// pseudo-random route through the visible buttons), then cycles through a generated game whose
// nodes show a 1920x1080 JPEG, the demo's GIF animation, a small JPEG and text alone.
// Prints the median, 99th percentile and maximum of each kind. Goal: 99th percentile within
// one 60 Hz frame (16 ms).
//
//   node_switch_bench [--clicks N] [--demo PATH] [--verbose]   (--verbose: every slow click)

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QWindow>

#include <time.h>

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
#include "engine/game.h"
#include "formats/cipher.h"
#include "resources/default_skin.h"

namespace {

using tw::app::ImageButton;
using tw::app::MainWindow;
using tw::bench::Percentile;

constexpr double kGoalMs = 16.0;
constexpr int kFrameTimeoutMs = 500;

// The main window, noting when a repaint has reached the backing store and the screen.
class TimedWindow : public MainWindow {
 public:
  using MainWindow::MainWindow;
  bool painted = false;

 protected:
  bool event(QEvent* e) override {
    const bool result = MainWindow::event(e);
    if (e->type() == QEvent::UpdateRequest) {
      painted = true;
    }
    return result;
  }
};

// The processor time of the calling thread, in milliseconds: what the UI thread itself spent,
// whatever else the machine was doing.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct ClickTime {
  double wall_ms = -1;  // negative: nothing was painted within the timeout
  double cpu_ms = 0;    // of the UI thread
};

// Clicks `button` and runs the event loop until the window has painted the result; returns
// the time from the click to the end of that paint.
ClickTime TimeButtonPress(TimedWindow& window, ImageButton* button) {
  QCoreApplication::processEvents();  // nothing older is counted
  window.painted = false;
  QElapsedTimer timer;
  const double cpu_start = ThreadCpuMs();
  timer.start();
  button->click();
  while (!window.painted && timer.elapsed() < kFrameTimeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  ClickTime time;
  if (window.painted) {
    time.wall_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    time.cpu_ms = ThreadCpuMs() - cpu_start;
  }
  return time;
}

struct Times {
  std::vector<double> wall_ms;
  std::vector<double> cpu_ms;
  void Add(const ClickTime& t) {
    wall_ms.push_back(t.wall_ms);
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

void Report(const char* name, const Times& t) {
  if (t.wall_ms.empty()) {
    return;
  }
  const double p99 = Percentile(t.wall_ms, 0.99);
  std::printf(
      "  %-20s %4zu clicks  wall median %6.2f p99 %6.2f max %6.2f ms | UI-thread CPU "
      "median %6.2f p99 %6.2f ms  (goal p99 <= %.0f: %s)\n",
      name, t.wall_ms.size(), Percentile(t.wall_ms, 0.5), p99, Percentile(t.wall_ms, 1.0),
      Percentile(t.cpu_ms, 0.5), Percentile(t.cpu_ms, 0.99), kGoalMs,
      p99 <= kGoalMs ? "met" : "missed");
}

}  // namespace

int main(int argc, char** argv) {
  int clicks = 400;
  bool verbose = false;
  std::string demo = TW_DEMO_GAME;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--clicks" && i + 1 < argc) {
      clicks = std::atoi(argv[++i]);
    } else if (arg == "--demo" && i + 1 < argc) {
      demo = argv[++i];
    } else if (arg == "--verbose") {
      verbose = true;
    } else {
      std::fprintf(stderr, "usage: node_switch_bench [--clicks N] [--demo PATH] [--verbose]\n");
      return 2;
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
    qputenv("SDL_AUDIODRIVER", "dummy");
  }
  QApplication application(argc, argv);
  // Boxes (a media failure, say) are answered at once instead of waiting for a person.
  tw::app::ScopedModalRunner unattended([](QDialog&) { return int(QMessageBox::Ok); });

  const auto skin = tw::DefaultSkinArchive();
  TimedWindow window(std::vector<std::uint8_t>(skin.begin(), skin.end()));
  window.OnQuit = [] {};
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

  // The demo, by clicks; an end (or a page without buttons) starts it again, untimed.
  std::mt19937 route(2024);
  Times demo_times;
  int timeouts = 0;
  while (static_cast<int>(demo_times.wall_ms.size()) < clicks) {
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
      demo_times.Add(time);
    }
    if (verbose && (time.wall_ms < 0 || time.wall_ms > kGoalMs)) {
      std::printf("  slow: %s -> %s %.2f ms (UI thread %.2f ms)\n", from.c_str(),
                  window.GameSession().CurrentNode().c_str(), time.wall_ms, time.cpu_ms);
    }
  }

  // A cycle through the kinds of picture: each click's time is counted for the node it shows.
  QTemporaryDir folder;
  const QString media = QFileInfo(QString::fromStdString(demo)).absolutePath() + "/media/";
  WriteBigJpeg(folder.filePath("duzy.jpg"));
  QFile::copy(media + "kolo.gif", folder.filePath("kolo.gif"));
  QFile::copy(media + "las.jpg", folder.filePath("maly.jpg"));
  const std::string script =
      "[Projekt]\r\nNazwa=Wezly\r\n"
      "[Start]\r\nTyp=S\r\nOC=1\r\nO_0=Sam tekst.\r\ns1e=1\r\ns1=Dalej\r\ns1a=Duzy\r\n"
      "[Duzy]\r\nTyp=S\r\nOC=1\r\nO_0=Obraz 1920x1080.\r\nRys=duzy.jpg\r\ns1e=1\r\ns1=Dalej\r\n"
      "s1a=Gif\r\n"
      "[Gif]\r\nTyp=S\r\nOC=1\r\nO_0=Animacja.\r\nRys=kolo.gif\r\ns1e=1\r\ns1=Dalej\r\ns1a=Maly\r\n"
      "[Maly]\r\nTyp=S\r\nOC=1\r\nO_0=Maly obraz.\r\nRys=maly.jpg\r\ns1e=1\r\ns1=Dalej\r\n"
      "s1a=Start\r\n";
  const std::string game = folder.filePath("wezly.mud").toStdString();
  WriteGame(script, game);
  window.GameSession().Load(game);
  std::map<std::string, Times> by_node;
  const int cycles = std::max(1, clicks / 4);
  for (int i = 0; i < cycles * 4; ++i) {
    const ClickTime time = TimeButtonPress(window, window.Button(tw::skin::Control::Choice1));
    if (time.wall_ms < 0) {
      ++timeouts;
      continue;
    }
    by_node[window.GameSession().CurrentNode()].Add(time);
  }

  std::printf("node switch, click to painted frame (offscreen platform):\n");
  Report("demo walk", demo_times);
  Report("1920x1080 JPEG node", by_node["Duzy"]);
  Report("GIF node", by_node["Gif"]);
  Report("small JPEG node", by_node["Maly"]);
  Report("text-only node", by_node["Start"]);
  if (timeouts > 0) {
    std::printf("  %d clicks painted nothing within %d ms (not counted)\n", timeouts,
                kFrameTimeoutMs);
  }
  return 0;
}
