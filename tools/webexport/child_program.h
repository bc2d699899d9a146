#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tw::webexport {

// How long and how much a converter program (the synthesiser, the encoder) may take: it works
// on a game's media, which may be hostile.
struct ProgramLimits {
  std::chrono::seconds time{120};
  std::uint64_t file_bytes = std::uint64_t{1} << 30;  // the largest file it may write
};

// Runs `argv` (argv[0] found on PATH) with standard input from /dev/null and its output
// kept; returns what it wrote (standard output and error, at most the last 64 KiB) when it
// exited with status 0. Throws tw::Error saying what went wrong (missing, failed with its last
// output line, killed at the time limit) otherwise.
std::string RunProgram(const std::vector<std::string>& argv, const ProgramLimits& limits);

}  // namespace tw::webexport
