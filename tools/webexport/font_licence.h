#pragma once

#include <optional>
#include <string>

namespace tw::webexport {

// Why a font may be put on the web with a game: the Debian package that installed it, one of
// those whose licence lets anyone pass the fonts on with a work that uses them, and the
// package's copyright file, which goes with the font.
struct FontLicence {
  std::string package;    // "fonts-dejavu-core"
  std::string licence;    // the licence's name, for the author: "Bitstream Vera"
  std::string copyright;  // /usr/share/doc/PACKAGE/copyright
};

// The licence of the font file `path` when it is known to allow shipping the font: the file
// belongs (by dpkg's list of the package's files, under `dpkg_info`) to a package of the known
// free font packages, and that package's copyright file is there. Nothing otherwise: a font of
// another package, of none (installed by hand or by a downloader), or on a system without dpkg.
std::optional<FontLicence> ShippableFontLicence(const std::string& path,
                                                const std::string& dpkg_info = "/var/lib/dpkg/info",
                                                const std::string& documents = "/usr/share/doc");

}  // namespace tw::webexport
