/*
 * Builds a web export in a hidden temporary folder beside the output folder and moves it into
 * place only at Commit. The constructor checks that any existing output folder is empty or carries
 * the marker file. Write creates files with exclusive, non-following opens beneath the fresh
 * folder. Commit writes the marker and then swaps or renames the folders. The destructor deletes
 * whatever folder m_fresh names at that point: an uncommitted export or the earlier one it
 * displaced.
 */
#include "webexport/export_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/error.h"

namespace tw::webexport {
namespace {

namespace fs = std::filesystem;

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

// Whether the folder `path` (not followed when a link) holds anything.
bool IsEmptyFolder(const std::string& path) {
  std::error_code error;
  return fs::is_empty(path, error) && !error;
}

// The failure to write `path` for the system's error number `error`, in the tool's words.
Error WriteFailure(const std::string& path, int error) {
  return Error("Cannot write \"" + path + "\": " + std::strerror(error));
}

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::string& shown) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR)
      continue;
    // A write that returns 0 would make the loop run forever, so it is reported as an I/O error.
    if (count <= 0)
      throw WriteFailure(shown, count < 0 ? errno : EIO);
    written += static_cast<std::size_t>(count);
  }
}

}  // namespace

// Splits at each "/" and checks every part. A leading, trailing or doubled slash yields an empty
// part and fails. Example: "media/a.png" passes, while "media/" and "../a" do not.
bool IsExportName(const std::string& name) {
  if (name.empty() || name.size() > 200)
    return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos)
      end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..")
      return false;
    for (char c : part) {
      if (!IsNameCharacter(c))
        return false;
    }
    start = end + 1;
  }
  return true;
}

ExportFolder::ExportFolder(std::string path) : m_path(std::move(path)) {
  // Trailing slashes go so that the folder's name and parent come out right, but "/" itself stays.
  while (m_path.size() > 1 && m_path.back() == '/')
    m_path.pop_back();
  struct stat status {};
  // lstat does not follow a link, so a link to a folder counts as no folder and is refused.
  if (lstat(m_path.c_str(), &status) == 0) {
    const bool earlier =
        S_ISDIR(status.st_mode) &&
        (IsEmptyFolder(m_path) ||
         (lstat((m_path + "/" + kExportMarker).c_str(), &status) == 0 && S_ISREG(status.st_mode)));
    if (!earlier) {
      throw Error("\"" + m_path +
                  "\" exists and is no earlier web export; name a new or an empty folder");
    }
    m_replaces = true;
  } else if (errno != ENOENT) {
    throw WriteFailure(m_path, errno);
  }
  const fs::path output(m_path);
  const std::string parent =
      output.has_parent_path() ? output.parent_path().string() : std::string(".");
  // The fresh folder sits in the same parent, so the final rename stays within one file system.
  std::string pattern = parent + "/." + output.filename().string() + ".export-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr)
    throw WriteFailure(m_path, errno);
  m_fresh = buffer.data();
  // A web server, usually another user, reads the folder.
  chmod(m_fresh.c_str(), 0755);
}

ExportFolder::~ExportFolder() {
  if (!m_fresh.empty()) {
    std::error_code ignored;
    fs::remove_all(m_fresh, ignored);
  }
}

void ExportFolder::Write(const std::string& name, std::span<const std::uint8_t> bytes) {
  if (!IsExportName(name))
    throw Error("Internal error: \"" + name + "\" is no name for an exported file");
  const std::string shown = m_path + "/" + name;
  // Creates each parent folder of the name in turn. EEXIST is expected when several files share
  // one.
  for (std::size_t slash = name.find('/'); slash != std::string::npos;
       slash = name.find('/', slash + 1)) {
    const std::string folder = m_fresh + "/" + name.substr(0, slash);
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
      throw WriteFailure(shown, errno);
  }
  const std::string target = m_fresh + "/" + name;
  // O_EXCL makes a second write of the same name fail with EEXIST, which is reported below as an
  // internal error.
  const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST)
      throw Error("Internal error: \"" + name + "\" is exported twice");
    throw WriteFailure(shown, errno);
  }
  try {
    WriteAll(fd, bytes, shown);
  } catch (...) {
    close(fd);
    throw;
  }
  if (close(fd) != 0)
    throw WriteFailure(shown, errno);
}

void ExportFolder::Write(const std::string& name, const std::string& text) {
  Write(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void ExportFolder::Commit() {
  // The marker is written only now, just before the folder goes into place, so a later run can
  // recognise it as an earlier export.
  Write(kExportMarker, std::string("Written by talewright-tool export-web.\n"));
  if (m_replaces) {
    // The two folders swap places at once; the earlier export then goes from the fresh name.
    if (renameat2(AT_FDCWD, m_fresh.c_str(), AT_FDCWD, m_path.c_str(), RENAME_EXCHANGE) == 0)
      return;  // the destructor removes the earlier export, now under the fresh name
    // EINVAL or ENOSYS means the swap cannot be done here; any other error fails at once.
    if (errno != EINVAL && errno != ENOSYS)
      throw WriteFailure(m_path, errno);
    // A file system that cannot swap: the earlier export steps aside first.
    const std::string aside = m_fresh + ".earlier";
    if (rename(m_path.c_str(), aside.c_str()) != 0)
      throw WriteFailure(m_path, errno);
    if (rename(m_fresh.c_str(), m_path.c_str()) != 0) {
      const int error = errno;
      // Puts the earlier export back in place before the failure is reported.
      rename(aside.c_str(), m_path.c_str());
      throw WriteFailure(m_path, error);
    }
    // The destructor now removes the earlier export from its aside name.
    m_fresh = aside;
    return;
  }
  if (rename(m_fresh.c_str(), m_path.c_str()) != 0)
    throw WriteFailure(m_path, errno);
  // Emptying m_fresh keeps the destructor from deleting the committed export.
  m_fresh.clear();
}

}  // namespace tw::webexport
