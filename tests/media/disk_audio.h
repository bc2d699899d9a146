#pragma once

// SDL's disk audio driver as the media tests listen to it: every sample the mixer plays is
// appended to a file, so a test tells sound from silence by what was written.

#include <gtest/gtest.h>
#include <unistd.h>
#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace tw::media::test {

// Points SDL at the disk driver, writing to a file of this process's own (ctest runs several
// test programs at once), and makes the Qt application the players need. Returns the file's
// path. Call once, before the first sound.
inline std::string UseDiskAudio(const char* test_name) {
  const std::string output =
      testing::TempDir() + test_name + "_audio_" + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  static int argc = 1;
  static char program[] = "media_test";
  static char* argv[] = {program, nullptr};
  static QCoreApplication app(argc, argv);
  return output;
}

// How many bytes the driver has written so far.
inline long long DiskAudioSize(const std::string& output) {
  std::ifstream file(output, std::ios::binary | std::ios::ate);
  return file ? static_cast<long long>(file.tellg()) : 0;
}

// The loudest 16-bit sample written between the file sizes `from` and `to`.
inline int LoudestSample(const std::string& output, long long from, long long to) {
  std::ifstream file(output, std::ios::binary);
  file.seekg(from);
  std::vector<char> bytes(static_cast<std::size_t>(std::max(0LL, to - from)));
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  int loudest = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
    loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  }
  return loudest;
}

}  // namespace tw::media::test
