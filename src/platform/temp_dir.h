#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tw::platform {

// A directory private to the user, with a trailing "/": $XDG_RUNTIME_DIR when it is set, is a
// real directory (not a link), is owned by the user and is closed to others' writing;
// otherwise "talewright-UID" under $TMPDIR (or /tmp), created with mode 0700 when missing. Throws
// tw::Error when the directory cannot be created, is a link, is no directory or belongs to someone
// else.
std::string UserTempDirectory();

// Writes `bytes` as the file `name` (no "/") in UserTempDirectory, as WriteFileAtomically does,
// through a descriptor of that directory that is checked to be the user's own, no link and
// closed to others' writing. Returns the file's path. Throws tw::Error when the directory
// cannot be had or the file cannot be written (full, read-only); nothing is left behind then.
std::string WriteUserTempFile(const std::string& name, std::span<const std::uint8_t> bytes);

}  // namespace tw::platform
