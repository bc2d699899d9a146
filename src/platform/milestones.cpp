#include "platform/milestones.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>

namespace tw::platform {
namespace {

constexpr double kNanosPerMilli = 1e6;

std::int64_t NowNs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The process's start on the monotonic clock: the kernel keeps it in clock ticks since boot
// (field 22 of /proc/self/stat), and boot time differs from the monotonic clock only by the
// time spent suspended, which is steady during one run.
std::int64_t ProcessStartMonotonicNs() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name (field 2) is in parentheses and may hold blanks: count after its end.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) {
    return NowNs(CLOCK_MONOTONIC);
  }
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long start_ticks = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 22) {
      start_ticks = std::strtoull(field.c_str(), nullptr, 10);
      break;
    }
  }
  const long ticks_per_second = sysconf(_SC_CLK_TCK);
  const std::int64_t boot_offset = NowNs(CLOCK_BOOTTIME) - NowNs(CLOCK_MONOTONIC);
  const auto start_boot_ns = static_cast<std::int64_t>(static_cast<double>(start_ticks) * 1e9 /
                                                       static_cast<double>(ticks_per_second));
  return start_boot_ns - boot_offset;
}

struct State {
  bool enabled = false;
  std::int64_t start_ns = 0;
  std::mutex mutex;
  std::set<std::string, std::less<>> printed;
};

State& TheState() {
  static State* state = [] {
    auto* s = new State;  // never destroyed: milestones may come from threads at exit
    s->enabled = std::getenv(kMilestonesVariable) != nullptr;
    if (s->enabled) {
      const char* launch = std::getenv(kLaunchTimeVariable);
      char* end = nullptr;
      const long long given = launch != nullptr ? std::strtoll(launch, &end, 10) : 0;
      const bool valid = launch != nullptr && end != launch && *end == '\0' && given > 0;
      s->start_ns = valid ? static_cast<std::int64_t>(given) : ProcessStartMonotonicNs();
    }
    return s;
  }();
  return *state;
}

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void Print(State& state, std::string_view name) {
  const std::int64_t now = NowNs(CLOCK_MONOTONIC);
  std::fprintf(stderr, "talewright-milestone: %.*s wall-ms=%.2f cpu-ms=%.2f mono-ns=%lld\n",
               static_cast<int>(name.size()), name.data(),
               static_cast<double>(now - state.start_ns) / kNanosPerMilli, CpuMs(),
               static_cast<long long>(now));
  std::fflush(stderr);
}

}  // namespace

bool MilestonesEnabled() {
  return TheState().enabled;
}

void Milestone(std::string_view name) {
  State& state = TheState();
  if (!state.enabled) {
    return;
  }
  std::lock_guard lock(state.mutex);
  Print(state, name);
}

void MilestoneOnce(std::string_view name) {
  State& state = TheState();
  if (!state.enabled) {
    return;
  }
  std::lock_guard lock(state.mutex);
  if (!state.printed.emplace(name).second) {
    return;
  }
  Print(state, name);
}

}  // namespace tw::platform
