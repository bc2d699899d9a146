#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tw::platform {

// True only for an existing file that is not a directory (links are followed); an empty path
// never exists.
bool FileExists(const std::string& path);

// The directory of the running program, with a trailing "/". Empty when it cannot be found.
std::string ExecutableDirectory();
// Makes ExecutableDirectory answer `directory` (ending in "/") from now on: for a program run
// inside another (WebAssembly under node or in a browser), where the system names the other.
void SetExecutableDirectory(const std::string& directory);

// The process's current directory, with a trailing "/"; empty when it cannot be found. The
// program never changes it: a relative path given by the user is taken against it.
std::string CurrentDirectory();

// What kept TryReadRegularFile from reading a file.
enum class ReadProblem {
  None,
  CannotOpen,      // missing, no permission, or a read error (`error` holds errno)
  NotRegularFile,  // a directory, FIFO, socket or device: never opened for reading
  TooLarge,        // more than the limit (`size` holds the file's size)
};

// The outcome of TryReadRegularFile: the bytes, or the problem that stopped the read.
struct RegularFileRead {
  std::vector<std::uint8_t> bytes;
  ReadProblem problem = ReadProblem::None;
  int error = 0;
  std::uint64_t size = 0;
};

// What to do with a file longer than the limit: refuse it, or keep its first bytes.
enum class Oversize { Refuse, KeepStart };

// Reads the regular file at `path`, at most `max_bytes` of it. Never blocks: anything but a
// regular file is refused before it is read (and opened without waiting, so a FIFO swapped
// in after the check cannot hold the caller either). A file over the limit is refused
// without reading it, or with KeepStart gives its first `max_bytes`. Never throws but
// std::bad_alloc.
RegularFileRead TryReadRegularFile(const std::string& path, std::size_t max_bytes,
                                   Oversize oversize = Oversize::Refuse);

// The program's message for a read that failed with anything but CannotOpen: "Cannot open
// file "PATH". It is not a regular file", or "File "PATH" is too large (SIZE; at most LIMIT)".
std::string ReadProblemMessage(const std::string& path, const RegularFileRead& read,
                               std::size_t max_bytes);

// The whole content of the regular file at `path`, which may have at most `max_bytes`. Throws
// tw::Error "Cannot open file "PATH". REASON" when it cannot be opened or read, and the
// ReadProblemMessage when it is no regular file or is too large. Never blocks.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::size_t max_bytes);

// Whether a written file must be on the disk before the write returns: a file that can be
// made again (the default skin) need not be; a saved game, which is the only copy of a
// play-through, is synced, and so is its directory after the rename.
enum class Durability { Buffered, Synced };

// Replaces the file at `path` with `bytes`: writes a fresh file in the same directory
// (".NAME.tmpPID-N", created exclusively, never through a link, and locked until it is
// renamed) and renames it over the name, so that a link planted at `path` is replaced, never
// followed. Throws WriteError (platform/write_error.h) on any failure, saying why (a full
// disk, a file-size limit); the temporary file is then removed and the old file unchanged.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         Durability durability = Durability::Buffered);

// WriteFileAtomically for the file `name` (no "/") in the directory open as `directory_fd`,
// which the caller has checked and keeps open; `shown_path` names the file in the message.
void WriteFileAtomicallyIn(int directory_fd, const std::string& name,
                           std::span<const std::uint8_t> bytes, const std::string& shown_path,
                           Durability durability = Durability::Buffered);

// Removes from the directory open as `directory_fd` the temporary files of writes that were
// killed before their rename: names as WriteFileAtomicallyIn gives them whose writer process
// is no longer running, or that are older than an hour, and that no writer holds locked.
// Nothing else is touched, and a file that cannot be checked stays. Never throws.
void RemoveStaleTemporaryFiles(int directory_fd);

// Makes a write past the process's file-size limit (`ulimit -f`) fail with EFBIG, reported as
// any failed write, instead of the kernel ending the program with SIGXFSZ. Called once at
// start-up; programs started afterwards inherit it.
void SurviveFileSizeLimit();

// Removes the file at `path` (a link there is removed, not followed). False when there was
// none or it cannot be removed.
bool RemoveFile(const std::string& path);

// The absolute name of the existing file `path`, with links, "." and ".." resolved, so that
// one file has one name however it was reached; when that cannot be had, `path` taken against
// the current directory.
std::string CanonicalPath(const std::string& path);

// Writes the built-in default skin archive's bytes to `path`, as WriteFileAtomically.
void WriteDefaultSkin(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace tw::platform
