// Resolves arbitrary file names, as games and skins write them, in a folder of names in mixed
// case, UTF-8 and raw Windows-1250, with a link that points at itself: the resolver never
// throws, never returns a backslash, returns the name as written or a name that exists, and a
// name it found resolves to itself again.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/path_resolver.h"

namespace {

constexpr std::size_t kMaxName = 256;

void Require(bool condition) {
  if (!condition)
    std::abort();
}

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// Makes the folder, once, and moves into it; the fuzzer's own relative paths need the
// directory it started in back after each input (LeaveFolder).
const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/tw-path-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    Require(made != nullptr);
    return std::string(made);
  }();
  return folder;
}

std::string EnterFolder() {
  char start[4096];
  Require(getcwd(start, sizeof start) != nullptr);
  static const bool made = [] {
    Require(chdir(Folder().c_str()) == 0);
    for (const char* directory : {"Obrazy", "\xC5\x81\xC4\x85ka",
                                  "Du\xC5\xBC"
                                  "e",
                                  "Du\xC5\xBC"
                                  "e/Ma\xC5\x82"
                                  "e"}) {
      Require(mkdir(directory, 0700) == 0);
    }
    for (const char* file : {"Dom.JPG", "dom.jpg", "Obrazy/Las.bmp", "\xC5\x81\xC4\x85ka/Sowa.WAV",
                             "\xA3\xB9"
                             "ka-raw.ico",
                             "Du\xC5\xBC"
                             "e/Ma\xC5\x82"
                             "e/plik.txt"}) {
      std::ofstream(file) << "x";
    }
    Require(symlink("p\xC4\x99tla", "p\xC4\x99tla") == 0);
    return true;
  }();
  (void)made;
  Require(chdir(Folder().c_str()) == 0);
  return start;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string start = EnterFolder();
  std::string name;
  for (std::size_t i = 0; i < size && i < kMaxName && data[i] != 0; ++i)
    name += static_cast<char>(data[i]);
  std::string written = name;
  std::replace(written.begin(), written.end(), '\\', '/');

  const std::string resolved = tw::platform::ResolvePath(name);
  Require(resolved.find('\\') == std::string::npos);
  Require(resolved == written || Exists(resolved));
  if (resolved != written)
    Require(tw::platform::ResolvePath(resolved) == resolved);
  Require(chdir(start.c_str()) == 0);
  return 0;
}
