#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ini_file.h"
#include "formats/lines.h"
#include "toolcore/game_check.h"
#include "toolcore/game_graph.h"

// What the checks of `talewright-tool check` share: the game as the player reads it, its
// graph, and the findings they add. Each check_*.cpp file holds the checks of one concern.
namespace tw::tool {

struct CheckContext {
  const formats::Lines& lines;
  const formats::IniFile& model;
  const std::string& directory;  // where media names resolve: "" or ending in "/"
  const NodeGraph& graph;
  std::vector<Finding> findings;

  // Adds a finding at the 0-based source line `line0`.
  void Add(Severity severity, std::size_t line0, std::string message);
  void Error(std::size_t line0, std::string message);
  void Warning(std::size_t line0, std::string message);
};

// A game text (Windows-1250) in double quotes, as UTF-8.
std::string Quoted(std::string_view win1250);
// "node "NAME"", for messages.
std::string NodeName(const GraphNode& node);

// check_text.cpp: text that the parser ignores or reads in the wrong encoding, and the nodes'
// text lines.
void CheckScriptText(CheckContext& c);
void CheckTextLines(CheckContext& c);

// check_sections.cpp: sections and keys given twice, Start, sections without Typ, node types,
// values that do not convert, move keys that the node's type never reads.
void CheckRepeats(CheckContext& c);
void CheckStart(CheckContext& c);
void CheckSectionsWithoutType(CheckContext& c);
void CheckTypes(CheckContext& c);
void CheckNumbers(CheckContext& c);
void CheckHiddenTargets(CheckContext& c);
void CheckForeignKeys(CheckContext& c);
void CheckMaximumIsNumber(CheckContext& c);

// check_moves.cpp: targets, items, loops of item nodes, what Start reaches, and Max against
// the best score.
void CheckTargets(CheckContext& c);
void CheckItems(CheckContext& c);
void CheckItemLoops(CheckContext& c);
void CheckReach(CheckContext& c);
void CheckMaximum(CheckContext& c);

// check_media.cpp: pictures, sounds, music, skin and item icons that do not exist or exist
// only in another letter case.
void CheckMedia(CheckContext& c);

}  // namespace tw::tool
