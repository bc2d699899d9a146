#include "webexport/font_licence.h"

#include <string_view>
#include <vector>

#include "base/error.h"
#include "platform/files.h"
#include "webexport/child_program.h"

namespace tw::webexport {
namespace {

// Debian's font packages whose licences allow passing the fonts on, also embedded in a web
// page: the families that fontconfig gives the skins' Windows font names on a Debian system,
// and other common free families.
constexpr std::string_view kFreeFontPackages[] = {
    "fonts-dejavu-core",        // Bitstream Vera, DejaVu's changes in the public domain
    "fonts-dejavu-extra",       // the same
    "fonts-dejavu-mono",        // the same
    "fonts-liberation",         // GPL 2 with the font exception
    "fonts-liberation2",        // SIL Open Font License 1.1
    "fonts-urw-base35",         // AGPL 3 with the font exception
    "fonts-croscore",           // Apache 2.0
    "fonts-crosextra-carlito",  // SIL Open Font License 1.1
    "fonts-crosextra-caladea",  // Apache 2.0
    "fonts-noto-core",          // SIL Open Font License 1.1
    "fonts-noto-mono",          // SIL Open Font License 1.1
    "fonts-freefont-ttf",       // GPL 3 with the font exception
    "fonts-freefont-otf",       // the same
};

// The packages that dpkg says installed the file `path` (none when it knows of none, or
// cannot be asked).
std::vector<std::string> OwningPackages(const std::string& path) {
  std::string said;
  try {
    said = RunProgram({"dpkg-query", "-S", path}, ProgramLimits{std::chrono::seconds(30), 1 << 20});
  } catch (const Error&) {
    return {};
  }
  // One line a match, "package[, package...]: path"; the name is a pattern to dpkg, so only
  // the lines of exactly this path count.
  std::vector<std::string> packages;
  std::size_t at = 0;
  while (at < said.size()) {
    std::size_t end = said.find('\n', at);
    if (end == std::string::npos)
      end = said.size();
    const std::string line = said.substr(at, end - at);
    at = end + 1;
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos || line.substr(colon + 2) != path)
      continue;
    std::size_t from = 0;
    const std::string names = line.substr(0, colon);
    while (from <= names.size()) {
      std::size_t comma = names.find(", ", from);
      if (comma == std::string::npos)
        comma = names.size();
      std::string name = names.substr(from, comma - from);
      // Architecture-qualified names ("fonts-x:all") name the same package.
      name = name.substr(0, name.find(':'));
      if (!name.empty())
        packages.push_back(name);
      from = comma + 2;
    }
  }
  return packages;
}

}  // namespace

std::optional<FontLicence> ShippableFontLicence(const std::string& path) {
  // dpkg names the path it installed; fontconfig may name the file through a link to it.
  std::vector<std::string> owners = OwningPackages(path);
  const std::string real = platform::CanonicalPath(path);
  if (owners.empty() && real != path)
    owners = OwningPackages(real);
  for (const std::string& owner : owners) {
    for (std::string_view known : kFreeFontPackages) {
      if (owner != known)
        continue;
      const std::string copyright = "/usr/share/doc/" + owner + "/copyright";
      if (!platform::FileExists(copyright))
        return std::nullopt;
      return FontLicence{owner, copyright};
    }
  }
  return std::nullopt;
}

}  // namespace tw::webexport
