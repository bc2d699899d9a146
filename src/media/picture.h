#pragma once

#include <QImage>

#include <cstdint>
#include <span>
#include <string>

#include "engine/picture_format.h"

namespace tw::media {

// Which format a file's extension means is a game rule; it lives with the engine's rules.
using engine::PictureExtension;
using engine::PictureFormat;
using engine::PictureFormatFor;

// Decodes a whole picture file held in memory. Throws tw::Error with the decoder's text.
QImage DecodePicture(std::span<const std::uint8_t> bytes, PictureFormat format);

// Reads the file at `path` and decodes it by its extension. Throws "Unknown picture file
// extension (.%s)", "Cannot open file %s" (the name as given) or the decoder's text.
QImage LoadPicture(const std::string& path);

}  // namespace tw::media
