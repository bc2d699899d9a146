// Loading a large game: read, decipher, split into lines and parse, against OpenSSL's own
// Triple-DES decipher of the same bytes, the floor of any loader built on OpenSSL.
//
//   game_load_bench [--size MB] [--rounds N] [--tool NAME=PATH]...
//
// Whole process: `talewright-tool get GAME Projekt Nazwa` (start, read, decipher, parse, one
// look-up) against `openssl enc -d -des-ede-ecb -nopad` of the same file to /dev/null, run in
// turn, the order rotating each round. Several --tool entries (say, before=... after=...) are
// measured side by side in the same rounds. In process: the player's loader (Game::Load with a
// recording stage) against one EVP_CipherUpdate over the same bytes, and the parts of the
// load on their own. Medians of the rounds; ratios to the floor.
//   game_load_bench --write-sample FILE   writes the enciphered game and prints its key

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench_process.h"
#include "engine/file_limits.h"
#include "engine/game.h"
#include "engine/recording_stage.h"
#include "formats/cipher.h"
#include "formats/ini_file.h"
#include "formats/lines.h"
#include "platform/files.h"
#include "resources/default_skin.h"
#include "synthetic_game.h"

namespace {

using tw::bench::Median;
using tw::formats::GameCipher;
using tw::formats::IniFile;
using tw::formats::Lines;

constexpr double kGoal = 0.7;  // of the openssl command, whole process

std::string KeyHex(const GameCipher& cipher) {
  std::string hex;
  char buffer[3];
  for (std::uint8_t b : cipher.GetKey()) {
    std::snprintf(buffer, sizeof buffer, "%02x", b);
    hex += buffer;
  }
  return hex;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

struct Sample {
  GameCipher cipher;
  std::vector<std::uint8_t> plain;
  std::vector<std::uint8_t> enciphered;
};

Sample MakeSample(std::size_t size) {
  Sample s;
  s.cipher.DeriveKey(tw::formats::kGamePassphrase);
  const std::string script = tw::bench::MakeGameScript(size);
  s.plain.assign(script.begin(), script.end());
  s.cipher.EncipherStream(s.plain, s.enciphered);
  return s;
}

// The player's own loader, in the engine with the tests' recording stage: read, decipher,
// split, parse, then the skin (the default one) and the Start node.
std::size_t LoadLikeThePlayer(const std::string& path) {
  tw::engine::testing::RecordingStage stage;
  const auto skin = tw::DefaultSkinArchive();
  tw::engine::Game game(stage, std::vector<std::uint8_t>(skin.begin(), skin.end()));
  game.Load(path);
  return game.GameModel().Sections().size();
}

// The floor in process: read the file, one OpenSSL context over all its blocks.
std::size_t OpensslInProcess(const std::string& path, const GameCipher::Key& key) {
  const std::vector<std::uint8_t> enciphered =
      tw::platform::ReadWholeFile(path, tw::engine::kMaxGameFileBytes);
  std::vector<std::uint8_t> plain(enciphered.size());
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int written = 0;
  EVP_DecryptInit_ex(ctx, EVP_des_ede_ecb(), nullptr, key.data(), nullptr);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  EVP_DecryptUpdate(ctx, plain.data(), &written, enciphered.data(),
                    static_cast<int>(enciphered.size()));
  EVP_CIPHER_CTX_free(ctx);
  return static_cast<std::size_t>(written);
}

struct Figures {
  std::vector<double> wall_ms;
  std::vector<double> cpu_ms;
  std::vector<double> rss_mb;
};

// Runs each step once per round, the order rotating, and keeps wall and CPU time.
void RunRounds(int rounds,
               const std::vector<std::pair<std::string, std::function<void(Figures&)>>>& steps,
               std::map<std::string, Figures>& figures) {
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const auto& [name, step] = steps[(i + static_cast<std::size_t>(round)) % steps.size()];
      step(figures[name]);
    }
  }
}

void InProcess(Figures& f, const std::function<void()>& work) {
  const double cpu = tw::bench::OwnCpuMs();
  const std::int64_t start = tw::bench::MonotonicNs();
  work();
  f.wall_ms.push_back(tw::bench::MsFromNs(tw::bench::MonotonicNs() - start));
  f.cpu_ms.push_back(tw::bench::OwnCpuMs() - cpu);
}

void PrintRow(const std::string& name, const Figures& f, const Figures* floor) {
  std::printf("  %-28s wall %8.2f ms  cpu %8.2f ms", name.c_str(), Median(f.wall_ms),
              Median(f.cpu_ms));
  if (!f.rss_mb.empty()) {
    std::printf("  rss %6.1f MB", Median(f.rss_mb));
  }
  if (floor != nullptr && &f != floor) {
    std::printf("  ratio wall %.3f cpu %.3f", Median(f.wall_ms) / Median(floor->wall_ms),
                Median(f.cpu_ms) / Median(floor->cpu_ms));
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t size_mb = 6;
  int rounds = 9;
  std::vector<std::pair<std::string, std::string>> tools;
  std::string sample_path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--size" && i + 1 < argc) {
      size_mb = std::strtoul(argv[++i], nullptr, 10);
    } else if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (arg == "--tool" && i + 1 < argc) {
      tools.push_back(tw::bench::NamedPath(argv[++i]));
    } else if (arg == "--write-sample" && i + 1 < argc) {
      sample_path = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: game_load_bench [--size MB] [--rounds N] [--tool NAME=PATH]...\n"
                   "       game_load_bench --write-sample FILE\n");
      return 2;
    }
  }
  if (tools.empty()) {
    tools.emplace_back("talewright-tool", TW_TOOL_PATH);
  }

  const Sample sample = MakeSample(size_mb * 1024 * 1024);
  if (!sample_path.empty()) {
    if (!WriteFile(sample_path, sample.enciphered)) {
      std::fprintf(stderr, "cannot write %s\n", sample_path.c_str());
      return 1;
    }
    std::printf("%s\n", KeyHex(sample.cipher).c_str());
    return 0;
  }
  // The tool takes a file for a game (to decipher) by its extension.
  char path[] = "/tmp/tw-game-load-XXXXXX.mud";
  const int fd = mkstemps(path, 4);
  if (fd < 0 || !WriteFile(path, sample.enciphered)) {
    std::fprintf(stderr, "cannot write the sample game\n");
    return 1;
  }
  close(fd);
  std::printf(
      "game: %zu plain bytes, %zu enciphered bytes, %ld cores online; medians of %d "
      "rounds\n",
      sample.plain.size(), sample.enciphered.size(), sysconf(_SC_NPROCESSORS_ONLN), rounds);

  // Whole process.
  const std::string key = KeyHex(sample.cipher);
  std::vector<std::pair<std::string, std::function<void(Figures&)>>> steps;
  const std::string floor_name = "openssl enc -d";
  steps.emplace_back(floor_name, [&](Figures& f) {
    const tw::bench::ProcessRun run =
        tw::bench::RunProcess({"openssl", "enc", "-d", "-des-ede-ecb", "-nopad", "-K", key, "-in",
                               path, "-out", "/dev/null"});
    f.wall_ms.push_back(run.wall_ms);
    f.cpu_ms.push_back(run.cpu_ms);
    f.rss_mb.push_back(static_cast<double>(run.max_rss_kb) / 1024.0);
  });
  for (const auto& [name, tool] : tools) {
    steps.emplace_back(name + " get", [&, tool = tool](Figures& f) {
      const tw::bench::ProcessRun run =
          tw::bench::RunProcess({tool, "get", path, "Projekt", "Nazwa"});
      if (!run.ok) {
        std::fprintf(stderr, "%s get failed\n", tool.c_str());
      }
      f.wall_ms.push_back(run.wall_ms);
      f.cpu_ms.push_back(run.cpu_ms);
      f.rss_mb.push_back(static_cast<double>(run.max_rss_kb) / 1024.0);
    });
  }
  std::map<std::string, Figures> whole;
  RunRounds(rounds, steps, whole);
  std::printf("whole process (goal: at most %.1f x openssl, wall):\n", kGoal);
  for (const auto& step : steps) {
    PrintRow(step.first, whole[step.first], &whole[floor_name]);
  }

  // In process.
  std::size_t sink = 0;
  const std::string load = "player load (Game::Load)";
  const std::string openssl = "openssl EVP (read+decipher)";
  std::vector<std::pair<std::string, std::function<void(Figures&)>>> parts = {
      {openssl,
       [&](Figures& f) {
         InProcess(f, [&] { sink += OpensslInProcess(path, sample.cipher.GetKey()); });
       }},
      {load, [&](Figures& f) { InProcess(f, [&] { sink += LoadLikeThePlayer(path); }); }},
      {"  decipher alone",
       [&](Figures& f) {
         InProcess(f, [&] {
           std::vector<std::uint8_t> plain;
           sample.cipher.DecipherStream(sample.enciphered, plain);
           sink += plain.size();
         });
       }},
      {"  split lines",
       [&](Figures& f) {
         InProcess(f, [&] {
           Lines lines;
           lines.SetText(sample.plain);
           sink += lines.Count();
         });
       }},
      {"  lines, then parse",
       [&](Figures& f) {
         InProcess(f, [&] {
           Lines lines;
           lines.SetText(sample.plain);
           IniFile game;
           game.SetLines(std::move(lines));
           sink += game.Sections().size();
         });
       }},
  };
  std::map<std::string, Figures> inside;
  RunRounds(rounds, parts, inside);
  std::printf("in process (the loader of this build; the parts through the line list):\n");
  for (const auto& part : parts) {
    PrintRow(part.first, inside[part.first], &inside[openssl]);
  }
  for (const auto& [name, tool] : tools) {
    const double ratio = Median(whole[name + " get"].wall_ms) / Median(whole[floor_name].wall_ms);
    std::printf("result: %s whole-process ratio %.3f (goal <= %.1f: %s)\n", name.c_str(), ratio,
                kGoal, ratio <= kGoal ? "met" : "missed");
  }
  std::remove(path);
  return sink == 0 ? 1 : 0;
}
