#pragma once

#include <string>
#include <string_view>

// How a node's picture (`Rys`) is shown, decided by its name's extension: an animation for
// ".gif" as written in lower case, else a still picture of the format the extension names.
namespace tw::engine {

// The still-picture formats.
enum class PictureFormat { Bitmap, Icon, Wmf, Emf, Jpeg, Gif };

// The extension of `path`: the text after the last "." that follows the last "/", "\" or ":";
// empty when there is none.
std::string PictureExtension(std::string_view path);

// Whether the scene engine animates the picture `name`, as the game writes it: its extension
// is "gif" in lower case (".GIF" shows as a still picture).
bool IsAnimationName(std::string_view name);

// The still-picture format of `extension` (without its dot), letter case ignored. Throws
// tw::Error "Unknown picture file extension (.%s)" for any other.
PictureFormat PictureFormatFor(std::string_view extension);

}  // namespace tw::engine
