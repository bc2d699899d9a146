#include "app/still_image.h"

#include <QPainter>

#include "app/accessible_roles.h"
#include "media/picture.h"

namespace tw::app {

StillImage::StillImage(QWidget* parent) : QWidget(parent) {
  // Our role (a picture) must be known before the first accessibility event makes the
  // interface.
  InstallAccessibleRoles();
  setAccessibleName(PictureName({}));
}

void StillImage::LoadFromFile(const std::string& path) {
  // Decoded whole before anything changes: a failure leaves the old picture in place.
  QImage picture = media::LoadPicture(path);
  m_picture = std::move(picture);
  // Screen readers name the picture by its file.
  setAccessibleName(PictureName(path));
  update();
}

void StillImage::paintEvent(QPaintEvent*) {
  if (m_picture.isNull())
    return;
  QPainter painter(this);
  // Centred at natural size; a larger picture is cut off equally on both sides.
  painter.drawImage((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2,
                    m_picture);
}

}  // namespace tw::app
