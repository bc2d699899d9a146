#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/ini_file.h"
#include "formats/lines.h"
#include "toolcore/tool_files.h"

namespace tw::tool {

// Errors are what the player will certainly do wrong; warnings are what it does silently and
// an author may or may not have meant.
//
// Errors: no Start node; a node type other than exactly "S", "K", "I", "E"; a visible move or
// an item node's Jump whose target is missing, empty or names no node; an item node whose NP
// is empty or has no @Items entry; item nodes that pass on to each other in a loop; a
// required item (W<n>P) that no item node hands out, or only in another letter case; a
// picture (Rys) or sound (Snd) that does not exist (the player stops with an error report).
//
// Warnings: a node that Start cannot reach, or that no move leads to; no reachable end node;
// a section without Typ; a section or a key given twice (only the last counts); lines the
// parser ignores (before the first header, without "="); a UTF-8 text or byte-order mark;
// O_ lines beyond OC, OC beyond the last O_ line, O_ keys the player never reads; a target
// on a hidden button; move keys that only another node type reads; a required item that only
// unreachable nodes hand out; numbers and flags that do not convert (the player reads the default);
// a fast node with text or media; a media file found only in another letter case (the file the
// player opens is named); item icons, MIDI and Skin that do not exist; ".GIF" in capitals (no
// animation); Max other than the best score any path from Start to an end node reaches, when loops
// do not change it; a move with points on a loop (the score grows without bound).
enum class Severity { kError, kWarning };

struct Finding {
  std::size_t line = 1;  // 1-based line of the INI source
  Severity severity = Severity::kWarning;
  std::string message;  // UTF-8
};

// The directory part of `path` with a trailing "/", or empty: the game's folder, where the
// player looks for the game's media.
std::string GameDirectory(const std::string& path);

// Every finding of the script `lines`, parsed into `model` by SetLines, sorted by line.
// Media names resolve against `directory` ("" or ending in "/") through the player's resolver.
std::vector<Finding> CheckGame(const formats::Lines& lines, const formats::IniFile& model,
                               const std::string& directory);

// "FILE:LINE: error|warning: message", its control characters shown (formats::VisibleControls).
std::string FormatFinding(const std::string& file, const Finding& finding);

}  // namespace tw::tool
