#include "platform/user_data.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/error.h"
#include "platform/files.h"
#include "platform/write_error.h"

namespace tw::platform {
namespace {

constexpr const char* kProgramFolder = "talewright";
// Folders made here hold the user's play-throughs: nobody else needs to read them.
constexpr mode_t kPrivateFolderMode = 0700;
// Others must not be able to put or replace files in a folder we write into.
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
    return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return "";
}

// The base of the data folders without a trailing "/": $XDG_DATA_HOME, or ~/.local/share.
// A relative $XDG_DATA_HOME is ignored, as the base directory rules ask.
std::string DataHome() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/')
    return data;
  return HomeDirectory() + "/.local/share";
}

// Makes every missing folder of the absolute `path` with mode 0700, as the base directory
// rules ask for a data folder that does not exist yet. Folders that exist are left as they
// are: above the program's own folder they belong to the user's setup. Returns the error
// number of the folder that could not be made, 0 when none failed.
int MakeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (::mkdir(prefix.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
      return errno;  // opening it below reports the failure
    if (slash == std::string::npos)
      return 0;
  }
}

// The failure to report when a folder could not be opened with `open_error`, after making it
// failed with `make_error` (0: it existed or was made): a missing folder is missing because
// it could not be made.
WriteError FolderFailure(const std::string& path, int open_error, int make_error) {
  return WriteError::FromErrno(path,
                               open_error == ENOENT && make_error != 0 ? make_error : open_error);
}

// Opens the folder `name` in `parent_fd`, making it when missing, and checks that it is the
// user's own real folder that others cannot write into. Returns its descriptor (the caller
// closes it); throws WriteError for the file `path` when it cannot be had.
int OpenOwnFolder(int parent_fd, const char* name, const std::string& path) {
  const int make_error =
      ::mkdirat(parent_fd, name, kPrivateFolderMode) != 0 && errno != EEXIST ? errno : 0;
  const int fd = ::openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    // A link in the folder's place is refused like a folder of someone else's.
    struct stat entry {};
    if (::fstatat(parent_fd, name, &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(entry.st_mode))
      throw WriteError(path, WriteProblem::kFolderNotOurs, error);
    throw FolderFailure(path, error, make_error);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & kWritableByOthers) != 0) {
    ::close(fd);
    throw WriteError(path, WriteProblem::kFolderNotOurs, 0);
  }
  return fd;
}

struct Closer {
  int fd;
  ~Closer() {
    if (fd >= 0)
      ::close(fd);
  }
};

}  // namespace

std::string UserDataDirectory() {
  return DataHome() + "/" + kProgramFolder + "/";
}

std::string WriteUserDataFile(const std::string& folder, const std::string& name,
                              std::span<const std::uint8_t> bytes, Durability durability) {
  const std::string path = UserDataDirectory() + folder + "/" + name;
  if (folder.empty() || folder.find('/') != std::string::npos)
    throw WriteError::FromErrno(path, EINVAL);
  const std::string base = DataHome();
  if (base.empty() || base.front() != '/')
    throw WriteError::FromErrno(path, ENOENT);
  const int make_error = MakeFolders(base);
  // The base is the user's choice (it may well be a link); from the program's folder on,
  // every step is a real folder of the user's own, never a link planted in its place.
  const Closer base_fd{::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (base_fd.fd < 0)
    throw FolderFailure(path, errno, make_error);
  const Closer program_fd{OpenOwnFolder(base_fd.fd, kProgramFolder, path)};
  const Closer folder_fd{OpenOwnFolder(program_fd.fd, folder.c_str(), path)};
  WriteFileAtomicallyIn(folder_fd.fd, name, bytes, path, durability);
  return path;
}

}  // namespace tw::platform
