// talewright-tool play: a game played in the terminal through the terminal stage.
#include <string>
#include <vector>

#include "command.h"
#include "engine/game_script.h"
#include "toolcore/play_commands.h"
#include "toolcore/terminal_play.h"

namespace tw::tool {
namespace {

PlayOptions ParsePlayArguments(const std::vector<std::string>& args) {
  static constexpr OptionSpec kOptions[] = {{"--script", "a file"}};
  // Anything else is the game, whatever it looks like, as the program takes its argument.
  const Arguments arguments = ParseArguments(args, kOptions, OtherDashed::kOperand);
  if (arguments.operands.empty())
    throw UsageError{"no game given"};
  if (arguments.operands.size() > 1)
    throw UsageError{"unexpected argument '" + arguments.operands[1] + "'"};
  return PlayOptions{arguments.operands[0], arguments.Value("--script").value_or("")};
}

int RunPlay(const std::vector<std::string>& args) {
  return PlayInTerminal(ParsePlayArguments(args), engine::ReadEncipheredGame);
}

const Registration kRegistration{
    Command{"play", "GAME [--script FILE]",
            "play a game in the terminal; commands: " + PlayCommandNames(), RunPlay}};

}  // namespace
}  // namespace tw::tool
