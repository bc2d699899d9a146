/*
 * Builds the player's message for a file that could not be written: a fixed opening, the path, a
 * separator, then the reason. The reason comes from the failure's problem kind, and an
 * unclassified problem falls back to the system's error number.
 */
#include "engine/write_failure.h"

#include "engine/texts.h"
#include "formats/text.h"
#include "formats/win1250.h"

namespace tw::engine {
namespace {

std::string Reason(const platform::WriteError& failure) {
  using platform::WriteProblem;
  switch (failure.Problem()) {
    case WriteProblem::kDiskFull:
      return std::string(texts::kDiskFull);
    case WriteProblem::kReadOnly:
      return std::string(texts::kReadOnlyDisk);
    case WriteProblem::kNotAllowed:
      return std::string(texts::kWriteNotAllowed);
    case WriteProblem::kFolderNotOurs:
      return std::string(texts::kFolderNotOurs);
    case WriteProblem::kTooLarge:
      return std::string(texts::kFileTooLarge);
    case WriteProblem::kNameTooLong:
      return std::string(texts::kNameTooLong);
    case WriteProblem::kNoFolder:
      return std::string(texts::kNoSuchFolder);
    // kOther leaves the switch and gets the fallback below, e.g. a system error 5 gives
    // kSystemError followed by "5".
    case WriteProblem::kOther:
      break;
  }
  return std::string(texts::kSystemError) + std::to_string(failure.SystemError());
}

}  // namespace

// Only a path holding UTF-8 beyond ASCII is converted; any other path is returned unchanged.
std::string PathInMessage(const std::string& path) {
  return formats::IsUtf8BeyondAscii(path) ? formats::Utf8ToWin1250(path) : path;
}

std::string WriteFailureMessage(const platform::WriteError& failure) {
  return std::string(texts::kCannotWrite) + PathInMessage(failure.Path()) +
         std::string(texts::kCannotWriteBecause) + Reason(failure);
}

}  // namespace tw::engine
