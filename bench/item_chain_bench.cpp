// Handing out many items: a game whose Start is a chain of fast item nodes, each adding one
// new item, is loaded through the engine with a stage that shows nothing. Every item node
// asks whether the item is already held, so the cost of that look-up decides how the load
// grows with the number of items. Then a save of all those items is restored.
//
//   item_chain_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/stage.h"
#include "item_chain_game.h"

namespace {

// A stage that shows nothing: only the engine's own work is measured.
class NullStage : public tw::engine::Stage {
 public:
  void SetText(const std::vector<std::string>&) override {}
  void SelectPicturePage(tw::engine::PicturePage) override {}
  void ClearAnimation() override {}
  void LoadAnimation(const std::string&) override {}
  void LoadStillPicture(const std::string&) override {}
  void PlaySound(const std::string&) override {}
  void PlayMusic(const std::string&) override {}
  void StopMusic() override {}
  void SelectActionPage(tw::engine::ActionPage) override {}
  void SetButtonVisible(tw::engine::ActionButton, bool) override {}
  void SetChoiceLabel(int, const std::string&) override {}
  void ClearInventory() override {}
  void AddInventoryEntry(const std::string&, const std::string&, const std::string&) override {}
  void RemoveInventoryEntry(int) override {}
  void ShowBanner(const std::string&) override {}
  void ShowInformation(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
  void SetCaption(const std::string&) override {}
  void SetMainWindowVisible(bool) override {}
  void SetWelcomeVisible(bool) override {}
  void SetReadmeEnabled(bool) override {}
  void ShowReadme(const std::string&) override {}
  void ShowGameInfo(const tw::formats::IniFile&) override {}
  void ShowAbout() override {}
  std::string ChooseGameFile() override { return {}; }
  void ApplySkin(const tw::formats::IniFile&) override {}
  void ReportMediaFailure(const std::string&) override {}
  void ReportAutosaveFailure(const std::string&) override {}
};

void BM_LoadItemChain(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  char pattern[] = "/tmp/tw-item-bench-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  const std::string path = bench::WriteItemChainGame(folder, items);
  NullStage stage;
  tw::engine::Game game(stage, {});
  for (auto _ : state) {
    game.Load(path);
    benchmark::DoNotOptimize(game.Inventory().size());
  }
  if (game.Inventory().size() != static_cast<std::size_t>(items))
    state.SkipWithError("not every item was handed out");
  state.counters["items"] = static_cast<double>(items);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadItemChain)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Restoring a save of the whole chain's inventory: the save read and checked against the game,
// and the inventory rebuilt.
void BM_RestoreItemChain(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  char pattern[] = "/tmp/tw-item-bench-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
  const std::string path = bench::WriteItemChainGame(folder, items);
  NullStage stage;
  tw::engine::Game game(stage, {});
  game.Load(path);
  game.SaveGame();
  for (auto _ : state) {
    game.RestoreGame();
    benchmark::DoNotOptimize(game.Inventory().size());
  }
  if (game.Inventory().size() != static_cast<std::size_t>(items))
    state.SkipWithError("the save was not restored");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RestoreItemChain)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
