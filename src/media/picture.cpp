#include "media/picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "base/error.h"
#include "media/gif_animation.h"
#include "media/jpeg_decoder.h"
#include "media/media_file.h"
#include "media/media_limits.h"
#include "media/metafile_check.h"
#include "media/metafile_sandbox.h"

namespace tw::media {
namespace {

// Bitmaps and icons go through Qt's own readers; the size is checked before any pixel is
// allocated.
QImage DecodeWithQt(std::span<const std::uint8_t> bytes, const char* format,
                    const std::string& kind) {
  const std::string invalid_text = kind + " image is not valid";
  const std::string too_large_text = kind + " image is too large";
  const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<qsizetype>(bytes.size()));
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  const QSize size = reader.size();
  if (size.isValid() && !PictureSizeAllowed(size.width(), size.height())) {
    throw Error(too_large_text);
  }
  QImage image = reader.read();
  if (image.isNull()) {
    throw Error(invalid_text);
  }
  if (!PictureSizeAllowed(image.width(), image.height())) {
    throw Error(too_large_text);
  }
  return image;
}

}  // namespace

QImage DecodePicture(std::span<const std::uint8_t> bytes, PictureFormat format) {
  switch (format) {
    case PictureFormat::Bitmap:
      return DecodeWithQt(bytes, "bmp", "Bitmap");
    case PictureFormat::Icon:
      return DecodeWithQt(bytes, "ico", "Icon");
    case PictureFormat::Wmf:
    case PictureFormat::Emf:
      // Windows' metafile object reads both kinds whatever the file is called, so a game may
      // show an enhanced metafile named ".wmf" or the other way round.
      return DecodeMetafile(StartsAsEmf(bytes) ? MetafileKind::Emf : MetafileKind::Wmf, bytes);
    case PictureFormat::Jpeg:
      return DecodeJpeg(bytes);
    case PictureFormat::Gif:
      // A GIF shown as a still picture is its first frame.
      return GifAnimation::Decode(bytes, 1).Canvas();
  }
  throw Error("Unknown picture file extension");
}

QRect ShownPart(const QSize& whole, const QSize& view) {
  // The picture's top-left corner in the view, as the view centres it.
  const int left = (view.width() - whole.width()) / 2;
  const int top = (view.height() - whole.height()) / 2;
  return QRect(-left, -top, view.width(), view.height()) & QRect(QPoint(0, 0), whole);
}

namespace {

ShownPicture ShowJpeg(std::shared_ptr<const std::vector<std::uint8_t>> bytes, const QSize& view) {
  JpegPart part =
      DecodeJpegPart(*bytes, [&view](const QSize& whole) { return ShownPart(whole, view); });
  ShownPicture shown;
  shown.whole_size = part.whole_size;
  shown.origin = part.origin;
  shown.image = std::move(part.image);
  if (shown.image.size() != shown.whole_size) {
    shown.jpeg = std::move(bytes);
  }
  return shown;
}

}  // namespace

ShownPicture LoadPictureFor(const std::string& path, const QSize& view) {
  const PictureFormat format = PictureFormatFor(PictureExtension(path));
  if (format != PictureFormat::Jpeg || view.isEmpty()) {
    QImage image = LoadPicture(path);
    ShownPicture shown;
    shown.whole_size = image.size();
    shown.image = std::move(image);
    return shown;
  }
  return ShowJpeg(std::make_shared<const std::vector<std::uint8_t>>(ReadMediaFile(path)), view);
}

ShownPicture ReshowPicture(const ShownPicture& shown, const QSize& view) {
  return ShowJpeg(shown.jpeg, view);
}

QImage LoadPicture(const std::string& path) {
  // The extension is judged first, so a missing file of an unknown kind reports the kind.
  const PictureFormat format = PictureFormatFor(PictureExtension(path));
  const std::vector<std::uint8_t> bytes = ReadMediaFile(path);
  return DecodePicture(bytes, format);
}

}  // namespace tw::media
