#pragma once

#include <string>
#include <vector>

#include "toolcore/game_check.h"
#include "webexport/child_program.h"

// talewright-tool export-web: a game written out as a folder that any static web server
// serves, with the page that plays it in a browser (web/README.md describes the page).
namespace tw::webexport {

// The files of the page that every export carries, from the engine's folder: the engine built
// for the browser and the page that drives it.
inline constexpr const char* kPageFiles[] = {"index.html", "talewright-page.js",
                                             "talewright-page.css", "talewright-engine.js",
                                             "talewright-engine.wasm"};

// The game's description for the page, in the export's folder.
inline constexpr char kGameJson[] = "game.json";

struct WebExportOptions {
  std::string engine_folder;    // holds kPageFiles
  std::string metafile_helper;  // the metafile decoder's helper program
  std::string sound_font;       // for MIDI music
  ProgramLimits limits;         // of the synthesiser and the encoder
};

// Writes the game file `game_path` as a web page into the folder `output` (ExportFolder:
// refused when it exists and is no earlier export; replaced whole, or not at all): the page,
// the engine, the game's plain script gzipped with the SHA-256 of the game file, its skin as
// the window's layout and pictures, and every medium the game names that lies in its folder,
// converted where browsers cannot show it. Returns what the author should know, one finding
// a medium that the page does not get as it is (missing, refused, not converted), at the line
// that names it. Throws tw::Error when the game cannot be read or the folder written; nothing
// is then left behind.
std::vector<tool::Finding> ExportWeb(const std::string& game_path, const std::string& output,
                                     const WebExportOptions& options);

}  // namespace tw::webexport
