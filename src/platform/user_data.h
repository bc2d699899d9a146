#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/files.h"

namespace tw::platform {

// The program's folder for the user's own data, with a trailing "/": "talewright/" under
// $XDG_DATA_HOME when that is an absolute path, else under ~/.local/share (the home folder
// from $HOME, else from the user database). Not created here; never throws.
std::string UserDataDirectory();

// Writes `bytes` as the file `name` (no "/") in the folder `folder` (one name, no "/") of
// UserDataDirectory, creating the missing folders with mode 0700. The file goes through a
// descriptor of that folder which is checked to be the user's own, no link and closed to
// others' writing; it is written to a new file, synced (unless `durability` is Buffered) and
// renamed into place, so that the old file stays whole until the new one is. Temporary files
// that killed writes left in the folder are removed first (RemoveStaleTemporaryFiles).
// Returns the file's path. Throws WriteError (platform/write_error.h) saying why when a folder
// cannot be made or is not the user's, or the file cannot be written.
std::string WriteUserDataFile(const std::string& folder, const std::string& name,
                              std::span<const std::uint8_t> bytes,
                              Durability durability = Durability::Synced);

// Writes `bytes` as the file at the absolute `path` as WriteUserDataFile writes its file, with
// the folder that holds it as the one folder checked (made with mode 0700, and the folders
// above it, when missing); the folders above it are the user's setup, taken as they are.
// Throws WriteError as WriteUserDataFile does.
void WritePrivateFile(const std::string& path, std::span<const std::uint8_t> bytes,
                      Durability durability);

// Why the file at `path` may not be read as the user's own, as WritePrivateFile would not
// write through it: "it is a link", "its folder is a link", "its folder belongs to another
// user" or "others may write into its folder". Empty when none holds (or the folder is
// missing). Never throws.
std::string PrivateFileProblem(const std::string& path);

}  // namespace tw::platform
