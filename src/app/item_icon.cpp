#include "app/item_icon.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include "app/tfgra.h"

namespace tw::app {

QImage ItemPlaceholderBitmap() {
  // Our own plain drawing of a small parcel on white; a skin picture may replace it later.
  QImage bitmap(kItemIconSize, kItemIconSize, QImage::Format_RGB888);
  bitmap.fill(Qt::white);
  QPainter painter(&bitmap);
  painter.setPen(QColor(64, 64, 64));
  painter.setBrush(QColor(176, 136, 80));
  painter.drawRect(6, 10, 20, 16);
  painter.setBrush(QColor(200, 160, 100));
  painter.drawPolygon(QPolygon({QPoint(6, 10), QPoint(11, 5), QPoint(31 - 5, 5), QPoint(26, 10)}));
  painter.setPen(QColor(120, 40, 40));
  painter.drawLine(16, 10, 16, 26);
  painter.drawLine(6, 18, 26, 18);
  return bitmap;
}

QImage PlaceholderIcon(const QImage& bitmap) {
  QImage icon = bitmap.convertToFormat(QImage::Format_ARGB32);
  const QRgb white = qRgb(255, 255, 255);
  for (int y = 0; y < icon.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(icon.scanLine(y));
    for (int x = 0; x < icon.width(); ++x) {
      if ((row[x] | 0xFF000000u) == white && qAlpha(row[x]) == 255) {
        row[x] = qRgba(0, 0, 0, 0);
      }
    }
  }
  return icon;
}

QImage LoadItemIcon(const std::string& path, const QImage& placeholder) {
  if (!path.empty()) {
    // Only Windows icon files count, whatever the file's name says.
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(path)), "ico");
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
  return PlaceholderIcon(placeholder);
}

}  // namespace tw::app
