/*
 * Turns a skin outline into a window mask and keeps a top-level window's frame, size and mask in
 * step with it. SetShape keeps the outline and a black-and-white picture of it. SetActive, SetZoom
 * and SetSuspended each record their state and then call Apply again. Apply builds the region,
 * scaling through the picture when zoomed, and sizes and masks the window unless it is suspended.
 * SetTitleBar toggles the frameless flag only when it differs.
 */
#include "app/main_window/window_mask.h"

#include <QWidget>
#include <utility>

#include "app/widgets/zoom_steps.h"

namespace tw::app {
namespace {

// Only two opaque colours are ever written, and FastTransformation scaling makes no new ones. So
// ShapeOf can test a scaled pixel for exact equality with kInside.
constexpr QRgb kInside = 0xFF000000u;
constexpr QRgb kOutside = 0xFFFFFFFFu;

QImage PictureOf(const skin::WindowShape& shape) {
  QImage picture(shape.width, shape.height, QImage::Format_ARGB32);
  for (int y = 0; y < shape.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < shape.width; ++x) {
      row[x] = shape.Inside(x, y) ? kInside : kOutside;
    }
  }
  return picture;
}

// The outline of a picture made by PictureOf, once scaled.
skin::WindowShape ShapeOf(const QImage& picture) {
  // Starts with every pixel outside and marks only the exact kInside pixels. A picture from
  // PictureOf, scaled without smoothing, therefore gives back a blocky outline.
  skin::WindowShape shape = skin::WindowShape::Empty(picture.width(), picture.height());
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      if (row[x] == kInside) {
        shape.SetInside(x, y);
      }
    }
  }
  return shape;
}

}  // namespace

QRegion RegionOf(const skin::WindowShape& shape) {
  QRegion region;
  // Rows come top to bottom, runs left to right: QRegion appends these cheaply.
  skin::ForEachRun(
      shape, [&region](int left, int top, int width) { region += QRect(left, top, width, 1); });
  return region;
}

WindowMask::WindowMask(QWidget* window) : m_window(window) {}

void WindowMask::SetShape(skin::WindowShape shape) {
  m_shape = std::move(shape);
  m_picture = PictureOf(m_shape);
  if (m_active) {
    Apply();
  }
}

// Switching off while suspended only forgets the region. The frame and mask are left to the
// full-screen state, and resuming calls this again.
void WindowMask::SetActive(bool active) {
  m_active = active;
  if (m_active) {
    Apply();
  } else {
    m_region = QRegion();
    if (m_suspended) {
      return;
    }
    SetTitleBar(true);
    m_window->clearMask();
  }
}

void WindowMask::SetZoom(int percent) {
  m_zoom = percent;
  if (m_active) {
    Apply();
  }
}

void WindowMask::SetSuspended(bool suspended) {
  m_suspended = suspended;
  if (m_suspended) {
    m_window->clearMask();
  } else {
    SetActive(m_active);
  }
}

void WindowMask::Apply() {
  QSize size(m_shape.width, m_shape.height);
  // At the design zoom the region comes straight from the outline; the picture is scaled only for
  // other zooms.
  if (m_zoom == kNoZoom || m_picture.isNull()) {
    m_region = RegionOf(m_shape);
  } else {
    const QImage zoomed = m_picture.scaled(Zoomed(m_picture.size(), m_zoom), Qt::IgnoreAspectRatio,
                                           Qt::FastTransformation);
    size = zoomed.size();
    m_region = RegionOf(ShapeOf(zoomed));
  }
  if (m_suspended) {
    return;
  }
  SetTitleBar(false);
  // An outline of zero size leaves the window's size as it is.
  if (!size.isEmpty()) {
    m_window->resize(size);
  }
  // An empty region means no clipping, so the mask is cleared rather than set to nothing.
  if (m_region.isEmpty()) {
    m_window->clearMask();
  } else {
    m_window->setMask(m_region);
  }
  m_window->update();
}

void WindowMask::SetTitleBar(bool title_bar) {
  const bool frameless = m_window->windowFlags().testFlag(Qt::FramelessWindowHint);
  // The flag already matches, so nothing is recreated or moved.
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
