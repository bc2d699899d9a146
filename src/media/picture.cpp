#include "media/picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cctype>

#include "formats/error.h"
#include "media/gif_animation.h"
#include "media/jpeg_decoder.h"
#include "media/media_file.h"
#include "media/media_limits.h"
#include "media/metafile_sandbox.h"

namespace tw::media {
namespace {

// Bitmaps and icons go through Qt's own readers; the size is checked before any pixel is
// allocated.
QImage DecodeWithQt(std::span<const std::uint8_t> bytes, const char* format,
                    const char* invalid_text) {
  const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<qsizetype>(bytes.size()));
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  const QSize size = reader.size();
  if (size.isValid() && !PictureSizeAllowed(size.width(), size.height())) {
    throw Error(invalid_text);
  }
  QImage image = reader.read();
  if (image.isNull() || !PictureSizeAllowed(image.width(), image.height())) {
    throw Error(invalid_text);
  }
  return image;
}

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string PictureExtension(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto separator = path.find_last_of("/\\:");
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
    return {};
  return path.substr(dot + 1);
}

PictureFormat PictureFormatFor(const std::string& extension) {
  const std::string lower = Lower(extension);
  if (lower == "bmp")
    return PictureFormat::Bitmap;
  if (lower == "ico")
    return PictureFormat::Icon;
  if (lower == "wmf")
    return PictureFormat::Wmf;
  if (lower == "emf")
    return PictureFormat::Emf;
  if (lower == "jpg" || lower == "jpeg")
    return PictureFormat::Jpeg;
  if (lower == "gif")
    return PictureFormat::Gif;
  throw Error("Unknown picture file extension (." + extension + ")");
}

QImage DecodePicture(std::span<const std::uint8_t> bytes, PictureFormat format) {
  switch (format) {
    case PictureFormat::Bitmap:
      return DecodeWithQt(bytes, "bmp", "Bitmap image is not valid");
    case PictureFormat::Icon:
      return DecodeWithQt(bytes, "ico", "Icon image is not valid");
    case PictureFormat::Wmf:
      return DecodeMetafile(MetafileKind::Wmf, bytes);
    case PictureFormat::Emf:
      return DecodeMetafile(MetafileKind::Emf, bytes);
    case PictureFormat::Jpeg:
      return DecodeJpeg(bytes);
    case PictureFormat::Gif:
      // A GIF shown as a still picture is its first frame.
      return GifAnimation::Decode(bytes, 1).Canvas();
  }
  throw Error("Unknown picture file extension");
}

QImage LoadPicture(const std::string& path) {
  // The extension is judged first, so a missing file of an unknown kind reports the kind.
  const PictureFormat format = PictureFormatFor(PictureExtension(path));
  const std::vector<std::uint8_t> bytes = ReadMediaFile(path);
  return DecodePicture(bytes, format);
}

}  // namespace tw::media
