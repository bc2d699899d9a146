#include "webexport/font_licence.h"

#include <fstream>
#include <string_view>

#include "platform/files.h"

namespace tw::webexport {
namespace {

// Debian's font packages whose licences allow passing the fonts on, also embedded in a web
// page: the families that fontconfig gives the skins' Windows font names on a Debian system,
// and other common free families.
struct FreeFontPackage {
  std::string_view package;
  std::string_view licence;
};
constexpr FreeFontPackage kFreeFontPackages[] = {
    {"fonts-dejavu-core", "Bitstream Vera (DejaVu changes in the public domain)"},
    {"fonts-dejavu-extra", "Bitstream Vera (DejaVu changes in the public domain)"},
    {"fonts-dejavu-mono", "Bitstream Vera (DejaVu changes in the public domain)"},
    {"fonts-liberation", "GPL 2 with the font exception"},
    {"fonts-liberation2", "SIL Open Font License 1.1"},
    {"fonts-urw-base35", "AGPL 3 with the font exception"},
    {"fonts-croscore", "Apache 2.0"},
    {"fonts-crosextra-carlito", "SIL Open Font License 1.1"},
    {"fonts-crosextra-caladea", "Apache 2.0"},
    {"fonts-noto-core", "SIL Open Font License 1.1"},
    {"fonts-noto-mono", "SIL Open Font License 1.1"},
    {"fonts-freefont-ttf", "GPL 3 with the font exception"},
    {"fonts-freefont-otf", "GPL 3 with the font exception"},
};

// Whether dpkg's list of the files of `package` names `path`. Font packages are
// architecture-independent, so their list has the package's plain name.
bool PackageHolds(const std::string& dpkg_info, std::string_view package, const std::string& path) {
  std::ifstream list(dpkg_info + "/" + std::string(package) + ".list");
  std::string line;
  while (std::getline(list, line)) {
    if (line == path)
      return true;
  }
  return false;
}

}  // namespace

std::optional<FontLicence> ShippableFontLicence(const std::string& path,
                                                const std::string& dpkg_info,
                                                const std::string& documents) {
  // dpkg lists the path it installed; fontconfig may name the file through a link to it.
  const std::string real = platform::CanonicalPath(path);
  for (const FreeFontPackage& known : kFreeFontPackages) {
    if (!PackageHolds(dpkg_info, known.package, path) &&
        !PackageHolds(dpkg_info, known.package, real)) {
      continue;
    }
    const std::string copyright = documents + "/" + std::string(known.package) + "/copyright";
    if (!platform::FileExists(copyright))
      return std::nullopt;
    return FontLicence{std::string(known.package), std::string(known.licence), copyright};
  }
  return std::nullopt;
}

}  // namespace tw::webexport
