#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace tw::media {

// What tells one content of a file from another without reading it: a file replaced (another
// inode), written (its change time) or grown or cut (its size) has another stamp. Read again
// before and after a file is read, so that a file written meanwhile is never taken for either.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` as it stands (following links); a path that names nothing
// that can be looked at has the stamp of a missing file.
FileStamp StampOf(const std::string& path);

}  // namespace tw::media
