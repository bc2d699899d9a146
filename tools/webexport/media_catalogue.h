#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "formats/ini_file.h"

namespace tw::webexport {

// What a medium is to the player: which key names it decides how it is shown.
enum class MediaRole {
  kPicture,  // a node's Rys: a still picture, or an animation for ".gif" in lower case
  kSound,    // a node's Snd
  kMusic,    // the header's MIDI
  kIcon,     // an item's icon in @Items
  kSkin,     // the header's Skin: a skin archive
  kReadme,   // the game's Readme.txt, beside it
};

// One file that a game names, as it names it.
struct NamedMedium {
  MediaRole role = MediaRole::kPicture;
  std::string written;              // Windows-1250, as in the script (the readme: its fixed name)
  std::optional<std::size_t> line;  // the 0-based source line of the key; none for the readme
  std::string what;                 // UTF-8, for messages: "node "Las": picture"
};

// Every medium the game names through the keys that the player reads (the last section and
// key of a name), each name of a role once, in the order of the script; the readme last.
std::vector<NamedMedium> NamedMedia(const formats::IniFile& game);

// Where the player finds a medium, and the name under which the page keeps it.
struct FoundMedium {
  std::string path;      // the file on disk
  std::string relative;  // its name inside the game's folder as found, "/" between parts,
                         // UTF-8 (a Windows-1250 name on disk converted), for the page's
                         // file system
};

// The outcome of finding a medium: the file, or why it is not taken (`refusal`), or neither
// when the player would not find it either.
struct MediumLookup {
  std::optional<FoundMedium> found;
  std::string refusal;
};

// Finds `written` as the player does (its resolver, from `directory`: "" or ending in "/"),
// but only inside the game's folder: a name that is absolute, starts with a drive letter or
// has a ".." part, and a file that is reached through a link leading out of the folder, are
// refused, so that no file from elsewhere on the author's machine is put on the web.
MediumLookup FindMedium(const std::string& directory, const std::string& written);

}  // namespace tw::webexport
