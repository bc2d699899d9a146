#include "webexport/font_export.h"

#include <algorithm>
#include <cctype>

#include "base/error.h"
#include "platform/files.h"
#include "webexport/font_licence.h"
#include "webexport/font_match.h"
#include "webexport/json_text.h"

namespace tw::webexport {
namespace {

// A font file is read whole into the export; none that the desktop uses comes near this.
constexpr std::size_t kMaxFontBytes = std::size_t{32} << 20;

std::string Latin1ToUtf8(const std::string& latin1) {
  std::string utf8;
  for (char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

// The last part of a path, lower-cased, with only letters, digits, ".", "-" and "_": the name
// of a font file in the export.
std::string ExportName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  std::string name;
  for (char c : path.substr(slash == std::string::npos ? 0 : slash + 1)) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '.' || c == '-' || c == '_')
      name += static_cast<char>(std::tolower(byte));
  }
  return name;
}

// Browsers take TrueType and OpenType files and their web forms, not collections.
bool BrowserFont(const std::string& name) {
  for (const char* extension : {".ttf", ".otf", ".woff", ".woff2"}) {
    const std::string_view end(extension);
    if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
      return true;
  }
  return false;
}

struct ShippedFont {
  std::string file;     // its name in the export, or empty when it is not shipped
  std::string licence;  // the name of its licence file in the export
};

// Puts the font file `path` and its licence file into `out` under `folder`, the font as the
// `number`th, or notes why not (`named`: the font, for the author).
ShippedFont Ship(const std::string& path, const std::string& named, const std::string& folder,
                 int number, ExportedFonts& out) {
  const std::optional<FontLicence> licence = ShippableFontLicence(path);
  if (!licence) {
    out.notes.push_back(named +
                        ": not exported: its licence is not known to allow passing it "
                        "on; the page draws it with the browser's own font");
    return {};
  }
  const std::string name = folder + std::to_string(number) + "-" + ExportName(path);
  if (!BrowserFont(name)) {
    out.notes.push_back(named + ": not exported: browsers take no font of this kind");
    return {};
  }
  const std::string licence_name = folder + licence->package + "-copyright.txt";
  try {
    std::vector<std::uint8_t> font = platform::ReadWholeFile(path, kMaxFontBytes);
    std::vector<std::uint8_t> copyright =
        platform::ReadWholeFile(licence->copyright, kMaxFontBytes);
    out.files.emplace(name, std::move(font));
    out.files.emplace(licence_name, std::move(copyright));
  } catch (const Error& e) {
    out.notes.push_back(named + ": not exported: " + e.what());
    return {};
  }
  return {name, licence_name};
}

}  // namespace

ExportedFonts ExportFonts(const std::vector<std::string>& families, const std::string& folder) {
  ExportedFonts out;
  std::map<std::string, ShippedFont> fonts;  // by the font file's path
  std::vector<std::string> seen;
  std::string entries;
  for (const std::string& family : families) {
    const std::string utf8 = Latin1ToUtf8(family);
    if (utf8.empty() || std::find(seen.begin(), seen.end(), utf8) != seen.end())
      continue;
    seen.push_back(utf8);
    const std::optional<std::string> path = DesktopFontFile(utf8);
    if (!path)
      continue;
    auto [at, first] = fonts.try_emplace(*path);
    if (first)
      at->second = Ship(*path, "font \"" + utf8 + "\" (" + *path + ")", folder,
                        static_cast<int>(fonts.size()), out);
    if (at->second.file.empty())
      continue;
    entries += std::string(entries.empty() ? "" : ",") + "{\"family\":" + JsonString(utf8) +
               ",\"file\":" + JsonString(at->second.file) +
               ",\"licence\":" + JsonString(at->second.licence) + "}";
  }
  out.json = "[" + entries + "]";
  return out;
}

}  // namespace tw::webexport
