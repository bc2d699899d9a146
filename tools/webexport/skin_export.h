#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace tw::webexport {

// The main window as the page draws it: the layout of every control in JSON, and the skin's
// pictures as files.
struct ExportedSkin {
  std::string layout_json;
  std::map<std::string, std::vector<std::uint8_t>> files;  // export names under `folder`
  std::string note;  // why the skin archive could not be read, for the author; else ""
  std::vector<std::string> font_families;  // the families the controls' texts are drawn in,
                                           // Latin-1 as the skin gives them, each once
};

// The layout that the player gives its window when it opens the game in a fresh window: the
// design layout, the empty skin model applied (the earlier game's skin, which is none), then
// the skin that the archive `archive` holds, as the player reads it (a missing skin member
// reads as an empty skin). An archive that cannot be opened stops the player's open; its
// layout is then the one before it and `note` says why. The pictures are written as
// `folder` + a name of ours; the mask as an alpha PNG.
ExportedSkin ExportSkin(std::span<const std::uint8_t> archive, const std::string& folder);

}  // namespace tw::webexport
