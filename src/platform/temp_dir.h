#pragma once

#include <string>

namespace tw::platform {

// A directory private to the user, with a trailing "/": $XDG_RUNTIME_DIR when it is set, is a
// real directory (not a link) and is owned by the user; otherwise "talewright-UID" under
// $TMPDIR (or /tmp), created with mode 0700 when missing. Throws tw::Error when the directory
// cannot be created, is a link, is no directory or belongs to someone else.
std::string UserTempDirectory();

}  // namespace tw::platform
