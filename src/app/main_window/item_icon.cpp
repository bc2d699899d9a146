#include "app/main_window/item_icon.h"

#include <QBuffer>
#include <QImageReader>

#include "media/media_limits.h"
#include "platform/files.h"
#include "skin/builtin_pictures.h"

namespace tw::app {

QImage ItemPlaceholderBitmap() {
  return skin::BuiltinPicture("ITEM");
}

QImage PlaceholderIcon(const QImage& bitmap) {
  return skin::WithTransparentColour(bitmap, qRgb(255, 255, 255));
}

QImage LoadItemIcon(const std::string& path, const QImage& placeholder_icon) {
  if (path.empty()) {
    return placeholder_icon;
  }
  // Read as every media file is (never blocking, within its size limit), then decoded from
  // memory.
  const platform::RegularFileRead read =
      platform::TryReadRegularFile(path, media::kMaxMediaFileBytes);
  if (read.problem != platform::ReadProblem::None) {
    return placeholder_icon;
  }
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(read.bytes.data()),
                                             static_cast<qsizetype>(read.bytes.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  // Only Windows icon files count, whatever the file's name says.
  QImageReader reader(&buffer, "ico");
  reader.setDecideFormatFromContent(false);
  QImage icon = reader.read();
  if (icon.isNull()) {
    return placeholder_icon;
  }
  icon = icon.convertToFormat(QImage::Format_ARGB32);
  if (icon.size() != QSize(kItemIconSize, kItemIconSize)) {
    icon =
        icon.scaled(kItemIconSize, kItemIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return icon;
}

}  // namespace tw::app
