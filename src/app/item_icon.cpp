/*
 * Makes inventory icons from Windows icon files, sized to a square, or from the built-in
 * placeholder with its white made transparent.
 */
#include "app/item_icon.h"

#include <QFile>
#include <QImageReader>

#include "app/tfgra.h"
#include "skin/builtin_pictures.h"

namespace tw::app {

QImage ItemPlaceholderBitmap() {
  return skin::BuiltinPicture("ITEM");
}

QImage PlaceholderIcon(const QImage& bitmap) {
  // Only exact white turns transparent; near-white pixels stay opaque.
  return skin::WithTransparentColour(bitmap, qRgb(255, 255, 255));
}

QImage LoadItemIcon(const std::string& path, const QImage& placeholder) {
  if (!path.empty()) {
    // Only Windows icon files count, whatever the file's name says.
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(path)), "ico");
    // Without this the reader would sniff the content and accept other image formats.
    reader.setDecideFormatFromContent(false);
    QImage icon = reader.read();
    if (!icon.isNull()) {
      icon = icon.convertToFormat(QImage::Format_ARGB32);
      if (icon.size() != QSize(kItemIconSize, kItemIconSize)) {
        icon = icon.scaled(kItemIconSize, kItemIconSize, Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation);
      }
      return icon;
    }
  }
  // An empty path, or an unreadable or non-icon file, falls back to a fresh transparent
  // placeholder.
  return PlaceholderIcon(placeholder);
}

}  // namespace tw::app
