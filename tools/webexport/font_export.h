#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tw::webexport {

// The family of the desktop window's own font, which its controls keep where no skin gives
// one (and which the page's stylesheet names for them too).
inline constexpr char kWindowFontFamily[] = "Tahoma";

// The fonts the page draws a skin's texts with, as the desktop draws them.
struct ExportedFonts {
  // [{"family":...,"file":...,"licence":...},...]: each family the page is to draw with the
  // font file `file`, whose licence file is `licence`.
  std::string json = "[]";
  std::map<std::string, std::vector<std::uint8_t>> files;  // export names under `folder`
  std::vector<std::string> notes;  // one a font that is not shipped, and why, for the author
};

// For each family of `families` (Latin-1 bytes, as skins give them and the desktop takes
// them), the font file that the desktop draws it with (DesktopFontFile), shipped under
// `folder` with its package's copyright file when its licence is known to allow that
// (ShippableFontLicence); a file that several families fall back to is shipped once. A font
// whose licence is not known, or that cannot be read, is left out and noted: the page then
// draws the family with the browser's own choice of font.
ExportedFonts ExportFonts(const std::vector<std::string>& families, const std::string& folder);

}  // namespace tw::webexport
