/*
 * Shows a decoded GIF animation centred in the widget and steps through its frames with a
 * single-shot timer. ShowAnimation copies the frames and starts the timer on frame 0's delay; each
 * timeout advances one frame, repaints only the area that changed and rearms the timer for the new
 * frame's delay. Clear stops the timer and drops the frames, and the accessible name follows the
 * path shown.
 */
#include "app/widgets/animated_image.h"

#include <QPaintEvent>
#include <QPainter>

#include "app/widgets/accessible_roles.h"
#include "app/widgets/zoom_steps.h"

namespace tw::app {

AnimatedImage::AnimatedImage(QWidget* parent) : QWidget(parent) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &AnimatedImage::ShowNextFrame);
  // Our role (a picture) must be known before the first accessibility event makes the
  // interface.
  InstallAccessibleRoles();
  setAccessibleName(PictureName({}));
}

AnimatedImage::~AnimatedImage() = default;

void AnimatedImage::LoadFromFile(const std::string& path) {
  // Clearing first leaves the widget empty if the load throws, rather than still showing the
  // previous animation.
  Clear();
  ShowAnimation(media::LoadGifAnimation(path), path);
}

void AnimatedImage::ShowAnimation(const media::GifAnimation& decoded, const std::string& path) {
  Clear();
  // The widget owns its own copy of the decoded animation, so the caller's object need not outlive
  // it.
  m_animation = std::make_unique<media::GifAnimation>(decoded);
  // Screen readers name the animation by its file.
  setAccessibleName(PictureName(path));
  update();
  // A single frame needs no timer; it stays as painted.
  if (m_animation->FrameCount() >= 2)
    m_timer.start(m_animation->DelayMs(0));
}

void AnimatedImage::Clear() {
  m_timer.stop();
  m_animation.reset();
  setAccessibleName(PictureName({}));
  update();
}

int AnimatedImage::FrameIndex() const {
  return m_animation ? m_animation->FrameIndex() : -1;
}

int AnimatedImage::FrameCount() const {
  return m_animation ? m_animation->FrameCount() : 0;
}

QImage AnimatedImage::CurrentFrame() const {
  return m_animation ? m_animation->Canvas() : QImage();
}

void AnimatedImage::ShowNextFrame() {
  if (!m_animation || m_animation->FrameCount() < 2)
    return;
  const QRect changed = m_animation->Advance();
  // Only the area the frame change touched is repainted.
  if (m_zoom == kNoZoom) {
    update(changed.translated(PictureRect().topLeft()));
  } else {
    // Smoothing reaches a pixel beyond the changed area.
    update(Zoomed(changed, m_zoom).adjusted(-2, -2, 2, 2).translated(PictureRect().topLeft()));
  }
  // The timer is single-shot, so each tick rearms it with the delay of the frame just reached.
  m_timer.start(m_animation->DelayMs(m_animation->FrameIndex()));
}

void AnimatedImage::SetZoom(int percent) {
  m_zoom = percent;
  update();
}

QRect AnimatedImage::PictureRect() const {
  if (!m_animation)
    return {};
  const QSize size = Zoomed(m_animation->Canvas().size(), m_zoom);
  // Example: a 50x40 picture in a 200x100 widget sits at (75, 30); a picture larger than the
  // widget gets a negative offset and is cut evenly on both sides.
  return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void AnimatedImage::paintEvent(QPaintEvent* event) {
  if (!m_animation)
    return;
  QPainter painter(this);
  const QRect target = PictureRect();
  // Only the part of the repaint region that the picture covers is drawn.
  const QRect area = event->rect() & target;
  if (area.isEmpty())
    return;
  if (m_zoom != kNoZoom) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(area);
    // The scaled draw maps the whole canvas onto the target, and the clip limits the work to the
    // damaged area.
    painter.drawImage(target, m_animation->Canvas());
    return;
  }
  // The widget's background shows through the transparent parts.
  painter.drawImage(area, m_animation->Canvas(), area.translated(-target.topLeft()));
}

}  // namespace tw::app
