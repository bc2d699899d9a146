// A large game (bench/make-large-game.py) in the engine with the tests' recording stage: the
// time and the memory that loading it takes (read, decipher, parse, skin, Start), then a walk
// of moves through it. Run once per game size in a fresh process, so that the memory figure
// is the game's own (run-large-game-bench.sh does that and shows how the figures grow).
//
//   large_game_bench GAME.mud [--moves N]
// prints: result: nodes N load-ms L load-cpu-ms C rss-mb M move-median-us A move-p99-us B

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_process.h"
#include "engine/game.h"
#include "engine/recording_stage.h"
#include "resources/default_skin.h"

namespace {

using tw::engine::Game;

// Resident memory of this process in megabytes.
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// One move from the current node as a player could make it: a visible choice or direction,
// the item button, or (at an end) a replay.
void MoveOn(Game& game, std::mt19937& rng) {
  const auto& model = game.GameModel();
  const std::string node = game.CurrentNode();
  const std::string type = model.ReadString(node, "Typ", "");
  if (type == "S" || type == "K") {
    std::vector<int> open;
    for (int k = 1; k <= 4; ++k) {
      const std::string flag =
          type == "S" ? "s" + std::to_string(k) + "e" : std::string(1, "gdlp"[k - 1]) + "e";
      if (model.ReadBool(node, flag, false)) {
        open.push_back(k);
      }
    }
    if (!open.empty()) {
      const int k = open[rng() % open.size()];
      if (type == "S") {
        game.Choose(k);
      } else {
        game.Walk(static_cast<tw::engine::Direction>(k - 1));
      }
      return;
    }
  } else if (type == "I") {
    game.TakeItem();
    return;
  }
  game.Replay();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: large_game_bench GAME.mud [--moves N]\n");
    return 2;
  }
  const std::string path = argv[1];
  int moves = 2000;
  if (argc == 4 && std::string(argv[2]) == "--moves") {
    moves = std::atoi(argv[3]);
  }
  tw::engine::testing::RecordingStage stage;
  const auto skin = tw::DefaultSkinArchive();
  Game game(stage, std::vector<std::uint8_t>(skin.begin(), skin.end()));

  const double rss_before = ResidentMb();
  const double cpu_before = tw::bench::OwnCpuMs();
  const std::int64_t start = tw::bench::MonotonicNs();
  game.Load(path);
  const double load_ms = tw::bench::MsFromNs(tw::bench::MonotonicNs() - start);
  const double load_cpu_ms = tw::bench::OwnCpuMs() - cpu_before;
  const double rss_mb = ResidentMb() - rss_before;
  const std::size_t nodes = game.GameModel().Sections().size();

  std::mt19937 rng(99);
  std::vector<double> move_us;
  for (int i = 0; i < moves; ++i) {
    stage.Clear();
    const auto t0 = std::chrono::steady_clock::now();
    MoveOn(game, rng);
    const auto t1 = std::chrono::steady_clock::now();
    move_us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::printf(
      "result: nodes %zu load-ms %.2f load-cpu-ms %.2f rss-mb %.2f move-median-us %.2f "
      "move-p99-us %.2f\n",
      nodes, load_ms, load_cpu_ms, rss_mb, tw::bench::Median(move_us),
      tw::bench::Percentile(move_us, 0.99));
  return 0;
}
