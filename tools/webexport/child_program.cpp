/*
 * Runs a converter program as a child process under a time limit and a cap on the size of the
 * files it writes. Everything it prints goes to a temporary file, which is read back once the
 * child has been reaped. The exit status and the captured output then become either the returned
 * text or a tw::Error with a short reason.
 */
#include "webexport/child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include "base/error.h"

namespace tw::webexport {
namespace {

using Clock = std::chrono::steady_clock;

// The last non-empty line of `text`, for a message.
std::string LastLine(const std::string& text) {
  // Example: in "ok\nerror: x\n\n" the last non-blank text ends at the "x" and the newline before
  // it starts the line, so the result is "error: x".
  std::size_t end = text.find_last_not_of("\r\n \t");
  if (end == std::string::npos)
    return {};
  const std::size_t start = text.find_last_of('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace

std::string RunProgram(const std::vector<std::string>& argv, const ProgramLimits& limits) {
  // What the program says goes to a file of its own, read when it has ended: a pipe would
  // need reading while it runs.
  FILE* said = std::tmpfile();
  if (said == nullptr)
    throw Error("Cannot run " + argv.at(0) + ": no temporary file");
  // The argument array is built before fork, so the child only redirects, sets its limit and
  // executes.
  std::vector<char*> arguments;
  for (const std::string& argument : argv)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    std::fclose(said);
    throw Error("Cannot run " + argv.at(0));
  }
  if (child == 0) {
    const int input = open("/dev/null", O_RDONLY);
    dup2(input, STDIN_FILENO);
    dup2(fileno(said), STDOUT_FILENO);
    dup2(fileno(said), STDERR_FILENO);
    // RLIMIT_FSIZE caps every file the child writes, the captured output included.
    const rlimit size{limits.file_bytes, limits.file_bytes};
    setrlimit(RLIMIT_FSIZE, &size);
    execvp(arguments[0], arguments.data());
    // Reached only when execvp fails, and the parent reads any exit status 127 as a missing
    // program.
    _exit(127);
  }
  const auto deadline = Clock::now() + limits.time;
  int status = 0;
  bool timed_out = false;
  for (;;) {
    // Polls every 10 ms rather than blocking so that the deadline can be checked. After the kill
    // it keeps waiting until the child is reaped.
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child)
      break;
    if (ended < 0 && errno != EINTR)
      break;
    if (Clock::now() > deadline && !timed_out) {
      kill(child, SIGKILL);
      timed_out = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::string output;
  std::rewind(said);
  char buffer[4096];
  for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, said)) > 0;) {
    output.append(buffer, count);
    // Only the last 64 KiB are kept, trimmed from the front as more is read.
    if (output.size() > 65536)
      output.erase(0, output.size() - 65536);
  }
  std::fclose(said);
  if (timed_out)
    throw Error(argv[0] + " took longer than " + std::to_string(limits.time.count()) + " s");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    throw Error(argv[0] + " is missing");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    const std::string line = LastLine(output);
    throw Error(argv[0] + " failed" + (line.empty() ? "" : ": " + line));
  }
  return output;
}

}  // namespace tw::webexport
