#include "app/widgets/still_image.h"

#include <QPainter>
#include <cmath>

#include "app/widgets/accessible_roles.h"
#include "app/widgets/zoom_steps.h"
#include "base/error.h"

namespace tw::app {

StillImage::StillImage(QWidget* parent) : QWidget(parent) {
  // Our role (a picture) must be known before the first accessibility event makes the
  // interface.
  InstallAccessibleRoles();
  setAccessibleName(PictureName({}));
}

void StillImage::LoadFromFile(const std::string& path) {
  // Decoded before anything changes: a failure leaves the old picture in place.
  ShowPicture(media::LoadPictureFor(path, ShownArea()), path);
}

void StillImage::ShowPicture(media::ShownPicture shown, const std::string& path) {
  m_shown = std::move(shown);
  m_shown_path = path;
  m_awaiting = false;
  // Screen readers name the picture by its file.
  setAccessibleName(PictureName(path));
  update();
}

void StillImage::AwaitPicture(const std::string& path) {
  m_awaiting = true;
  // Named at once, as the node that shows it is.
  setAccessibleName(PictureName(path));
  update();
}

void StillImage::KeepPicture() {
  m_awaiting = false;
  setAccessibleName(PictureName(m_shown_path));
  update();
}

void StillImage::HoldShownPart() {
  if (m_shown.jpeg == nullptr) {
    return;  // the whole picture is here
  }
  const QRect held(m_shown.origin, m_shown.image.size());
  if (held.contains(media::ShownPart(m_shown.whole_size, ShownArea()))) {
    return;
  }
  try {
    // The same bytes decoded once already; this cannot fail, but a picture is never worth a
    // failure here.
    m_shown = media::ReshowPicture(m_shown, ShownArea());
  } catch (const Error&) {
  }
}

void StillImage::SetZoom(int percent) {
  m_zoom = percent;
  update();
}

QSize StillImage::ShownArea() const {
  if (m_zoom == kNoZoom) {
    return size();
  }
  const auto unzoomed = [this](int length) {
    return static_cast<int>(std::ceil(length * 100.0 / m_zoom)) + 2;
  };
  return {unzoomed(width()), unzoomed(height())};
}

void StillImage::paintEvent(QPaintEvent*) {
  // Grown since the load (resizes of hidden widgets arrive only now): the part that shows now.
  HoldShownPart();
  if (m_shown.image.isNull() || m_awaiting)
    return;
  QPainter painter(this);
  if (m_zoom != kNoZoom) {
    const QSize whole = Zoomed(m_shown.whole_size, m_zoom);
    const QPoint corner((width() - whole.width()) / 2, (height() - whole.height()) / 2);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        Zoomed(QRect(m_shown.origin, m_shown.image.size()), m_zoom).translated(corner),
        m_shown.image);
    return;
  }
  // Centred at natural size; a larger picture is cut off equally on both sides.
  const QSize whole = m_shown.whole_size;
  painter.drawImage((width() - whole.width()) / 2 + m_shown.origin.x(),
                    (height() - whole.height()) / 2 + m_shown.origin.y(), m_shown.image);
}

}  // namespace tw::app
