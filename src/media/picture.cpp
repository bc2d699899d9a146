#include "media/picture.h"

#include "formats/error.h"

namespace tw::media {

std::string PictureExtension(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto sep = path.find_last_of("/\\:");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
    return {};
  return path.substr(dot + 1);
}

PictureFormat PictureFormatFor(const std::string& extension) {
  throw Error("Unknown picture file extension (." + extension + ")");
}

QImage DecodePicture(std::span<const std::byte>, PictureFormat) {
  throw Error("Bitmap image is not valid");
}

QImage LoadPicture(const std::string& path) {
  PictureFormatFor(PictureExtension(path));
  return {};
}

}  // namespace tw::media
