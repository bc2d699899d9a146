#include "platform/user_data.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <utility>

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

// Why the folder described by `info` is no folder of the user's own that others cannot write
// into; nullptr when it is one.
const char* OwnFolderProblem(const struct stat& info) {
  if (!S_ISDIR(info.st_mode))
    return "its folder is no folder";
  if (info.st_uid != ::getuid())
    return "its folder belongs to another user";
  if ((info.st_mode & kWritableByOthers) != 0)
    return "others may write into its folder";
  return nullptr;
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
  if (::fstat(fd, &info) != 0 || OwnFolderProblem(info) != nullptr) {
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

// Writes the file `name` in the folder reached from `base` through `own_folders`. The base
// is the user's choice (made when missing; it may well be a link); from the first own folder
// on, every step is a real folder of the user's own, never a link planted in its place. What
// killed writes left in the last folder goes first. `shown_path` names the file in messages.
void WriteThroughOwnFolders(const std::string& base, std::initializer_list<std::string> own_folders,
                            const std::string& name, std::span<const std::uint8_t> bytes,
                            const std::string& shown_path, Durability durability) {
  if (base.empty() || base.front() != '/')
    throw WriteError::FromErrno(shown_path, ENOENT);
  const int make_error = MakeFolders(base);
  Closer folder{::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (folder.fd < 0)
    throw FolderFailure(shown_path, errno, make_error);
  for (const std::string& own : own_folders) {
    Closer outer{OpenOwnFolder(folder.fd, own.c_str(), shown_path)};
    std::swap(folder.fd, outer.fd);
  }
  RemoveStaleTemporaryFiles(folder.fd);
  WriteFileAtomicallyIn(folder.fd, name, bytes, shown_path, durability);
}

}  // namespace

std::string UserDataDirectory() {
  return DataHome() + "/" + kProgramFolder + "/";
}

std::string WriteUserDataFile(const std::string& folder, const std::string& name,
                              std::span<const std::uint8_t> bytes, Durability durability) {
  const std::string path = UserDataDirectory() + folder + "/" + name;
  if (folder.empty() || folder.find('/') != std::string::npos)
    throw WriteError::FromErrno(path, EINVAL);
  WriteThroughOwnFolders(DataHome(), {kProgramFolder, folder}, name, bytes, path, durability);
  return path;
}

void WritePrivateFile(const std::string& path, std::span<const std::uint8_t> bytes,
                      Durability durability) {
  // "/BASE/FOLDER/NAME", where BASE may be empty (the root) but FOLDER and NAME may not.
  const std::size_t slash = path.find_last_of('/');
  const std::size_t folder_slash = slash == std::string::npos || slash == 0
                                       ? std::string::npos
                                       : path.find_last_of('/', slash - 1);
  if (path.empty() || path.front() != '/' || folder_slash == std::string::npos)
    throw WriteError::FromErrno(path, EINVAL);
  const std::string folder = path.substr(folder_slash + 1, slash - folder_slash - 1);
  if (folder.empty() || folder == "." || folder == "..")
    throw WriteError::FromErrno(path, EINVAL);
  const std::string base = folder_slash == 0 ? "/" : path.substr(0, folder_slash);
  WriteThroughOwnFolders(base, {folder}, path.substr(slash + 1), bytes, path, durability);
}

std::string PrivateFileProblem(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const Closer folder_fd{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
  struct stat info {};
  // Refused at once as a link, a folder there is reported; anything else missing is no
  // problem of this kind (the file is not there to be read).
  if (folder_fd.fd < 0)
    return ::lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode) ? "its folder is a link"
                                                                        : "";
  if (::fstat(folder_fd.fd, &info) != 0)
    return "";
  if (const char* problem = OwnFolderProblem(info))
    return problem;
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (::fstatat(folder_fd.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(info.st_mode))
    return "it is a link";
  return "";
}

}  // namespace tw::platform
