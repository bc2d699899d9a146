// The scene engine alone, with the tests' recording stage: `ShowNode` on a text-only node, on a
// chain of 100 item nodes that pass the player straight on, and one move, also with the
// play-through kept in its autosave after it (as the player keeps it), and the autosave's write
// synced and not. Goal: under 20 us for a text node.
//
//   engine_bench [benchmark flags]

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/recording_stage.h"
#include "engine/save_file.h"
#include "formats/cipher.h"
#include "platform/user_data.h"
#include "resources/default_skin.h"

namespace {

using tw::engine::Game;
using tw::engine::testing::RecordingStage;

constexpr double kGoalUs = 20.0;
constexpr int kChainLength = 100;

std::string GameScript() {
  std::string s =
      "[Projekt]\r\nNazwa=Silnik\r\nXywa=Benchmark\r\n\r\n"
      "[Start]\r\nTyp=S\r\nOC=1\r\nO_0=Pocz\xB9tek.\r\ns1e=1\r\ns1=Dalej\r\ns1a=Tekst\r\n\r\n"
      // A node as most are: a few lines of text and two choices, no picture or sound.
      "[Tekst]\r\nTyp=S\r\nOC=3\r\n"
      "O_0=Stoisz na skraju wsi. Zapada zmierzch.\r\n"
      "O_1=Za polami, nad rzek\xB9, czernieje stary m\xB3yn,\r\n"
      "O_2=o kt\xF3rym we wsi m\xF3wi si\xEA tylko szeptem.\r\n"
      "s1e=1\r\ns1=Id\x9F drog\xB9 w stron\xEA m\xB3yna\r\ns1a=Tekst\r\n"
      "s2e=1\r\ns2=Wr\xF3\xE6 do domu\r\ns2a=Start\r\np1=1\r\n\r\n";
  // Item nodes whose item is not defined in @Items: each passes the player on at once.
  for (int i = 0; i < kChainLength; ++i) {
    const std::string next = i + 1 < kChainLength ? "P" + std::to_string(i + 1) : "Tekst";
    s += "[P" + std::to_string(i) + "]\r\nTyp=I\r\nOC=1\r\nO_0=Przej\x9C\x63ie.\r\nNP=Nic" +
         std::to_string(i) + "\r\nJump=" + next + "\r\n\r\n";
  }
  return s;
}

// One loaded game for all benchmarks, with the stage it shows on; with `autosave`, the
// play-through is kept in a data folder of its own.
struct Fixture {
  RecordingStage stage;
  Game game;
  explicit Fixture(bool autosave = false) : game(stage, DefaultSkin()) {
    if (autosave) {
      char folder[] = "/tmp/tw-engine-bench-data-XXXXXX";
      if (::mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
      }
      ::setenv("XDG_DATA_HOME", folder, 1);
      data_folder = folder;
      game.SetAutosave(true);
    }
    char path[] = "/tmp/tw-engine-bench-XXXXXX.mud";
    const int fd = mkstemps(path, 4);
    if (fd < 0) {
      std::perror("mkstemps");
      std::exit(1);
    }
    close(fd);
    tw::formats::GameCipher cipher;
    cipher.DeriveKey(tw::formats::kGamePassphrase);
    const std::string script = GameScript();
    std::vector<std::uint8_t> bytes;
    cipher.EncipherStream(std::vector<std::uint8_t>(script.begin(), script.end()), bytes);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    game.Load(path);
    std::remove(path);
  }
  ~Fixture() {
    if (!data_folder.empty())
      std::filesystem::remove_all(data_folder);
  }
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;

  std::string data_folder;  // where the autosave goes, removed at the end
  static std::vector<std::uint8_t> DefaultSkin() {
    const auto skin = tw::DefaultSkinArchive();
    return std::vector<std::uint8_t>(skin.begin(), skin.end());
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

Fixture& KeptFixture() {
  static Fixture fixture(/*autosave=*/true);
  return fixture;
}

void BM_ShowNodeTextNode(benchmark::State& state) {
  Fixture& f = TheFixture();
  const std::string node = "Tekst";
  for (auto _ : state) {
    f.stage.Clear();
    f.game.ShowNode(node);
    benchmark::DoNotOptimize(f.stage.calls.data());
  }
}

void BM_ShowNodeItemChain100(benchmark::State& state) {
  Fixture& f = TheFixture();
  const std::string node = "P0";
  for (auto _ : state) {
    f.stage.Clear();
    f.game.ShowNode(node);
    benchmark::DoNotOptimize(f.stage.calls.data());
  }
  state.counters["nodes"] = kChainLength + 1;
}

// A choice: reads the move's keys, adds its points and shows the target (the same text node).
void BM_MoveToTextNode(benchmark::State& state) {
  Fixture& f = TheFixture();
  f.game.ShowNode("Tekst");
  for (auto _ : state) {
    f.stage.Clear();
    f.game.Choose(1);
    benchmark::DoNotOptimize(f.stage.calls.data());
  }
}

// The same move with the play-through kept in its autosave: written to a new file and renamed
// into place after every move, synced at most every few seconds.
void BM_MoveKeptInAutosave(benchmark::State& state) {
  Fixture& f = KeptFixture();
  f.game.ShowNode("Tekst");
  for (auto _ : state) {
    f.stage.Clear();
    f.game.Choose(1);
    benchmark::DoNotOptimize(f.stage.calls.data());
  }
  if (!std::filesystem::exists(f.game.SaveSlotPath(Game::SaveSlot::kAutosave)))
    state.SkipWithError("the play-through was not kept");
}

// The autosave's file alone, written as the move above writes it: 0 left to the system's
// cache, 1 synced to the disk, as every move would write it without the interval.
void BM_AutosaveWrite(benchmark::State& state) {
  Fixture& f = KeptFixture();
  const std::string text = tw::engine::SaveFileText(f.game.Snapshot());
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  const auto durability =
      state.range(0) != 0 ? tw::platform::Durability::Synced : tw::platform::Durability::Buffered;
  for (auto _ : state)
    tw::platform::WriteUserDataFile("saves", "bench.autosave", bytes, durability);
}

BENCHMARK(BM_ShowNodeTextNode)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ShowNodeItemChain100)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_MoveToTextNode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_MoveKeptInAutosave)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_AutosaveWrite)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// Keeps the medians, to print the goal line after the table.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;  // microseconds
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  TheFixture();  // loaded before the clock runs
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto text = reporter.medians.find("BM_ShowNodeTextNode");
  if (text != reporter.medians.end()) {
    std::printf("result: ShowNode on a text node %.2f us, ratio to the %.0f us goal %.3f (%s)\n",
                text->second, kGoalUs, text->second / kGoalUs,
                text->second < kGoalUs ? "met" : "missed");
  }
  const auto chain = reporter.medians.find("BM_ShowNodeItemChain100");
  if (chain != reporter.medians.end()) {
    std::printf("result: ShowNode through %d item nodes %.2f us (%.2f us a node)\n", kChainLength,
                chain->second, chain->second / (kChainLength + 1));
  }
  return 0;
}
