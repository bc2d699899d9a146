#include "skin/builtin_pictures.h"

#include <QPainter>

namespace tw::skin {
namespace {

// The plain raised face: white outer top and left, light grey inner top and left, dark grey
// inner bottom and right, black outer bottom and right (the right column includes the
// top-right corner), the face silver. Later edges win at the corners.
QImage ButtonFace() {
  QImage image(kButtonFaceWidth, kButtonFaceHeight, QImage::Format_RGB888);
  const int right = kButtonFaceWidth - 1;
  const int bottom = kButtonFaceHeight - 1;
  for (int y = 0; y <= bottom; ++y) {
    for (int x = 0; x <= right; ++x) {
      QRgb colour = qRgb(192, 192, 192);
      if (x == right || y == bottom) {
        colour = qRgb(0, 0, 0);
      } else if (x == 0 || y == 0) {
        colour = qRgb(255, 255, 255);
      } else if (x == right - 1 || y == bottom - 1) {
        colour = qRgb(128, 128, 128);
      } else if (x == 1 || y == 1) {
        colour = qRgb(223, 223, 223);
      }
      image.setPixel(x, y, colour);
    }
  }
  return image;
}

// A yellow warning triangle with a black outline and a black exclamation mark on pure red.
QImage WarningIcon() {
  QImage image(kWarningSize, kWarningSize, QImage::Format_RGB888);
  image.fill(qRgb(255, 0, 0));
  constexpr int kCentre = kWarningSize / 2;  // 8
  constexpr int kApex = 1;
  constexpr int kBase = kWarningSize - 2;  // 15
  for (int y = kApex; y <= kBase; ++y) {
    const int half = ((y - kApex) * kCentre * 2 + (kBase - kApex)) / (2 * (kBase - kApex));
    for (int x = kCentre - half; x <= kCentre + half; ++x) {
      const bool edge = x == kCentre - half || x == kCentre + half || y == kBase;
      image.setPixel(x, y, edge ? qRgb(0, 0, 0) : qRgb(255, 230, 0));
    }
  }
  for (int y = 5; y <= 10; ++y) {
    image.setPixel(kCentre, y, qRgb(0, 0, 0));
  }
  for (int y = 5; y <= 7; ++y) {
    image.setPixel(kCentre - 1, y, qRgb(0, 0, 0));
    image.setPixel(kCentre + 1, y, qRgb(0, 0, 0));
  }
  for (int y = 12; y <= 13; ++y) {
    image.setPixel(kCentre, y, qRgb(0, 0, 0));
    image.setPixel(kCentre + 1, y, qRgb(0, 0, 0));
  }
  return image;
}

// A small closed chest on white: wooden body and lid, brass bands and lock. Drawn without
// anti-aliasing so that no edge pixel is a blend with the white that turns transparent.
QImage ItemPicture() {
  QImage image(kItemSize, kItemSize, QImage::Format_RGB888);
  image.fill(qRgb(255, 255, 255));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor outline(74, 44, 20);
  const QColor wood(156, 96, 46);
  const QColor wood_light(188, 124, 66);
  const QColor wood_dark(120, 70, 32);
  const QColor brass(222, 182, 64);
  const QColor brass_dark(160, 120, 30);
  const QColor shadow(200, 200, 204);

  p.fillRect(6, 28, 23, 2, shadow);     // shadow on the floor
  p.fillRect(3, 14, 26, 14, outline);   // body outline
  p.fillRect(4, 15, 24, 12, wood);      // body
  p.fillRect(4, 15, 24, 2, wood_dark);  // shade under the lid
  p.fillRect(4, 20, 24, 1, wood_dark);  // plank seam
  p.fillRect(3, 6, 26, 9, outline);     // lid outline, rounded by the corners cleared below
  p.fillRect(4, 7, 24, 7, wood_light);  // lid
  p.fillRect(4, 10, 24, 1, wood);       // lid seam
  for (QPoint corner : {QPoint(3, 6), QPoint(28, 6)}) {
    p.fillRect(QRect(corner, QSize(1, 1)), QColor(255, 255, 255));
  }
  p.fillRect(8, 6, 3, 22, brass_dark);  // left band
  p.fillRect(9, 7, 1, 20, brass);
  p.fillRect(21, 6, 3, 22, brass_dark);  // right band
  p.fillRect(22, 7, 1, 20, brass);
  p.fillRect(14, 12, 4, 6, brass_dark);  // lock plate
  p.fillRect(15, 13, 2, 4, brass);
  p.fillRect(15, 15, 2, 1, outline);  // keyhole
  p.end();
  return image;
}

}  // namespace

QImage BuiltinPicture(std::string_view name) {
  const std::optional<BuiltinPictureInfo> info = FindBuiltinPicture(name);
  if (!info) {
    return QImage();
  }
  // Drawn once: an empty skin asks for a face for each of its 26 buttons.
  static const QImage kFace = ButtonFace();
  static const QImage kItem = ItemPicture();
  static const QImage kWarning = WarningIcon();
  if (info->name == "ITEM") {
    return kItem;
  }
  return info->name == "BUTUWAGA" ? kWarning : kFace;
}

QImage WithTransparentColour(const QImage& picture, QRgb key) {
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  const QRgb wanted = key & 0x00FFFFFFu;
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      if ((line[x] & 0x00FFFFFFu) == wanted) {
        line[x] = 0;
      }
    }
  }
  return out;
}

QImage TransparentWarning(const QImage& picture) {
  if (picture.isNull()) {
    return picture;
  }
  return WithTransparentColour(picture, picture.pixel(0, picture.height() - 1));
}

QImage ItemPlaceholderIcon() {
  return WithTransparentColour(BuiltinPicture("ITEM"), qRgb(255, 255, 255));
}

}  // namespace tw::skin
