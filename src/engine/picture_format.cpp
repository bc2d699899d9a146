/*
 * Takes the extension from a path, tests it for the animation extension, and maps an extension to
 * a still-picture format by table lookup, throwing tw Error for any other.
 */
#include "engine/picture_format.h"

#include <array>
#include <utility>

#include "base/error.h"
#include "formats/win1250.h"

namespace tw::engine {
namespace {

constexpr std::string_view kAnimationExtension = "gif";

// Extensions in upper case, as Win1250UpperCase gives them.
constexpr std::array<std::pair<std::string_view, PictureFormat>, 7> kStillFormats = {{
    {"BMP", PictureFormat::Bitmap},
    {"ICO", PictureFormat::Icon},
    {"WMF", PictureFormat::Wmf},
    {"EMF", PictureFormat::Emf},
    {"JPG", PictureFormat::Jpeg},
    {"JPEG", PictureFormat::Jpeg},
    {"GIF", PictureFormat::Gif},
}};

}  // namespace

std::string PictureExtension(std::string_view path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t separator = path.find_last_of("/\\:");
  // A dot before the last "/", "\\" or ":" belongs to a folder's name, so "a.b/c" has no
  // extension; "c." gives an empty one.
  if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) {
    return {};
  }
  return std::string(path.substr(dot + 1));
}

bool IsAnimationName(std::string_view name) {
  // Compared byte for byte, so only lower-case "gif" names an animation; "x.GIF" stays a still
  // picture, which PictureFormatFor maps to Gif.
  return PictureExtension(name) == kAnimationExtension;
}

PictureFormat PictureFormatFor(std::string_view extension) {
  const std::string upper = formats::Win1250UpperCase(extension);
  for (const auto& [name, format] : kStillFormats) {
    if (upper == name) {
      return format;
    }
  }
  throw Error("Unknown picture file extension (." + std::string(extension) + ")");
}

}  // namespace tw::engine
