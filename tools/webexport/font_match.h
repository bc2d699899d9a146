#pragma once

#include <optional>
#include <string>

namespace tw::webexport {

// The font file that the desktop draws the family `family` with (UTF-8): fontconfig's best
// match for it at the regular weight and upright, as the desktop's toolkit asks fontconfig
// for a family that skins name (they give no weight or slant). Nothing when fontconfig finds
// no font at all.
std::optional<std::string> DesktopFontFile(const std::string& family);

}  // namespace tw::webexport
