#include "platform/temp_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/error.h"
#include "platform/files.h"

namespace tw::platform {
namespace {

// Permission bits of the private directory.
constexpr mode_t kPrivateDirectoryMode = 0700;
// Others must not be able to put or replace files in a directory we write into.
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

bool IsOwnDirectory(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

bool IsOwnDirectory(const std::string& path, struct stat& info) {
  if (::lstat(path.c_str(), &info) != 0)
    return false;
  return IsOwnDirectory(info);
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/')
    path += '/';
  return path;
}

std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

}  // namespace

std::string UserTempDirectory() {
  struct stat info {};
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
    if (IsOwnDirectory(WithoutSlash(runtime), info) && (info.st_mode & kWritableByOthers) == 0)
      return WithSlash(runtime);
  }
  const char* base = std::getenv("TMPDIR");
  std::string root = (base != nullptr && *base) ? base : "/tmp";
  std::string directory = WithSlash(root) + "talewright-" + std::to_string(::getuid());

  if (::mkdir(directory.c_str(), kPrivateDirectoryMode) != 0 && errno != EEXIST) {
    throw tw::Error("Can not create the temporary directory \"" + directory + "\"");
  }
  // An existing name may have been planted by someone else: accept only our own directory,
  // never a link, and take away every right of others.
  if (!IsOwnDirectory(directory, info)) {
    throw tw::Error("The temporary directory \"" + directory +
                    "\" is not a private directory of this user");
  }
  if ((info.st_mode & 077) != 0 && ::chmod(directory.c_str(), kPrivateDirectoryMode) != 0) {
    throw tw::Error("The temporary directory \"" + directory +
                    "\" is not a private directory of this user");
  }
  return WithSlash(directory);
}

std::string WriteUserTempFile(const std::string& name, std::span<const std::uint8_t> bytes) {
  const std::string directory = UserTempDirectory();
  // The checks above looked at a name; the file is written through a descriptor of the
  // directory, checked once more, so that a directory swapped in since (a link, or a folder
  // of someone else) is never written into.
  const int fd =
      ::open(WithoutSlash(directory).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    throw tw::Error("The temporary directory \"" + directory + "\" cannot be opened");
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !IsOwnDirectory(info) || (info.st_mode & kWritableByOthers) != 0) {
    throw tw::Error("The temporary directory \"" + directory +
                    "\" is not a private directory of this user");
  }
  WriteFileAtomicallyIn(fd, name, bytes, directory + name);
  return directory + name;
}

}  // namespace tw::platform
