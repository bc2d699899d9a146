/*
 * Lists the media a game script names and finds each of them on disk. NamedMedia reads only the
 * section and key that the lookups return for a name. It takes the header's music and skin, each
 * item's icon, and every other section's picture and sound, and keeps a name once per role.
 * FindMedium checks a name's form, resolves it as the player does, and refuses a file whose real
 * path leaves the game's folder.
 */
#include "webexport/media_catalogue.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/game_rules.h"
#include "engine/texts.h"
#include "formats/ini_name_index.h"
#include "formats/lines.h"
#include "formats/text.h"
#include "formats/win1250.h"
#include "platform/files.h"
#include "platform/path_resolver.h"

namespace tw::webexport {
namespace {

namespace keys = engine::keys;

std::string Quoted(const std::string& win1250) {
  return "\"" + formats::Win1250ToUtf8(win1250) + "\"";
}

// The parts of a written name, split at "/" and "\".
std::vector<std::string> Parts(const std::string& written) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : written) {
    if (c == '/' || c == '\\') {
      parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(std::move(part));
  return parts;
}

// Why a written name is not taken whatever the disk holds, or "".
std::string NameRefusal(const std::string& written) {
  // `written` must not be empty, since front() reads its first character; the names that `add`
  // keeps never are.
  if (written.front() == '/' || written.front() == '\\')
    return "an absolute path";
  if (written.size() >= 2 && written[1] == ':')
    return "a path on a Windows drive";
  const std::vector<std::string> parts = Parts(written);
  if (std::find(parts.begin(), parts.end(), "..") != parts.end())
    return "a path out of the game's folder";
  return {};
}

}  // namespace

std::vector<NamedMedium> NamedMedia(const formats::IniFile& game) {
  std::vector<NamedMedium> media;
  // Keyed on role and name as written: one picture shown by two nodes is listed once, but a file
  // used as both a picture and a sound is listed twice.
  std::set<std::pair<MediaRole, std::string>> seen;
  const auto add = [&](MediaRole role, const formats::IniFile::Entry* entry,
                       const std::string& written, std::string what) {
    if (written.empty() || !seen.insert({role, written}).second)
      return;
    media.push_back({role, written, entry->line, std::move(what)});
  };
  for (const auto& section : game.Sections()) {
    // Sections other than the one FindSection returns for their name are skipped, as are keys
    // other than the one FindEntry returns.
    if (game.FindSection(section.name) != &section)
      continue;
    if (formats::NamesEqual(section.name, keys::kHeader)) {
      if (const auto* music = game.FindEntry(section.name, keys::kMusic))
        add(MediaRole::kMusic, music, music->value, "music");
      if (const auto* skin = game.FindEntry(section.name, keys::kSkin))
        add(MediaRole::kSkin, skin, skin->value, "skin");
    } else if (formats::NamesEqual(section.name, keys::kItemsSection)) {
      for (const auto& entry : section.entries) {
        if (!entry.has_equals || game.FindEntry(section.name, entry.name) != &entry)
          continue;
        formats::Lines fields;
        // An item's value is fields split at "%"; the first one names its icon.
        fields.delimiter = '%';
        fields.SetFields(entry.value);
        if (fields.Count() > 0)
          add(MediaRole::kIcon, &entry, fields[0], "item " + Quoted(entry.name) + ": icon");
      }
    } else {
      const std::string node = "node " + Quoted(section.name);
      if (const auto* picture = game.FindEntry(section.name, keys::kPicture))
        add(MediaRole::kPicture, picture, picture->value, node + ": picture");
      if (const auto* sound = game.FindEntry(section.name, keys::kSound))
        add(MediaRole::kSound, sound, sound->value, node + ": sound");
    }
  }
  media.push_back(
      {MediaRole::kReadme, std::string(engine::texts::kReadmeName), std::nullopt, "readme"});
  return media;
}

MediumLookup FindMedium(const std::string& directory, const std::string& written) {
  MediumLookup lookup;
  if (std::string refusal = NameRefusal(written); !refusal.empty()) {
    lookup.refusal = std::move(refusal);
    return lookup;
  }
  const std::string resolved = platform::ResolvePath(written, directory);
  if (!platform::FileExists(resolved))
    return lookup;
  const std::string folder = platform::CanonicalPath(directory.empty() ? "." : directory);
  const std::string file = platform::CanonicalPath(resolved);
  // Real paths are compared, so a link to a file outside the folder is caught; the "/" keeps a
  // folder "game2" from passing as inside "game".
  if (!file.starts_with(folder + "/")) {
    lookup.refusal = "a link out of the game's folder";
    return lookup;
  }
  // When `resolved` begins with `directory`, "game/" and "game/Pics/a.bmp" leave "Pics/a.bmp"; min
  // keeps substr in range.
  std::string relative = resolved.substr(std::min(directory.size(), resolved.size()));
  // A name on disk that is not valid UTF-8 is read as Windows-1250 and converted.
  if (!formats::IsValidUtf8(relative))
    relative = formats::Win1250ToUtf8(relative);
  lookup.found = FoundMedium{resolved, std::move(relative)};
  return lookup;
}

}  // namespace tw::webexport
