// talewright-tool graph: the node graph of a game in Graphviz DOT, or as SVG drawn by
// Graphviz's own `dot` program run as a child process.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/error.h"
#include "command.h"
#include "formats/ini_file.h"
#include "toolcore/game_check.h"
#include "toolcore/game_graph.h"
#include "toolcore/tool_files.h"

// The process environment, handed unchanged to the dot child by posix_spawnp.
extern char** environ;

namespace tw::tool {
namespace {

constexpr const char* kDotProgram = "dot";

// Loops because write may accept fewer bytes than asked, and retries a write interrupted by a
// signal. Any other error ends the loop silently, leaving the outcome to the child's exit status.
void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;  // the child went away; its exit status tells what happened
    }
    done += static_cast<std::size_t>(written);
  }
}

// Feeds `dot_text` to `dot -Tsvg`, whose output goes straight to our standard output.
void RenderSvg(const std::string& dot_text) {
  // The child writes to the same standard output descriptor, so anything buffered here must go out
  // before its SVG.
  std::fflush(stdout);
  int pipe_fds[2];
  // Close-on-exec keeps the write end out of the child. If dot inherited it, it would never see
  // end of input and waitpid would wait forever.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    throw tw::Error(std::string("Cannot start Graphviz: ") + std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 onto descriptor 0 does not carry close-on-exec, so the child keeps the read end as its
  // standard input.
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  char arg0[] = "dot";
  char arg1[] = "-Tsvg";
  char* argv[] = {arg0, arg1, nullptr};
  pid_t child = 0;
  // posix_spawnp searches PATH and returns an error number rather than setting errno, so ENOENT
  // below means dot was not found.
  const int spawn_error = ::posix_spawnp(&child, kDotProgram, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[0]);
  if (spawn_error != 0) {
    ::close(pipe_fds[1]);
    if (spawn_error == ENOENT) {
      throw tw::Error(
          "Graphviz's \"dot\" program is not installed (it draws --format svg); install the "
          "graphviz package, or use --format dot");
    }
    throw tw::Error(std::string("Cannot start Graphviz's \"dot\": ") + std::strerror(spawn_error));
  }
  // A child that ends early must not kill us with SIGPIPE; its status is reported instead.
  struct sigaction ignore {
  }, previous{};
  // With SIGPIPE ignored, writing to a dead child makes write fail with EPIPE, and WriteAll
  // returns. The previous handler is restored after the pipe is closed.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  WriteAll(pipe_fds[1], dot_text);
  ::close(pipe_fds[1]);
  ::sigaction(SIGPIPE, &previous, nullptr);
  int status = 0;
  // Retried on EINTR; a real failure throws, and the child is then not reaped.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      throw tw::Error(std::string("Cannot wait for Graphviz: ") + std::strerror(errno));
    }
  }
  // Death by signal and a non-zero exit are reported alike.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw tw::Error("Graphviz's \"dot\" failed to draw the graph");
  }
}

// The format is checked before the operand count, and defaults to dot.
int RunGraph(const std::vector<std::string>& args) {
  static constexpr OptionSpec kOptions[] = {{"--format", "dot or svg"}};
  const Arguments arguments = ParseArguments(args, kOptions, OtherDashed::kRefused);
  const std::string format = arguments.Value("--format").value_or("dot");
  const std::vector<std::string>& positional = arguments.operands;
  if (format != "dot" && format != "svg") {
    throw UsageError{"unknown format " + format + " (dot or svg)"};
  }
  if (positional.size() != 1) {
    throw UsageError{positional.empty() ? "missing GAME" : "too many arguments"};
  }
  const formats::Lines lines = LoadGameLines(positional[0]);
  formats::IniFile model;
  model.SetLines(lines);
  // The DOT text is built for both formats; for svg it becomes dot's input.
  const std::string dot_text = RenderDot(BuildNodeGraph(model));
  if (format == "svg") {
    RenderSvg(dot_text);
    return 0;
  }
  std::fwrite(dot_text.data(), 1, dot_text.size(), stdout);
  if (std::fflush(stdout) != 0) {
    throw tw::Error("Cannot write to standard output");
  }
  return 0;
}

const Registration kRegistration{Command{
    "graph",
    "GAME [--format dot|svg]",
    "print the node graph in Graphviz DOT (svg: drawn by Graphviz's dot); one shape per node "
    "type (S box, K diamond, I ellipse, E double octagon, unknown octagon), edges labelled "
    "with button, required item and points, nodes that Start cannot reach shaded",
    RunGraph,
}};

}  // namespace
}  // namespace tw::tool
