#include "app/widgets/image_button.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "app/widgets/focus_visibility.h"
#include "app/widgets/zoom_steps.h"

namespace tw::app {

ImageButton::ImageButton(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover, false);
  resize(0, 0);
}

void ImageButton::SetPictures(const QImage& bitmap, const QImage& bitmap_over,
                              const QImage& bitmap_up) {
  m_bitmap_over = bitmap_over;
  m_bitmap_up = bitmap_up;
  SetBitmap(bitmap);
}

void ImageButton::SetBitmap(const QImage& bitmap) {
  m_bitmap = bitmap;
  ShowPicture(m_bitmap);
}

void ImageButton::SetBitmapOver(const QImage& bitmap_over) {
  m_bitmap_over = bitmap_over;
}

void ImageButton::SetBitmapUp(const QImage& bitmap_up) {
  m_bitmap_up = bitmap_up;
}

const QImage& ImageButton::Drawn() const {
  return m_release_drawn ? m_release : m_shown;
}

QSize ImageButton::sizeHint() const {
  return OnScreen(Drawn().size());
}

void ImageButton::SetZoom(int percent) {
  m_zoom = percent;
  const QImage& picture = Drawn().isNull() ? m_bitmap : Drawn();
  resize(OnScreen(picture.size()));
  update();
}

QSize ImageButton::OnScreen(QSize size) const {
  return Zoomed(size, m_zoom);
}

void ImageButton::ShowPicture(const QImage& picture) {
  m_shown = picture;
  m_release_drawn = false;
  m_release = QImage();
  resize(OnScreen(m_shown.size()));
  update();
}

void ImageButton::DrawPicture(const QImage& picture) {
  m_release = picture;
  m_release_drawn = true;
  resize(OnScreen(picture.size()));
  update();
}

void ImageButton::paintEvent(QPaintEvent* /*event*/) {
  if (m_shown.isNull() && !m_bitmap.isNull()) {
    // A button that never had a picture shown starts with its normal one.
    m_shown = m_bitmap;
    if (!m_release_drawn && size() != OnScreen(m_shown.size())) {
      resize(OnScreen(m_shown.size()));
    }
  }
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  const QImage& picture = Drawn();
  if (!picture.isNull()) {
    if (m_zoom == kNoZoom) {
      painter.drawImage(QPoint(0, 0), picture);
    } else {
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(QRect(QPoint(0, 0), OnScreen(picture.size())), picture);
    }
  }
  if (hasFocus() && FocusVisibility::KeyboardInUse()) {
    // Black outside, white inside: the ring shows on any picture.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
  }
}

void ImageButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  if (isEnabled() && !m_bitmap_over.isNull()) {
    ShowPicture(m_bitmap_over);
  }
}

void ImageButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  if (isEnabled() && !m_bitmap.isNull()) {
    ShowPicture(m_bitmap);
  }
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
  // A press changes no picture; the base class only tracks the button state for the click.
  QAbstractButton::mousePressEvent(event);
}

void ImageButton::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    event->accept();
    if (!event->isAutoRepeat()) {
      click();
    }
    return;
  }
  if (plain && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)) {
    QAbstractButton::keyPressEvent(event);
    return;
  }
  // Digits and arrows press the action buttons of the window, which hears them from here;
  // the base class would take the arrows to move the focus.
  event->ignore();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  QPointer<ImageButton> self(this);
  // The base class emits `clicked` when the release completes a click over the button; the
  // handler may hide the button, change the page or even delete the window.
  QAbstractButton::mouseReleaseEvent(event);
  if (self.isNull() || event->button() != Qt::LeftButton || !isEnabled()) {
    return;
  }
  QWidget* top = window();
  const bool under_cursor =
      isVisible() && rect().contains(position) && top->childAt(mapTo(top, position)) == this;
  const QImage& picture = under_cursor ? m_bitmap_up : m_bitmap;
  // An empty picture would shrink the button to nothing; it keeps its drawing instead.
  if (!picture.isNull()) {
    DrawPicture(picture);
  }
}

}  // namespace tw::app
