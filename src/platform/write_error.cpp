/*
 * Maps the system's error numbers from failed writes to the problems the player is told, and
 * builds WriteError from a path, a problem and an error number. FromErrno gets the problem from
 * WriteProblemOf.
 */
#include "platform/write_error.h"

#include <cerrno>
#include <utility>

namespace tw::platform {

WriteProblem WriteProblemOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return WriteProblem::kDiskFull;
    case EROFS:
      return WriteProblem::kReadOnly;
    case EACCES:
    case EPERM:
      return WriteProblem::kNotAllowed;
    case EFBIG:
      return WriteProblem::kTooLarge;
    case ENAMETOOLONG:
      return WriteProblem::kNameTooLong;
    case ENOENT:
    case ENOTDIR:
      return WriteProblem::kNoFolder;
    default:
      return WriteProblem::kOther;
  }
}

// what() names only the path. The problem and the error number are kept for callers that explain
// why the write failed.
WriteError::WriteError(std::string path, WriteProblem problem, int error)
    : tw::Error("Can not save data to the \"" + path + "\" file"),
      m_path(std::move(path)),
      m_problem(problem),
      m_error(error) {}

WriteError WriteError::FromErrno(std::string path, int error) {
  return WriteError(std::move(path), WriteProblemOf(error), error);
}

}  // namespace tw::platform
