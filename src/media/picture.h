#pragma once

#include <QImage>

#include <cstdint>
#include <span>
#include <string>

namespace tw::media {

// The picture format chosen by a file name's extension (letter case ignored).
enum class PictureFormat { Bitmap, Icon, Wmf, Emf, Jpeg, Gif };

// The extension of `path`: the text after the last "." that follows the last "/", "\" or ":";
// empty when there is none.
std::string PictureExtension(const std::string& path);

// The format for an extension without its dot; throws tw::Error "Unknown picture file
// extension (.%s)" for any other.
PictureFormat PictureFormatFor(const std::string& extension);

// Decodes a whole picture file held in memory. Throws tw::Error with the decoder's text.
QImage DecodePicture(std::span<const std::uint8_t> bytes, PictureFormat format);

// Reads the file at `path` and decodes it by its extension. Throws "Unknown picture file
// extension (.%s)", "Cannot open file %s" (the name as given) or the decoder's text.
QImage LoadPicture(const std::string& path);

}  // namespace tw::media
