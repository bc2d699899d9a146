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

// Makes `directory` the process's current directory. Throws tw::Error "I/O error N" (N the
// system's error number) when that fails.
void ChangeDirectory(const std::string& directory);

// The current directory, with a trailing "/"; empty when it cannot be found.
std::string CurrentDirectory();

// The whole content of the file at `path`. Throws tw::Error "Cannot open file "PATH". REASON"
// when it cannot be opened or read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

// Replaces the file at `path` with `bytes`: writes a fresh file in the same directory
// (created exclusively, never through a link) and renames it over the name, so that a link
// planted at `path` is replaced, never followed. Throws tw::Error "Can not save data to the
// "PATH" file" on any failure; the old file is then unchanged.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Writes the built-in default skin archive's bytes to `path`, as WriteFileAtomically.
void WriteDefaultSkin(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace tw::platform
