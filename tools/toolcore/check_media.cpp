// The checks of the media that a game names: pictures, sounds, music, skin and item icons.
#include <algorithm>
#include <string>

#include "engine/game_rules.h"
#include "engine/picture_format.h"
#include "formats/text.h"
#include "formats/win1250.h"
#include "platform/files.h"
#include "platform/path_resolver.h"
#include "toolcore/check_context.h"

namespace tw::tool {
namespace {

namespace keys = engine::keys;
using Entry = formats::IniFile::Entry;
using Section = formats::IniFile::Section;

// Whether `written` names an existing file beside the game; the file that the player's
// resolver opens when only letter case differs is named in a warning.
void CheckFile(CheckContext& c, std::size_t line0, const std::string& what,
               const std::string& written, Severity missing_severity,
               const std::string& consequence) {
  // An empty name stands for no file and is not checked.
  if (written.empty()) {
    return;
  }
  // A name starting with either slash is taken as absolute, so the game directory is not put in
  // front of it.
  const bool absolute = written.front() == '/' || written.front() == '\\';
  const std::string prefix = absolute ? "" : c.directory;
  std::string exact = written;
  // Backslashes become slashes for the exact test. A file found exactly as written passes without
  // a finding.
  std::replace(exact.begin(), exact.end(), '\\', '/');
  if (platform::FileExists(prefix + exact)) {
    return;
  }
  const std::string resolved = platform::ResolvePath(written, c.directory);
  if (platform::FileExists(resolved)) {
    // Strips the directory prefix so that the found name compares with the name as written;
    // std::min guards against a resolved path shorter than the prefix.
    std::string found = resolved.substr(std::min(prefix.size(), resolved.size()));
    // A name stored as UTF-8 on disk is the same name; only letter case is worth a word.
    if (found == exact || formats::Utf8ToWin1250(found) == exact) {
      return;
    }
    c.Warning(line0, what + " " + Quoted(written) + " exists only as \"" +
                         formats::TerminalText(found) +
                         "\" (letter case differs); the player opens that file");
    return;
  }
  // The severity and the consequence come from the caller, so a missing picture or sound is an
  // error while missing music, skin or icons are warnings.
  c.Add(missing_severity, line0, what + " " + Quoted(written) + " does not exist: " + consequence);
}

}  // namespace

void CheckMedia(CheckContext& c) {
  for (const GraphNode& node : c.graph.nodes) {
    // Fast nodes are skipped, so their pictures and sounds are not checked.
    if (node.fast) {
      continue;
    }
    if (const Entry* rys = c.model.FindEntry(node.name, keys::kPicture);
        rys && !rys->value.empty()) {
      // Warns when the extension matches "gif" by NamesEqual but IsAnimationName rejects the name.
      // The file is still checked for existence below.
      if (!engine::IsAnimationName(rys->value) &&
          formats::NamesEqual(engine::PictureExtension(rys->value), "gif")) {
        c.Warning(rys->line, NodeName(node) + ": picture " + Quoted(rys->value) +
                                 ": only \".gif\" in lower case animates; the player loads "
                                 "it as a still picture");
      }
      CheckFile(c, rys->line, NodeName(node) + ": picture", rys->value, Severity::kError,
                "the player stops with an error report when it shows the node");
    }
    if (const Entry* snd = c.model.FindEntry(node.name, keys::kSound); snd && !snd->value.empty()) {
      CheckFile(c, snd->line, NodeName(node) + ": sound", snd->value, Severity::kError,
                "the player stops with an error report when it shows the node");
    }
  }
  // No empty test is needed here, because CheckFile returns on an empty value.
  if (const Entry* midi = c.model.FindEntry(keys::kHeader, keys::kMusic)) {
    CheckFile(c, midi->line, "music", midi->value, Severity::kWarning,
              "the player plays it only when it lies beside the player itself");
  }
  if (const Entry* skin = c.model.FindEntry(keys::kHeader, keys::kSkin)) {
    CheckFile(c, skin->line, "skin", skin->value, Severity::kWarning,
              "the player uses its default skin");
  }
  if (const Section* items = c.model.FindSection(keys::kItemsSection)) {
    for (const auto& entry : items->entries) {
      // Skips lines without '=' and every repeat of a name except the entry that FindEntry
      // returns, so each item is checked once.
      if (!entry.has_equals || c.model.FindEntry(keys::kItemsSection, entry.name) != &entry) {
        continue;
      }
      formats::Lines fields;
      // An item's fields are separated by '%', and the first field is the icon name.
      fields.delimiter = '%';
      fields.SetFields(entry.value);
      if (fields.Count() > 0) {
        CheckFile(c, entry.line, "item " + Quoted(entry.name) + ": icon", fields[0],
                  Severity::kWarning, "the player shows its placeholder icon");
      }
    }
  }
}

}  // namespace tw::tool
