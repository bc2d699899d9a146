#pragma once

#include <optional>
#include <string>

namespace tw::webexport {

// Why a font may be put on the web with a game: the Debian package that installed it, one of
// those whose licence lets anyone pass the fonts on with a work that uses them, and the
// package's copyright file, which goes with the font.
struct FontLicence {
  std::string package;    // "fonts-dejavu-core"
  std::string copyright;  // /usr/share/doc/PACKAGE/copyright
};

// The licence of the font file `path` when it is known to allow shipping the font: dpkg says
// (dpkg-query -S) that a package of the known free font packages installed the file, and that
// package's copyright file is there. Nothing otherwise: a font of another package, of none
// (installed by hand or by a downloader), or on a system without dpkg.
std::optional<FontLicence> ShippableFontLicence(const std::string& path);

}  // namespace tw::webexport
