#include "app/window_mask.h"

#include <QWidget>

namespace tw::app {

QRegion RegionFromBitmap(const QImage& bitmap) {
  QRegion region;
  if (bitmap.isNull() || bitmap.width() == 0 || bitmap.height() == 0) {
    return region;
  }
  // One 32-bit format so that colours compare exactly, whatever the file's depth.
  const QImage pixels = bitmap.convertToFormat(QImage::Format_ARGB32);
  const int width = pixels.width();
  const QRgb transparent = pixels.pixel(0, 0);
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    int x = 0;
    while (x < width) {
      while (x < width && row[x] == transparent) {
        ++x;
      }
      if (x == width) {
        break;
      }
      const int start = x;
      while (x < width && row[x] != transparent) {
        ++x;
      }
      // Rows are added top to bottom, runs left to right: QRegion appends these cheaply.
      region += QRect(start, y, x - start, 1);
    }
  }
  return region;
}

WindowMask::WindowMask(QWidget* window) : m_window(window) {}

void WindowMask::SetMask(const QImage& bitmap) {
  m_bitmap = bitmap;
  if (m_active) {
    Apply();
  }
}

void WindowMask::SetActive(bool active) {
  m_active = active;
  if (m_active) {
    Apply();
  } else {
    SetTitleBar(true);
    m_region = QRegion();
    m_window->clearMask();
  }
}

void WindowMask::Apply() {
  SetTitleBar(false);
  m_region = RegionFromBitmap(m_bitmap);
  if (!m_bitmap.isNull()) {
    m_window->resize(m_bitmap.size());
  }
  if (m_region.isEmpty()) {
    m_window->clearMask();
  } else {
    m_window->setMask(m_region);
  }
  m_window->update();
}

void WindowMask::SetTitleBar(bool title_bar) {
  const bool frameless = m_window->windowFlags().testFlag(Qt::FramelessWindowHint);
  if (frameless == !title_bar) {
    return;
  }
  // Changing the flags recreates the native window and hides it; the position and the
  // visibility are restored so that switching looks like a change of frame only.
  const bool visible = m_window->isVisible();
  const QPoint position = m_window->pos();
  m_window->setWindowFlag(Qt::FramelessWindowHint, !title_bar);
  m_window->move(position);
  if (visible) {
    m_window->show();
  }
}

}  // namespace tw::app
