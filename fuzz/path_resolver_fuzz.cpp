// Resolves arbitrary file names, as games and skins write them, in a game's folder of names in
// mixed case, UTF-8 and raw Windows-1250, with a link that points at itself: the resolver
// never throws, never returns a backslash, returns the name as written (behind the folder when
// relative) or a name that exists, and a name it found resolves to itself again.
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

// Makes the folder, once, with its names; returned with a trailing "/", as a game's folder.
const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/tw-path-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    Require(made != nullptr);
    const std::string in = std::string(made) + "/";
    for (const char* directory : {"Obrazy", "\xC5\x81\xC4\x85ka",
                                  "Du\xC5\xBC"
                                  "e",
                                  "Du\xC5\xBC"
                                  "e/Ma\xC5\x82"
                                  "e"}) {
      Require(mkdir((in + directory).c_str(), 0700) == 0);
    }
    for (const char* file : {"Dom.JPG", "dom.jpg", "Obrazy/Las.bmp", "\xC5\x81\xC4\x85ka/Sowa.WAV",
                             "\xA3\xB9"
                             "ka-raw.ico",
                             "Du\xC5\xBC"
                             "e/Ma\xC5\x82"
                             "e/plik.txt"}) {
      std::ofstream(in + file) << "x";
    }
    Require(symlink("p\xC4\x99tla", (in + "p\xC4\x99tla").c_str()) == 0);
    return in;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = Folder();
  std::string name;
  for (std::size_t i = 0; i < size && i < kMaxName && data[i] != 0; ++i)
    name += static_cast<char>(data[i]);
  std::string written = name;
  std::replace(written.begin(), written.end(), '\\', '/');
  // A relative name is looked up in the folder and comes back inside it.
  const std::string as_written =
      written.empty() || written.front() == '/' ? written : folder + written;

  const std::string resolved = tw::platform::ResolvePath(name, folder);
  Require(resolved.find('\\') == std::string::npos);
  Require(resolved == as_written || Exists(resolved));
  if (resolved != as_written)
    Require(tw::platform::ResolvePath(resolved, folder) == resolved);
  return 0;
}
