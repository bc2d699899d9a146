#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string_view>

#include "base/error.h"
#include "platform/write_error.h"

namespace tw::platform {
namespace {

// Attempts at a fresh temporary name before giving up on writing a file.
constexpr int kTemporaryNameAttempts = 64;
// A file of unknown or changing size is read in steps of this many bytes.
constexpr std::size_t kReadChunk = 64 * 1024;
// What stands between a file's name and its writer's process id in a temporary file's name.
constexpr std::string_view kTemporaryMark = ".tmp";
// A temporary file this old is stale whatever process its name gives (that process id may
// belong to another program by now): writing a file takes seconds at the very most.
constexpr std::time_t kStaleTemporaryAgeSeconds = 60 * 60;

// A byte count as a person reads it: bytes, KiB or MiB in whole numbers, rounded up (a file
// just over a limit must not read as equal to it) or down (the limit itself).
std::string DescribeSize(std::uint64_t bytes, bool round_up) {
  constexpr std::uint64_t kKiB = 1024;
  constexpr std::uint64_t kMiB = kKiB * kKiB;
  const auto in = [&](std::uint64_t unit) {
    return std::to_string(bytes / unit + (round_up && bytes % unit != 0 ? 1 : 0));
  };
  if (bytes >= 10 * kMiB)
    return in(kMiB) + " MiB";
  if (bytes >= 10 * kKiB)
    return in(kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

// Closes a descriptor when it goes out of scope; -1 holds none.
struct DescriptorCloser {
  int fd;
  ~DescriptorCloser() {
    if (fd >= 0)
      ::close(fd);
  }
};

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return "";
  return path.substr(0, slash + 1);
}

// The temporary file that a write of `name` goes to before its rename: ".NAME.tmpPID-SERIAL",
// hidden, and telling which process writes it.
std::string TemporaryName(const std::string& name, std::uint64_t serial) {
  return "." + name + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
         std::to_string(serial);
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id in a name that TemporaryName gives; 0 for any other name.
pid_t TemporaryNameWriter(std::string_view entry) {
  const std::size_t mark = entry.rfind(kTemporaryMark);
  // At least ".N" before the mark: a hidden name of one character or more.
  if (entry.empty() || entry.front() != '.' || mark == std::string_view::npos || mark < 2)
    return 0;
  const std::string_view numbers = entry.substr(mark + kTemporaryMark.size());
  const std::size_t dash = numbers.find('-');
  if (dash == std::string_view::npos || !AllDigits(numbers.substr(0, dash)) ||
      !AllDigits(numbers.substr(dash + 1)))
    return 0;
  pid_t writer = 0;
  const auto [end, error] = std::from_chars(numbers.data(), numbers.data() + dash, writer);
  return error == std::errc() && writer > 0 ? writer : 0;
}

// Removes the regular file `name` of the directory unless a writer holds it locked.
void RemoveUnlessLocked(int directory_fd, const std::string& name) {
  const int fd = ::openat(directory_fd, name.c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return;
  struct stat info {};
  // Where the file system keeps no locks, the process and age checks alone decide.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK))
    ::unlinkat(directory_fd, name.c_str(), 0);
  ::close(fd);
}

// Writes every byte; false with errno set when the system refuses one.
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

// Set by SetExecutableDirectory; empty when the system is asked.
std::string& GivenExecutableDirectory() {
  static std::string directory;
  return directory;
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
  if (!GivenExecutableDirectory().empty())
    return GivenExecutableDirectory();
  std::string buffer(4096, '\0');
  ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
    return "";
  buffer.resize(static_cast<std::size_t>(length));
  return DirectoryOf(buffer);
}

void SetExecutableDirectory(const std::string& directory) {
  GivenExecutableDirectory() = directory;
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

RegularFileRead TryReadRegularFile(const std::string& path, std::size_t max_bytes,
                                   Oversize oversize) {
  RegularFileRead read;
  const auto fail = [&read](ReadProblem problem, int error) {
    read.problem = problem;
    read.error = error;
    read.bytes.clear();
    return read;
  };
  // Checked by name first, so that a device is never opened at all.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return fail(ReadProblem::CannotOpen, errno);
  if (!S_ISREG(info.st_mode))
    return fail(ReadProblem::NotRegularFile, 0);
  // Opening a FIFO for reading waits for a writer unless O_NONBLOCK is given; the check
  // above cannot rule out a FIFO put in its place since, so the descriptor is checked again.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return fail(ReadProblem::CannotOpen, errno);
  const DescriptorCloser closer{fd};
  if (::fstat(fd, &info) != 0)
    return fail(ReadProblem::CannotOpen, errno);
  if (!S_ISREG(info.st_mode))
    return fail(ReadProblem::NotRegularFile, 0);
  read.size = static_cast<std::uint64_t>(info.st_size);
  if (read.size > max_bytes && oversize == Oversize::Refuse)
    return fail(ReadProblem::TooLarge, 0);

  // The file may still grow while it is read: one byte past the limit tells.
  const std::size_t want = oversize == Oversize::Refuse ? max_bytes + 1 : max_bytes;
  read.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(read.size, want)));
  std::size_t used = 0;
  for (;;) {
    if (used == read.bytes.size()) {
      if (used >= want)
        break;
      read.bytes.resize(std::min(want, used + kReadChunk));
    }
    const ssize_t got = ::read(fd, read.bytes.data() + used, read.bytes.size() - used);
    if (got < 0) {
      if (errno == EINTR)
        continue;
      return fail(ReadProblem::CannotOpen, errno);
    }
    if (got == 0)
      break;
    used += static_cast<std::size_t>(got);
  }
  read.bytes.resize(used);
  if (used > max_bytes) {
    read.size = std::max<std::uint64_t>(read.size, used);
    return fail(ReadProblem::TooLarge, 0);
  }
  return read;
}

std::string ReadProblemMessage(const std::string& path, const RegularFileRead& read,
                               std::size_t max_bytes) {
  switch (read.problem) {
    case ReadProblem::NotRegularFile:
      return "Cannot open file \"" + path + "\". It is not a regular file";
    case ReadProblem::TooLarge:
      return "File \"" + path + "\" is too large (" + DescribeSize(read.size, true) + "; at most " +
             DescribeSize(max_bytes, false) + ")";
    case ReadProblem::CannotOpen:
      return "Cannot open file \"" + path + "\". " + std::strerror(read.error);
    case ReadProblem::None:
      break;
  }
  return {};
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t max_bytes) {
  RegularFileRead read = TryReadRegularFile(path, max_bytes);
  if (read.problem != ReadProblem::None)
    throw tw::Error(ReadProblemMessage(path, read, max_bytes));
  return std::move(read.bytes);
}

void WriteFileAtomicallyIn(int directory_fd, const std::string& name,
                           std::span<const std::uint8_t> bytes, const std::string& shown_path,
                           Durability durability) {
  if (name.empty() || name.find('/') != std::string::npos)
    throw WriteError::FromErrno(shown_path, EINVAL);
  std::random_device seed;
  std::mt19937_64 random(seed());

  int fd = -1;
  int error = 0;
  std::string temporary;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
    temporary = TemporaryName(name, random() % 1000000007u);
    fd = ::openat(directory_fd, temporary.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    error = fd < 0 ? errno : 0;
    if (fd < 0 && error != EEXIST)
      break;
  }
  if (fd < 0)
    throw WriteError::FromErrno(shown_path, error);
  // The lock tells another process's RemoveStaleTemporaryFiles that this file is still being
  // written, even where our process id means nothing to it (a player in another container
  // that shares the folder). A second descriptor holds the lock up to the rename, since the
  // first is closed before it to learn of the write's last errors.
  ::flock(fd, LOCK_EX | LOCK_NB);
  const DescriptorCloser lock_holder{::fcntl(fd, F_DUPFD_CLOEXEC, 0)};

  bool ok = WriteAll(fd, bytes);
  // Synced before the rename: a crash then leaves the old file or the whole new one, never a
  // new name over data that never reached the disk.
  if (ok && durability == Durability::Synced)
    ok = ::fsync(fd) == 0;
  // The first failure is the one to report.
  error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  // rename replaces a link at the name by the new file; it never writes through it.
  if (ok && ::renameat(directory_fd, temporary.c_str(), directory_fd, name.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlinkat(directory_fd, temporary.c_str(), 0);
    throw WriteError::FromErrno(shown_path, error);
  }
  // The rename itself is kept by syncing the directory; a failure here leaves the new file in
  // place, which is all the caller could ask for.
  if (durability == Durability::Synced)
    ::fsync(directory_fd);
}

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         Durability durability) {
  if (path.empty() || path.back() == '/')
    throw WriteError::FromErrno(path, path.empty() ? ENOENT : EISDIR);
  const std::string directory = DirectoryOf(path);
  const int directory_fd =
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_fd < 0)
    throw WriteError::FromErrno(path, errno);
  const DescriptorCloser closer{directory_fd};
  WriteFileAtomicallyIn(directory_fd, path.substr(directory.size()), bytes, path, durability);
}

void RemoveStaleTemporaryFiles(int directory_fd) {
  // A descriptor of its own for the listing, whose position the caller's must not share.
  const int listing_fd = ::openat(directory_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing_fd < 0)
    return;
  DIR* listing = ::fdopendir(listing_fd);
  if (listing == nullptr) {
    ::close(listing_fd);
    return;
  }
  std::vector<std::string> stale;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(listing)) {
    const pid_t writer = TemporaryNameWriter(entry->d_name);
    struct stat info {};
    if (writer == 0 || ::fstatat(directory_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode))
      continue;
    // A process of another user answers EPERM: it is running, and its file stays.
    const bool writer_gone = ::kill(writer, 0) != 0 && errno == ESRCH;
    if (writer_gone || now - info.st_mtime > kStaleTemporaryAgeSeconds)
      stale.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  for (const std::string& name : stale)
    RemoveUnlessLocked(directory_fd, name);
}

void SurviveFileSizeLimit() {
  std::signal(SIGXFSZ, SIG_IGN);
}

bool RemoveFile(const std::string& path) {
  return !path.empty() && ::unlink(path.c_str()) == 0;
}

std::string CanonicalPath(const std::string& path) {
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    std::string result = resolved;
    std::free(resolved);
    return result;
  }
  if (!path.empty() && path.front() == '/')
    return path;
  return CurrentDirectory() + path;
}

void WriteDefaultSkin(const std::string& path, std::span<const std::uint8_t> bytes) {
  WriteFileAtomically(path, bytes);
}

}  // namespace tw::platform
