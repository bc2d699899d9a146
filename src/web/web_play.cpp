// talewright-web-play: `talewright-tool play` built for WebAssembly and run by node, so that
// tests can hold the browser's engine to the native one. Its games are handed in deciphered:
//
//   node talewright-web-play.js GAME [--script FILE] --digests LIST
//
// LIST holds `sha256sum` lines, each naming a file that holds a game's plain script with the
// digest of the enciphered file it was deciphered from; any other file is no game here.
#include <cstdio>
#include <string>
#include <vector>

#include "base/error.h"
#include "platform/files.h"
#include "toolcore/arguments.h"
#include "toolcore/terminal_play.h"
#include "web/deciphered_games.h"

namespace {

constexpr const char* kUsage = "usage: talewright-web-play GAME [--script FILE] --digests LIST";

// The folder of the program's script, which node runs (argv[0]): the engine looks there for
// what it looks for beside the executable.
std::string ProgramDirectory(const std::string& program) {
  const std::string path = tw::platform::CanonicalPath(program);
  return path.substr(0, path.find_last_of('/') + 1);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tw;
  try {
    static constexpr tool::OptionSpec kOptions[] = {{"--script", "a file"},
                                                    {"--digests", "a file"}};
    const tool::Arguments arguments = tool::ParseArguments(
        std::vector<std::string>(argv + 1, argv + argc), kOptions, tool::OtherDashed::kOperand);
    if (arguments.operands.size() != 1 || !arguments.Has("--digests"))
      throw tool::UsageError{};
    platform::SetExecutableDirectory(ProgramDirectory(argv[0]));
    web::DecipheredGames games;
    games.AddList(*arguments.Value("--digests"));
    const tool::PlayOptions options{arguments.operands[0],
                                    arguments.Value("--script").value_or("")};
    return tool::PlayInTerminal(options,
                                [&games](const std::string& path) { return games.Read(path); });
  } catch (const tool::UsageError& e) {
    if (!e.message.empty())
      std::fprintf(stderr, "talewright-web-play: %s\n", e.message.c_str());
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", ErrorReportText(FailureMessage(e)).c_str());
    return 1;
  }
}
