// Two hostile play-throughs in the real main window (Qt's offscreen platform), each reporting
// its time and how much the process grew:
//   names    two nodes named with 4 MB each, 400 moves between them (what each move costs
//            and keeps for undo);
//   texts    two nodes of 1 MB of text each, 400 moves, then the history window opened.
//
//   QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy hostile_play_bench [names|texts]...
//
// Each play-through runs in a fresh window; run one per process for memory figures that do
// not carry over.
#include <QApplication>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/main_window/main_window.h"
#include "app/main_window/player_aids.h"
#include "app/widgets/image_button.h"
#include "engine/game.h"
#include "formats/cipher.h"

namespace {

constexpr int kMoves = 400;

// The process's resident memory in MB, from /proc.
double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// Runs `action` and prints its wall time and the growth of resident memory.
void Measure(const char* what, const std::function<void()>& action, int per = 1) {
  const double before_mb = ResidentMegabytes();
  const auto start = std::chrono::steady_clock::now();
  action();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double grown_mb = ResidentMegabytes() - before_mb;
  if (per > 1) {
    std::printf("%-34s %9.1f ms in all, %8.2f ms each; memory +%8.1f MB, %6.2f MB each\n", what, ms,
                ms / per, grown_mb, grown_mb / per);
  } else {
    std::printf("%-34s %9.1f ms; memory +%8.1f MB\n", what, ms, grown_mb);
  }
  std::fflush(stdout);
}

std::string WriteGame(const std::string& folder, const std::string& name, const std::string& text) {
  tw::formats::GameCipher cipher;
  cipher.DeriveKey(tw::formats::kGamePassphrase);
  std::vector<std::uint8_t> enciphered;
  cipher.EncipherStream(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        enciphered);
  const std::string path = folder + "/" + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(enciphered.data()),
             static_cast<std::streamsize>(enciphered.size()));
  return path;
}

// Start leads to node `a`; `a` and `b` lead to each other by their first choice.
std::string TwoNodeGame(const std::string& a, const std::string& b, const std::string& line) {
  const auto node = [&](const std::string& name, const std::string& next) {
    return "[" + name + "]\r\nTyp=S\r\nOC=1\r\nO_0=" + line +
           "\r\ns1e=1\r\ns1=Dalej\r\ns1a=" + next + "\r\n";
  };
  return "[Projekt]\r\nNazwa=Bench\r\n[Start]\r\nTyp=S\r\ns1e=1\r\ns1a=" + a + "\r\n" + node(a, b) +
         node(b, a);
}

// `length` letters in words of six and a blank.
std::string Words(std::size_t length) {
  std::string text(length, ' ');
  for (std::size_t i = 0; i < length; ++i) {
    if (i % 7 != 6)
      text[i] = static_cast<char>('a' + i % 26);
  }
  return text;
}

std::unique_ptr<tw::app::MainWindow> WindowWith(const std::string& game) {
  auto window = std::make_unique<tw::app::MainWindow>(std::vector<std::uint8_t>{});
  window->OnQuit = [] {};
  window->LoadGame(game);
  window->show();
  QApplication::processEvents();
  return window;
}

void MovesBetweenTwoNodes(tw::app::MainWindow& window) {
  for (int i = 0; i < kMoves; ++i) {
    window.Button(tw::skin::Control::Choice1)->click();
    QApplication::processEvents();
  }
}

void PlayNames(const std::string& folder) {
  const std::string game = WriteGame(
      folder, "names.mud", TwoNodeGame(std::string(4 << 20, 'A'), std::string(4 << 20, 'B'), "x"));
  auto window = WindowWith(game);
  Measure(
      "names: 400 moves, 4 MB node names", [&] { MovesBetweenTwoNodes(*window); }, kMoves);
  std::printf("  undo steps kept: %zu\n", window->GameSession().UndoDepth());
}

void PlayTexts(const std::string& folder) {
  const std::string game = WriteGame(folder, "texts.mud", TwoNodeGame("A", "B", Words(1 << 20)));
  auto window = WindowWith(game);
  Measure(
      "texts: 400 moves, 1 MB node texts", [&] { MovesBetweenTwoNodes(*window); }, kMoves);
  std::printf("  history: %lld characters\n",
              static_cast<long long>(window->Aids().History().Text().size()));
  Measure("texts: history window opened", [&] {
    window->Aids().ShowHistory();
    QApplication::processEvents();
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  char pattern[] = "/tmp/tw-hostile-bench-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
  const std::vector<std::string> chosen(argv + 1, argv + argc);
  const auto wanted = [&](const std::string& name) {
    return chosen.empty() || std::find(chosen.begin(), chosen.end(), name) != chosen.end();
  };
  if (wanted("names"))
    PlayNames(folder);
  if (wanted("texts"))
    PlayTexts(folder);
  std::filesystem::remove_all(folder);
  return 0;
}
