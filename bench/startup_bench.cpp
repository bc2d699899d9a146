// Start-up: from process start to the first paint of the main window with a game's `Start`
// node, taken inside the program by its milestones (TALEWRIGHT_MILESTONES), against the floor
// program startup_floor (a bare Qt window of the same size, mask and JPEG, painted once).
//
//   startup_bench [--rounds N] [--program NAME=PATH]... [--floor PATH] [--game NAME=PATH]...
//
// Needs a display (run it through run-startup-bench.sh, which starts Xvfb) or
// QT_QPA_PLATFORM=offscreen. Each round runs the floor and every program with every game
// once, the order rotating from round to round; a run ends once its first paint and, when the
// game has music, the music's start have been printed (or after a timeout). The floor's mask
// and background are the default skin's. Goal: first paint at most 1.5 times the floor's.

#include <poll.h>
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_process.h"
#include "engine/file_limits.h"
#include "formats/cipher.h"
#include "formats/ini_file.h"
#include "formats/lines.h"
#include "formats/zip_reader.h"
#include "platform/files.h"
#include "resources/default_skin.h"

namespace {

namespace fs = std::filesystem;
using tw::bench::Median;

constexpr double kGoal = 1.5;
constexpr int kTimeoutMs = 5000;
// How long a run waits for the music after its first paint before it is given up.
constexpr int kMusicWaitMs = 3000;

const char* const kMilestones[] = {"toolkit-ready", "game-deciphered", "skin-applied", "node-shown",
                                   "window-shown",  "first-paint",     "music-playing"};

struct Milestone {
  double wall_ms = 0;
  double cpu_ms = 0;
};

struct RunResult {
  std::map<std::string, Milestone> milestones;
  double max_rss_mb = 0;
};

std::optional<Milestone> ParseMilestone(const std::string& line, std::string& name) {
  const std::string prefix = "talewright-milestone: ";
  if (line.rfind(prefix, 0) != 0) {
    return std::nullopt;
  }
  char buffer[64] = {};
  Milestone m;
  if (std::sscanf(line.c_str() + prefix.size(), "%63s wall-ms=%lf cpu-ms=%lf", buffer, &m.wall_ms,
                  &m.cpu_ms) != 3) {
    return std::nullopt;
  }
  name = buffer;
  return m;
}

// Starts `argv` with milestones on, reads its standard error until the run is complete, then
// ends it.
RunResult RunOnce(const std::vector<std::string>& argv, bool expect_music) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  std::vector<std::string> copies(argv);
  std::vector<char*> args;
  for (std::string& a : copies) {
    args.push_back(a.data());
  }
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  const std::int64_t launch = tw::bench::MonotonicNs();
  tw::bench::Environment env(
      {"TALEWRIGHT_MILESTONES=1", "TALEWRIGHT_LAUNCH_NS=" + std::to_string(launch)});
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.Get());
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  RunResult result;
  if (spawned != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", args[0], std::strerror(spawned));
    close(pipe_fds[0]);
    return result;
  }
  std::string pending;
  std::int64_t painted_at = 0;
  for (;;) {
    const std::int64_t now = tw::bench::MonotonicNs();
    const bool painted = result.milestones.count("first-paint") > 0;
    const bool music = result.milestones.count("music-playing") > 0;
    if (painted && (!expect_music || music)) {
      break;
    }
    const std::int64_t limit = painted ? painted_at + std::int64_t{kMusicWaitMs} * 1000000
                                       : launch + std::int64_t{kTimeoutMs} * 1000000;
    if (now >= limit) {
      std::fprintf(stderr, "%s: gave up waiting for %s\n", args[0],
                   painted ? "the music" : "the first paint");
      break;
    }
    pollfd fd{pipe_fds[0], POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>((limit - now) / 1000000) + 1) <= 0) {
      continue;
    }
    char buffer[4096];
    const ssize_t got = read(pipe_fds[0], buffer, sizeof buffer);
    if (got <= 0) {
      break;  // the program ended
    }
    pending.append(buffer, static_cast<std::size_t>(got));
    std::size_t end = 0;
    while ((end = pending.find('\n')) != std::string::npos) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      std::string name;
      if (const auto m = ParseMilestone(line, name)) {
        result.milestones.emplace(name, *m);
        if (name == "first-paint") {
          painted_at = tw::bench::MonotonicNs();
        }
      }
    }
  }
  kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  close(pipe_fds[0]);
  result.max_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return result;
}

struct Subject {
  std::string name;
  std::vector<std::string> argv;
  bool music = false;
  std::vector<RunResult> runs;
};

// The named picture of the default skin's [Skin] section, written to `path`.
bool WriteSkinPicture(const tw::formats::IniFile& skin, const char* key, const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  skin.ReadBinaryStream("Skin", key, bytes);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return !bytes.empty() && static_cast<bool>(out.flush());
}

tw::formats::IniFile ReadGame(const std::string& path) {
  tw::formats::GameCipher cipher;
  cipher.DeriveKey(tw::formats::kGamePassphrase);
  std::vector<std::uint8_t> plain;
  cipher.DecipherStream(tw::platform::ReadWholeFile(path, tw::engine::kMaxGameFileBytes), plain);
  tw::formats::Lines lines;
  lines.SetText(plain);
  tw::formats::IniFile game;
  game.SetLines(std::move(lines));
  return game;
}

// Median of one milestone's wall or CPU time over a subject's runs; negative when missing.
double MedianOf(const Subject& s, const char* milestone, bool cpu) {
  std::vector<double> values;
  for (const RunResult& run : s.runs) {
    const auto found = run.milestones.find(milestone);
    if (found != run.milestones.end()) {
      values.push_back(cpu ? found->second.cpu_ms : found->second.wall_ms);
    }
  }
  return values.empty() ? -1 : Median(values);
}

// Median over a subject's runs of the time from milestone `from` to milestone `to`.
double MedianDelta(const Subject& s, const char* from, const char* to) {
  std::vector<double> values;
  for (const RunResult& run : s.runs) {
    const auto a = run.milestones.find(from);
    const auto b = run.milestones.find(to);
    if (a != run.milestones.end() && b != run.milestones.end()) {
      values.push_back(b->second.wall_ms - a->second.wall_ms);
    }
  }
  return values.empty() ? -1 : Median(values);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 9;
  std::vector<std::pair<std::string, std::string>> programs;
  std::vector<std::pair<std::string, std::string>> games;
  std::string floor_path = TW_FLOOR_PATH;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (arg == "--program" && i + 1 < argc) {
      programs.push_back(tw::bench::NamedPath(argv[++i]));
    } else if (arg == "--game" && i + 1 < argc) {
      games.push_back(tw::bench::NamedPath(argv[++i]));
    } else if (arg == "--floor" && i + 1 < argc) {
      floor_path = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: startup_bench [--rounds N] [--program NAME=PATH]... [--floor PATH] "
                   "[--game NAME=PATH]...\n");
      return 2;
    }
  }
  if (programs.empty()) {
    programs.emplace_back("talewright", TW_PROGRAM_PATH);
  }
  if (games.empty()) {
    games.emplace_back("demo", TW_DEMO_GAME);
  }
  setenv("SDL_AUDIODRIVER",
         std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy", 1);

  // The floor's mask and background: the default skin's.
  const fs::path work = fs::temp_directory_path() / ("tw-startup-" + std::to_string(getpid()));
  fs::create_directories(work);
  tw::formats::ZipReader archive;
  const auto skin_bytes = tw::DefaultSkinArchive();
  archive.Open(std::vector<std::uint8_t>(skin_bytes.begin(), skin_bytes.end()));
  std::vector<std::uint8_t> skin_file;
  archive.ExtractMember("skin.ski", skin_file);
  tw::formats::Lines skin_lines;
  skin_lines.SetText(skin_file);
  tw::formats::IniFile skin;
  skin.SetLines(std::move(skin_lines));
  const fs::path mask = work / "mask.bmp";
  const fs::path background = work / "background.jpg";
  if (!WriteSkinPicture(skin, "Maska", mask) || !WriteSkinPicture(skin, "Skin", background)) {
    std::fprintf(stderr, "cannot write the floor's pictures\n");
    return 1;
  }

  std::vector<Subject> subjects;
  subjects.push_back(Subject{"floor", {floor_path, mask.string(), background.string()}, false, {}});
  for (const auto& [game_name, game_path] : games) {
    const bool music = !ReadGame(game_path).ReadString("Projekt", "MIDI", "").empty();
    for (const auto& [name, path] : programs) {
      subjects.push_back(Subject{name + " " + game_name, {path, game_path}, music, {}});
    }
  }
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < subjects.size(); ++i) {
      Subject& s = subjects[(i + static_cast<std::size_t>(round)) % subjects.size()];
      s.runs.push_back(RunOnce(s.argv, s.music));
    }
  }
  fs::remove_all(work);

  std::printf("start-up, medians of %d rounds (wall ms since launch / CPU ms of the process):\n",
              rounds);
  std::printf("  %-16s", "milestone");
  for (const Subject& s : subjects) {
    std::printf(" %21s", s.name.c_str());
  }
  std::printf("\n");
  for (const char* milestone : kMilestones) {
    std::printf("  %-16s", milestone);
    for (const Subject& s : subjects) {
      const double wall = MedianOf(s, milestone, false);
      const double cpu = MedianOf(s, milestone, true);
      if (wall < 0) {
        std::printf(" %21s", "-");
      } else {
        std::printf(" %10.1f / %8.1f", wall, cpu);
      }
    }
    std::printf("\n");
  }
  std::printf("  %-16s", "max rss MB");
  for (const Subject& s : subjects) {
    std::vector<double> rss;
    for (const RunResult& run : s.runs) {
      rss.push_back(run.max_rss_mb);
    }
    std::printf(" %21.1f", Median(rss));
  }
  std::printf("\n");
  const double floor_wall = MedianOf(subjects[0], "first-paint", false);
  const double floor_cpu = MedianOf(subjects[0], "first-paint", true);
  for (std::size_t i = 1; i < subjects.size(); ++i) {
    const Subject& s = subjects[i];
    const double wall = MedianOf(s, "first-paint", false);
    const double cpu = MedianOf(s, "first-paint", true);
    std::printf("result: %s first paint / floor: wall %.2f, cpu %.2f (goal <= %.1f: %s)",
                s.name.c_str(), wall / floor_wall, cpu / floor_cpu, kGoal,
                wall / floor_wall <= kGoal ? "met" : "missed");
    if (s.music) {
      const double music = MedianDelta(s, "window-shown", "music-playing");
      if (music > -1) {
        std::printf("; music %.0f ms after the window shows (goal <= 300)", music);
      }
    }
    std::printf("\n");
  }
  return 0;
}
