#pragma once

#include <string>

#include "base/error.h"

namespace tw::platform {

// Why a file could not be written, in the words the player is told.
enum class WriteProblem {
  kDiskFull,       // no space left on the disk, or the user's quota used up
  kReadOnly,       // a file system mounted read-only
  kNotAllowed,     // no permission to write there
  kFolderNotOurs,  // a folder on the way is another user's, open to others' writing, or a link
  kTooLarge,       // past the file-size limit
  kNameTooLong,    // a name or the whole path longer than the system takes
  kNoFolder,       // a folder on the way is missing or is no folder
  kOther,          // anything else: the system's error number tells
};

// The problem that the system's error number `error` of a failed write (making a folder,
// creating, writing, syncing or renaming the file) stands for. The one place where error
// numbers of writes get their meaning.
WriteProblem WriteProblemOf(int error);

// A file that could not be written: its path as the caller named it, why, and the system's
// error number (0 when the program's own checks refused the folder). what() is the program's
// report for the default skin, "Can not save data to the "PATH" file"; the player's own files
// (saves, history, settings) turn the failure into a message that says why
// (engine/write_failure.h).
class WriteError : public tw::Error {
 public:
  WriteError(std::string path, WriteProblem problem, int error);
  // The failure for the system's error number `error`, its problem by WriteProblemOf.
  static WriteError FromErrno(std::string path, int error);

  const std::string& Path() const { return m_path; }
  WriteProblem Problem() const { return m_problem; }
  int SystemError() const { return m_error; }

 private:
  std::string m_path;
  WriteProblem m_problem;
  int m_error;
};

}  // namespace tw::platform
