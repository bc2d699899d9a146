#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "media/media_limits.h"

namespace tw::media {

// The delay in milliseconds of a frame whose GIF delay is `hundredths` (clamped to the range).
int FrameDelayMs(int hundredths);

// A GIF read whole: every frame's own pixels (colour indices of its rectangle), composed one
// after the other on a single canvas by the GIF89a rules for disposal and transparency. Moving
// to the next frame touches only the rectangles of the frames involved, not the whole screen.
// Copies share the frames, which never change once read: a copy costs its canvas only (shared
// too until one of them moves on), so that an animation decoded ahead can be shown at once.
class GifAnimation {
 public:
  // Decodes every frame of a GIF held in memory; the canvas then shows frame 0. Throws
  // tw::Error with the decoder's text ("GIF encoded data is corrupt", "Unknown GIF version",
  // ...) or when a limit is exceeded. Frames complete before a later fault are kept.
  // With `max_frames` > 0, reading stops after that many frames.
  static GifAnimation Decode(std::span<const std::uint8_t> bytes, int max_frames = 0);

  int FrameCount() const { return static_cast<int>(m_frames->size()); }
  // The frame the canvas shows, -1 when there are no frames.
  int FrameIndex() const { return m_index; }
  // Delay of frame `index` in milliseconds.
  int DelayMs(int index) const { return m_frames->at(static_cast<std::size_t>(index)).delay_ms; }
  // The logical screen as it looks while the current frame is shown (ARGB32; transparent
  // where nothing is drawn).
  const QImage& Canvas() const { return m_canvas; }

  // Shows the next frame (the first after the last) and returns the canvas area that changed.
  QRect Advance();
  // Shows frame 0 again from a clear canvas.
  void Rewind();

  // The memory the animation holds: its frames' pixels and palettes and its canvas, in bytes.
  std::size_t MemoryBytes() const;

  // One frame as read from the file, before it is composed.
  struct Frame {
    QRect rect;                        // where the frame's pixels go on the screen (unclipped)
    std::vector<std::uint8_t> pixels;  // colour indices, rect.width() x rect.height()
    std::vector<QRgb> palette;         // 256 entries
    int transparent = -1;
    int disposal = 0;
    int delay_ms = kMinFrameDelayMs;
  };

 private:
  QRect ClippedRect(const Frame& frame) const;
  QRect Draw(const Frame& frame);
  QRect Dispose(const Frame& frame);
  // Prepares and draws frame `index` on the canvas as it stands.
  QRect Enter(int index);

  std::shared_ptr<const std::vector<Frame>> m_frames = std::make_shared<std::vector<Frame>>();
  QImage m_canvas;
  QImage m_saved;  // the area under a "restore to previous" frame, taken before it was drawn
  int m_index = -1;
};

// Reads the file at `path` and decodes it; throws "Cannot open file %s" or the decoder's text.
GifAnimation LoadGifAnimation(const std::string& path);

}  // namespace tw::media
