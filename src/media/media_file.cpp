#include "media/media_file.h"

#include <cstdio>
#include <memory>

#include "base/error.h"
#include "media/media_limits.h"

namespace tw::media {

std::vector<std::uint8_t> ReadMediaFile(const std::string& path) {
  const auto fail = [&path]() { return Error("Cannot open file " + path); };
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file)
    throw fail();
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    if (got > 0) {
      if (bytes.size() + got > kMaxMediaFileBytes)
        throw fail();
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (got < sizeof chunk)
      break;
  }
  if (std::ferror(file.get()))
    throw fail();
  return bytes;
}

}  // namespace tw::media
