// talewright-tool export-web: writes a game as a folder that any static web server serves, the
// page that plays it included (tools/webexport). What the page does not get as the game has it
// is reported one line each as check reports (FILE:LINE: warning: ...).
#include <cstdio>
#include <string>
#include <vector>

#include "base/error.h"
#include "command.h"
#include "media/metafile_client.h"
#include "platform/files.h"
#include "webexport/midi_music.h"
#include "webexport/web_export.h"

namespace tw::tool {
namespace {

constexpr std::string_view kEngineOption = "--engine";

// The page's files: the folder named on the command line, else the installed one (the tool's
// data folder), else, for the tool of a build tree, the browser build of its source tree.
// Throws tw::Error when there is none: the web engine was not built, or not installed.
std::string EngineFolder(const Arguments& arguments) {
  if (std::optional<std::string> given = arguments.Value(kEngineOption))
    return *given;
  const std::string here = platform::ExecutableDirectory();
  const std::string installed = here + TW_WEB_ENGINE_FROM_BINDIR;
  if (platform::FileExists(installed + "/talewright-engine.js"))
    return installed;
  const bool in_build_tree =
      platform::CanonicalPath(here) == platform::CanonicalPath(TW_TOOL_BUILD_DIR);
  if (in_build_tree &&
      platform::FileExists(std::string(TW_WEB_ENGINE_DIR) + "/talewright-engine.js"))
    return TW_WEB_ENGINE_DIR;
  throw tw::Error(in_build_tree
                      ? "The web engine is not built: scripts/build-web.sh builds it (with "
                        "emscripten), or --engine names the folder that holds it"
                      : "The web engine is not installed with this tool (it is built with "
                        "emscripten, which the build did not have): --engine names the folder "
                        "that holds it");
}

// The metafile helper as the player finds it; from the build tree, the player's folder.
std::string MetafileHelper() {
  const std::string helper = media::DefaultMetafileHelperPath();
  const std::string built =
      platform::ExecutableDirectory() + "../src/app/talewright-metafile-helper";
  return platform::FileExists(helper) || !platform::FileExists(built) ? helper : built;
}

int RunExportWeb(const std::vector<std::string>& args) {
  static constexpr OptionSpec kOptions[] = {{kEngineOption, "a folder"}};
  const Arguments arguments = ParseArguments(args, kOptions, OtherDashed::kRefused);
  if (arguments.operands.size() != 2) {
    throw UsageError{arguments.operands.size() < 2 ? "expected GAME and OUTDIR"
                                                   : "too many arguments"};
  }
  const std::string& game = arguments.operands[0];
  const std::string& output = arguments.operands[1];
  webexport::WebExportOptions options;
  options.engine_folder = EngineFolder(arguments);
  options.metafile_helper = MetafileHelper();
  options.sound_font = webexport::PlayerSoundFont();
  const std::vector<Finding> findings = webexport::ExportWeb(game, output, options);
  for (const Finding& finding : findings)
    std::printf("%s\n", FormatFinding(game, finding).c_str());
  if (std::fflush(stdout) != 0)
    throw tw::Error("Cannot write to standard output");
  std::fprintf(
      stderr, "%s: written to %s%s\n", game.c_str(), output.c_str(),
      findings.empty()
          ? ""
          : (", " + std::to_string(findings.size()) + " medium(s) not as in the game").c_str());
  return 0;
}

const Registration kRegistration{Command{
    "export-web",
    "GAME OUTDIR [--engine FOLDER]",
    "write GAME as a web page into the new folder OUTDIR (or over an earlier export): the "
    "engine, the page, the script and the skin, pictures and sounds that browsers cannot show "
    "converted (WMF/EMF to PNG, MIDI to Ogg Vorbis, ADPCM WAV to PCM); what the page does not "
    "get as the game has it is reported as check reports; --engine names the folder of the "
    "built page (default: the installed one, else build-web/src/web)",
    RunExportWeb,
}};

}  // namespace
}  // namespace tw::tool
