#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "base/error.h"

namespace tw::platform {
namespace {

// Attempts at a fresh temporary name before giving up on writing a file.
constexpr int kTemporaryNameAttempts = 64;

std::string SaveFailure(const std::string& path) {
  return "Can not save data to the \"" + path + "\" file";
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return "";
  return path.substr(0, slash + 1);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

bool FileExists(const std::string& path) {
  if (path.empty())
    return false;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return false;
  return !S_ISDIR(info.st_mode);
}

std::string ExecutableDirectory() {
  std::string buffer(4096, '\0');
  ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
    return "";
  buffer.resize(static_cast<std::size_t>(length));
  return DirectoryOf(buffer);
}

void ChangeDirectory(const std::string& directory) {
  if (::chdir(directory.c_str()) != 0) {
    throw tw::Error("I/O error " + std::to_string(errno));
  }
}

std::string CurrentDirectory() {
  std::string buffer(4096, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr)
    return "";
  buffer.resize(std::strlen(buffer.c_str()));
  if (buffer.empty() || buffer.back() != '/')
    buffer += '/';
  return buffer;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  auto failure = [&](int error) {
    return tw::Error("Cannot open file \"" + path + "\". " + std::strerror(error));
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw failure(errno);
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR)
        continue;
      int error = errno;
      ::close(fd);
      throw failure(error);
    }
    if (got == 0)
      break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  ::close(fd);
  return bytes;
}

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (path.empty() || path.back() == '/')
    throw tw::Error(SaveFailure(path));
  std::string directory = DirectoryOf(path);
  std::string base = path.substr(directory.size());
  std::random_device seed;
  std::mt19937_64 random(seed());

  int fd = -1;
  std::string temporary;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
    temporary = directory + "." + base + ".tmp" + std::to_string(::getpid()) + "-" +
                std::to_string(random() % 1000000007u);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST)
      break;
  }
  if (fd < 0)
    throw tw::Error(SaveFailure(path));

  bool ok = WriteAll(fd, bytes);
  ok = (::close(fd) == 0) && ok;
  // rename() replaces a link at `path` by the new file; it never writes through it.
  if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    throw tw::Error(SaveFailure(path));
  }
}

void WriteDefaultSkin(const std::string& path, std::span<const std::uint8_t> bytes) {
  WriteFileAtomically(path, bytes);
}

}  // namespace tw::platform
