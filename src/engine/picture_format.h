#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "base/error.h"

// How a node's picture (`Rys`) is shown, decided by its name's extension: an animation for
// ".gif" as written in lower case, else a still picture of the format the extension names.
// Header-only, so that the media layer decodes by the same rule without linking the engine.
namespace tw::engine {

// The still-picture formats.
enum class PictureFormat { Bitmap, Icon, Wmf, Emf, Jpeg, Gif };

// The extension of `path`: the text after the last "." that follows the last "/", "\" or ":";
// empty when there is none.
inline std::string PictureExtension(std::string_view path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t separator = path.find_last_of("/\\:");
  if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) {
    return {};
  }
  return std::string(path.substr(dot + 1));
}

// Whether the scene engine animates the picture `name`, as the game writes it: its extension
// is "gif" in lower case (".GIF" shows as a still picture).
inline bool IsAnimationName(std::string_view name) {
  return PictureExtension(name) == "gif";
}

// The still-picture format of `extension` (without its dot), letter case ignored. Throws
// tw::Error "Unknown picture file extension (.%s)" for any other.
inline PictureFormat PictureFormatFor(std::string_view extension) {
  static constexpr std::array<std::pair<std::string_view, PictureFormat>, 7> kFormats = {{
      {"bmp", PictureFormat::Bitmap},
      {"ico", PictureFormat::Icon},
      {"wmf", PictureFormat::Wmf},
      {"emf", PictureFormat::Emf},
      {"jpg", PictureFormat::Jpeg},
      {"jpeg", PictureFormat::Jpeg},
      {"gif", PictureFormat::Gif},
  }};
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (const auto& [name, format] : kFormats) {
    if (name.size() == extension.size() &&
        std::equal(name.begin(), name.end(), extension.begin(),
                   [&](char a, char b) { return a == lower(b); })) {
      return format;
    }
  }
  throw Error("Unknown picture file extension (." + std::string(extension) + ")");
}

}  // namespace tw::engine
