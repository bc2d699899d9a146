// The authors' check: everything in a game that the player would silently do differently from
// what the author most likely meant, found with the player's own parser and rules. The checks
// themselves live in check_*.cpp, one file a concern.
#include "toolcore/game_check.h"

#include <algorithm>

#include "formats/text.h"
#include "formats/win1250.h"
#include "toolcore/check_context.h"
#include "toolcore/game_graph.h"

namespace tw::tool {
namespace {

// Every check, in the order of their findings on one and the same line.
constexpr void (*kChecks[])(CheckContext&) = {
    CheckScriptText,  CheckRepeats,         CheckStart,     CheckSectionsWithoutType,
    CheckTypes,       CheckNumbers,         CheckTextLines, CheckHiddenTargets,
    CheckForeignKeys, CheckMaximumIsNumber, CheckTargets,   CheckItems,
    CheckItemLoops,   CheckReach,           CheckMedia,     CheckMaximum,
};

}  // namespace

std::string GameDirectory(const std::string& path) {
  const std::size_t separator = path.find_last_of('/');
  return separator == std::string::npos ? "" : path.substr(0, separator + 1);
}

void CheckContext::Add(Severity severity, std::size_t line0, std::string message) {
  findings.push_back(Finding{line0 + 1, severity, std::move(message)});
}

void CheckContext::Error(std::size_t line0, std::string message) {
  Add(Severity::kError, line0, std::move(message));
}

void CheckContext::Warning(std::size_t line0, std::string message) {
  Add(Severity::kWarning, line0, std::move(message));
}

std::string Quoted(std::string_view win1250) {
  return "\"" + formats::Win1250ToUtf8(win1250) + "\"";
}

std::string NodeName(const GraphNode& node) {
  return "node " + Quoted(node.name);
}

std::vector<Finding> CheckGame(const formats::Lines& lines, const formats::IniFile& model,
                               const std::string& directory) {
  const NodeGraph graph = BuildNodeGraph(model);
  CheckContext context{lines, model, directory, graph, {}};
  for (const auto check : kChecks) {
    check(context);
  }
  std::stable_sort(context.findings.begin(), context.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return std::move(context.findings);
}

std::string FormatFinding(const std::string& file, const Finding& finding) {
  // Findings quote the game's own names and values, which may hold control characters.
  return formats::VisibleControls(file + ":" + std::to_string(finding.line) + ": " +
                                  (finding.severity == Severity::kError ? "error" : "warning") +
                                  ": " + finding.message);
}

}  // namespace tw::tool
