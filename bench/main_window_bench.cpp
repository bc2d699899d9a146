// The main window with hostile amounts of content, on Qt's offscreen platform: a node text
// that is one unbroken line of hundreds of kilobytes, and an inventory of thousands of items.
// Each benchmark hands the content to the window and lets it lay out and paint once.
//
//   QT_QPA_PLATFORM=offscreen main_window_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>

#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window/main_window.h"
#include "engine/game.h"
#include "item_chain_game.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "main_window_bench";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

std::unique_ptr<tw::app::MainWindow> ShownWindow() {
  App();
  auto window = std::make_unique<tw::app::MainWindow>(std::vector<std::uint8_t>{});
  window->show();
  QApplication::processEvents();
  return window;
}

// One line of `length` bytes: letters without a single blank (no place to break a line),
// or words of six letters and a blank.
std::string LongLine(std::size_t length, bool words) {
  std::string line(length, 'a');
  for (std::size_t i = 0; i < length; ++i) {
    line[i] = static_cast<char>('a' + i % 26);
    if (words && i % 7 == 6)
      line[i] = ' ';
  }
  return line;
}

void ShowNodeText(benchmark::State& state, bool words) {
  auto window = ShownWindow();
  const std::vector<std::string> lines{LongLine(static_cast<std::size_t>(state.range(0)), words)};
  for (auto _ : state) {
    window->SetText({});
    window->SetText(lines);
    window->NodeText()->repaint();  // lays out what the box shows and paints it
    QApplication::processEvents();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * state.range(0)));
}

void BM_UnbrokenLine(benchmark::State& state) {
  ShowNodeText(state, false);
}
BENCHMARK(BM_UnbrokenLine)
    ->Arg(100 << 10)
    ->Arg(300 << 10)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_LineOfWords(benchmark::State& state) {
  ShowNodeText(state, true);
}
BENCHMARK(BM_LineOfWords)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same long line as a choice label and as the banner's text (an item's name).
void BM_LongLabels(benchmark::State& state) {
  auto window = ShownWindow();
  const std::string line = LongLine(static_cast<std::size_t>(state.range(0)), false);
  for (auto _ : state) {
    window->SetChoiceLabel(1, line);
    window->ShowBanner(line);
    window->repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_LongLabels)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// An item whose name is one long line, as the inventory shows it under its icon.
void BM_LongItemName(benchmark::State& state) {
  auto window = ShownWindow();
  const std::string line = LongLine(static_cast<std::size_t>(state.range(0)), false);
  for (auto _ : state) {
    window->ClearInventory();
    window->AddInventoryEntry(line, "", "");
    window->InventoryList()->repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_LongItemName)
    ->Arg(32 << 10)
    ->Arg(64 << 10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The whole of handing out items in the main window: the engine's item steps, the inventory
// entries with their icons, and a banner for each.
void BM_LoadItemChainInWindow(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  char pattern[] = "/tmp/tw-window-bench-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  const std::string path = bench::WriteItemChainGame(folder, items);
  auto window = ShownWindow();
  for (auto _ : state) {
    window->GameSession().Load(path);
    QApplication::processEvents();
  }
  if (window->InventoryList()->count() != items)
    state.SkipWithError("not every item was handed out");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadItemChainInWindow)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The CPU time of this thread so far, in milliseconds.
double ThreadCpuMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs the events until the inventory list has laid out its last row: the list lays out a
// long inventory in slices between events.
void LayOutEveryRow(const tw::app::MainWindow& window) {
  const QListWidgetItem* last = window.InventoryList()->item(window.InventoryList()->count() - 1);
  while (last != nullptr && window.InventoryList()->visualItemRect(last).isEmpty())
    QApplication::processEvents();
}

// A save of that whole inventory restored in the main window: the save read and checked, the
// inventory's rows rebuilt and, once the command has ended, the events after it (the rows'
// first slice laid out, the description for screen readers): the time until the window
// answers again. The list lays the other rows out in slices between events; the CPU they take
// until the last row has its place is `layout_cpu_ms`.
void BM_RestoreItemChainInWindow(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  char pattern[] = "/tmp/tw-window-bench-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
  const std::string path = bench::WriteItemChainGame(folder, items);
  auto window = ShownWindow();
  window->GameSession().Load(path);
  QApplication::processEvents();
  window->GameSession().SaveGame();
  double layout_milliseconds = 0;
  for (auto _ : state) {
    window->GameSession().RestoreGame();
    QApplication::processEvents();
    state.PauseTiming();
    const double start = ThreadCpuMilliseconds();
    LayOutEveryRow(*window);
    layout_milliseconds += ThreadCpuMilliseconds() - start;
    state.ResumeTiming();
  }
  state.counters["layout_cpu_ms"] =
      benchmark::Counter(layout_milliseconds / static_cast<double>(state.iterations()));
  if (window->InventoryList()->count() != items)
    state.SkipWithError("the save was not restored");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RestoreItemChainInWindow)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_InventoryEntries(benchmark::State& state) {
  auto window = ShownWindow();
  const int items = static_cast<int>(state.range(0));
  for (auto _ : state) {
    window->ClearInventory();
    for (int i = 0; i < items; ++i)
      window->AddInventoryEntry("Item" + std::to_string(i), "", "");
    window->InventoryList()->repaint();
    QApplication::processEvents();
    LayOutEveryRow(*window);
  }
  state.counters["items"] = items;
}
BENCHMARK(BM_InventoryEntries)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
