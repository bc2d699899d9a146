/*
 * Reads a file's stat data into a FileStamp, turning both times into single nanosecond counts.
 */
#include "media/file_stamp.h"

#include <sys/stat.h>

namespace tw::media {
namespace {

std::int64_t Nanoseconds(const timespec& time) {
  // For example, 3 seconds and 250 nanoseconds give 3000000250.
  return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

FileStamp StampOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    // A failed stat gives the default stamp, with exists false.
    return {};
  }
  return {true,
          status.st_dev,
          status.st_ino,
          static_cast<std::int64_t>(status.st_size),
          Nanoseconds(status.st_mtim),
          Nanoseconds(status.st_ctim)};
}

}  // namespace tw::media
