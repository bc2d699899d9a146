/*
 * A widget that holds at most one GIF animation, loaded from a file, together with a single-shot
 * timer connected to ShowNextFrame. Clear stops the timer and drops the animation. With nothing
 * loaded, the frame index is -1, the count is 0 and the current frame is an empty image.
 */
#include "app/animated_image.h"

#include <QPainter>

namespace tw::app {

AnimatedImage::AnimatedImage(QWidget* parent) : QWidget(parent) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &AnimatedImage::ShowNextFrame);
}

AnimatedImage::~AnimatedImage() = default;

void AnimatedImage::LoadFromFile(const std::string& path) {
  // Clearing first stops a pending timer tick for the previous animation before it is replaced.
  Clear();
  m_animation = std::make_unique<media::GifAnimation>(media::LoadGifAnimation(path));
  update();
}

void AnimatedImage::Clear() {
  m_timer.stop();
  m_animation.reset();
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

void AnimatedImage::ShowNextFrame() {}

QRect AnimatedImage::PictureRect() const {
  return {};
}

void AnimatedImage::paintEvent(QPaintEvent*) {}

}  // namespace tw::app
