// The scene engine alone, with the tests' recording stage: `Dalej` on a text-only node, on a
// chain of 100 item nodes that pass the player straight on, and one move. Goal: under 20 us
// for a text node.
//
//   engine_bench [benchmark flags]

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/recording_stage.h"
#include "formats/cipher.h"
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

// One loaded game for all benchmarks, with the stage it shows on.
struct Fixture {
  RecordingStage stage;
  Game game;
  Fixture() : game(stage, DefaultSkin()) {
    char path[] = "/tmp/tw-engine-bench-XXXXXX.mud";
    const int fd = mkstemps(path, 4);
    if (fd < 0) {
      std::perror("mkstemps");
      std::exit(1);
    }
    close(fd);
    tw::formats::TLb3DES cipher;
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
  static std::vector<std::uint8_t> DefaultSkin() {
    const auto skin = tw::DefaultSkinArchive();
    return std::vector<std::uint8_t>(skin.begin(), skin.end());
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_DalejTextNode(benchmark::State& state) {
  Fixture& f = TheFixture();
  const std::string node = "Tekst";
  for (auto _ : state) {
    f.stage.Clear();
    f.game.Dalej(node);
    benchmark::DoNotOptimize(f.stage.calls.data());
  }
}

void BM_DalejItemChain100(benchmark::State& state) {
  Fixture& f = TheFixture();
  const std::string node = "P0";
  for (auto _ : state) {
    f.stage.Clear();
    f.game.Dalej(node);
    benchmark::DoNotOptimize(f.stage.calls.data());
  }
  state.counters["nodes"] = kChainLength + 1;
}

// A choice: reads the move's keys, adds its points and shows the target (the same text node).
void BM_MoveToTextNode(benchmark::State& state) {
  Fixture& f = TheFixture();
  f.game.Dalej("Tekst");
  for (auto _ : state) {
    f.stage.Clear();
    f.game.b1Click();
    benchmark::DoNotOptimize(f.stage.calls.data());
  }
}

BENCHMARK(BM_DalejTextNode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_DalejItemChain100)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_MoveToTextNode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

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
  const auto text = reporter.medians.find("BM_DalejTextNode");
  if (text != reporter.medians.end()) {
    std::printf("result: Dalej on a text node %.2f us, ratio to the %.0f us goal %.3f (%s)\n",
                text->second, kGoalUs, text->second / kGoalUs,
                text->second < kGoalUs ? "met" : "missed");
  }
  const auto chain = reporter.medians.find("BM_DalejItemChain100");
  if (chain != reporter.medians.end()) {
    std::printf("result: Dalej through %d item nodes %.2f us (%.2f us a node)\n", kChainLength,
                chain->second, chain->second / (kChainLength + 1));
  }
  return 0;
}
