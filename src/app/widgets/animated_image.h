#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

#include "media/gif_animation.h"

namespace tw::app {

// The animation: a GIF read whole, shown centred at natural size over the widget's
// background (the GIF's transparent colour lets it show through), looping for ever. A timer
// on the UI thread shows each frame for its own delay.
class AnimatedImage : public QWidget {
  Q_OBJECT

 public:
  explicit AnimatedImage(QWidget* parent = nullptr);
  ~AnimatedImage() override;

  // Drops the frames and reads the GIF at `path` whole; on success frame 0 shows and, with
  // two or more frames, the animation runs. Throws tw::Error when the file cannot be read
  // (the image is then empty).
  void LoadFromFile(const std::string& path);
  // Shows the animation of `path` decoded elsewhere (media::LoadGifAnimation, on a worker or
  // ahead of time) from its first frame, as LoadFromFile shows it; the frames are shared.
  void ShowAnimation(const media::GifAnimation& decoded, const std::string& path);
  // Drops every frame; the animation stops.
  void Clear();

  // The frame shown, -1 when empty.
  int FrameIndex() const;
  int FrameCount() const;
  // The composed frame shown (null when empty).
  QImage CurrentFrame() const;
  // True while the pacing timer runs.
  bool IsAnimating() const { return m_timer.isActive(); }
  // The timer's tick: shows the next frame and waits for its delay. Nothing with fewer than
  // two frames.
  void ShowNextFrame();

  // Draws the frames at `percent` of their size, scaled smoothly (the window's zoom).
  void SetZoom(int percent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect PictureRect() const;

  std::unique_ptr<media::GifAnimation> m_animation;
  QTimer m_timer;
  int m_zoom = 100;
};

}  // namespace tw::app
