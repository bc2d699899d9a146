/*
 * Reads a media file whole, up to kMaxMediaFileBytes, and turns each read problem into a
 * tw::Error.
 */
#include "media/media_file.h"

#include <cstdio>
#include <memory>

#include "base/error.h"
#include "media/media_limits.h"
#include "platform/files.h"

namespace tw::media {

std::vector<std::uint8_t> ReadMediaFile(const std::string& path) {
  platform::RegularFileRead read = platform::TryReadRegularFile(path, kMaxMediaFileBytes);
  switch (read.problem) {
    case platform::ReadProblem::None:
      return std::move(read.bytes);
    case platform::ReadProblem::CannotOpen:
      throw Error("Cannot open file " + path);
    case platform::ReadProblem::NotRegularFile:
    case platform::ReadProblem::TooLarge:
      break;
  }
  // A file that is not a regular file, or is too large, gets the platform's message for its
  // problem.
  throw Error(platform::ReadProblemMessage(path, read, kMaxMediaFileBytes));
}

}  // namespace tw::media
