#pragma once

#include <cstdint>
#include <string_view>

namespace tw::platform {

// The environment variable that turns start-up milestones on (any value).
inline constexpr const char* kMilestonesVariable = "TALEWRIGHT_MILESTONES";
// Optional: the launcher's CLOCK_MONOTONIC time in nanoseconds just before it started the
// program. Wall times count from it when it is set, otherwise from the process's start as the
// kernel records it (to 10 ms), which misses the exec itself.
inline constexpr const char* kLaunchTimeVariable = "TALEWRIGHT_LAUNCH_NS";

// True when the milestones variable is set (read once).
bool MilestonesEnabled();

// When milestones are on, prints one line to standard error:
//   talewright-milestone: NAME wall-ms=W cpu-ms=C mono-ns=M
// W: wall time since start, C: the process's CPU time so far (user + system, all threads),
// M: CLOCK_MONOTONIC now. Costs one branch when they are off. Thread-safe.
void Milestone(std::string_view name);

// The same, printed only the first time this name is passed (for events that recur, such as
// the music starting).
void MilestoneOnce(std::string_view name);

}  // namespace tw::platform
