#include "platform/temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/error.h"

namespace tw::platform {
namespace {

// Permission bits of the private directory.
constexpr mode_t kPrivateDirectoryMode = 0700;

bool IsOwnDirectory(const std::string& path, struct stat& info) {
  if (::lstat(path.c_str(), &info) != 0)
    return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/')
    path += '/';
  return path;
}

}  // namespace

std::string UserTempDirectory() {
  struct stat info {};
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
    if (IsOwnDirectory(runtime, info))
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

}  // namespace tw::platform
