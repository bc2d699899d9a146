#pragma once

#include <string>

#include "platform/write_error.h"

namespace tw::engine {

// The player's message for a file of theirs that could not be written, in Windows-1250 as the
// engine's other texts: "Nie można zapisać pliku "PATH": " and why (no space, read-only,
// not allowed, a folder not the user's own, too large, ...). A UTF-8 path is given in
// Windows-1250, so that the message reads right wherever it is shown.
std::string WriteFailureMessage(const platform::WriteError& failure);

// A file's path as a message of the player's shows it: a UTF-8 name in Windows-1250, any other
// name as it is.
std::string PathInMessage(const std::string& path);

}  // namespace tw::engine
