#pragma once

// Helpers of the benchmarks that time whole processes or pair runs: start a program and wait
// for it with its CPU time, take medians and percentiles, print ratios.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace tw::bench {

inline std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline double MsFromNs(std::int64_t ns) {
  return static_cast<double>(ns) / 1e6;
}

inline double TimevalMs(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// The CPU time of the calling process (all its threads) so far, user plus system.
inline double OwnCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return TimevalMs(usage.ru_utime) + TimevalMs(usage.ru_stime);
}

// The value at fraction `p` (0..1) of the sorted values, by the nearest rank.
inline double Percentile(std::vector<double> values, double p) {
  if (values.empty()) {
    return 0;
  }
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(rank, values.size() - 1)];
}

inline double Median(const std::vector<double>& values) {
  return Percentile(values, 0.5);
}

// The environment of this process with `extra` ("NAME=value") added in front, for spawning.
class Environment {
 public:
  explicit Environment(const std::vector<std::string>& extra) : m_strings(extra) {
    for (char** e = environ; *e != nullptr; ++e) {
      m_strings.emplace_back(*e);
    }
    for (std::string& s : m_strings) {
      m_pointers.push_back(s.data());
    }
    m_pointers.push_back(nullptr);
  }
  char** Get() { return m_pointers.data(); }

 private:
  std::vector<std::string> m_strings;
  std::vector<char*> m_pointers;
};

struct ProcessRun {
  double wall_ms = 0;  // from just before the spawn to the end of the wait
  double cpu_ms = 0;   // the child's user plus system time
  long max_rss_kb = 0;
  bool ok = false;  // started and ended with status 0
};

// Runs `argv` with `extra_env` added, standard output and error to /dev/null, and waits.
inline ProcessRun RunProcess(const std::vector<std::string>& argv,
                             const std::vector<std::string>& extra_env = {}) {
  std::vector<char*> args;
  std::vector<std::string> copies(argv);
  for (std::string& a : copies) {
    args.push_back(a.data());
  }
  args.push_back(nullptr);
  Environment env(extra_env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  ProcessRun run;
  pid_t pid = 0;
  const std::int64_t start = MonotonicNs();
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.Get());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    return run;
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.wall_ms = MsFromNs(MonotonicNs() - start);
  run.cpu_ms = TimevalMs(usage.ru_utime) + TimevalMs(usage.ru_stime);
  run.max_rss_kb = usage.ru_maxrss;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// "NAME=PATH" split at its first "="; a bare PATH is named after itself.
inline std::pair<std::string, std::string> NamedPath(const std::string& argument) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string::npos) {
    return {argument, argument};
  }
  return {argument.substr(0, equals), argument.substr(equals + 1)};
}

}  // namespace tw::bench
