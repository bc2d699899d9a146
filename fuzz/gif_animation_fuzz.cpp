// Feeds arbitrary bytes to the GIF animation: decoding may fail only with tw::Error; a decoded
// animation keeps to the limits and plays twice round, every step reporting a changed area
// inside the canvas.
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/error.h"
#include "media/gif_animation.h"
#include "media/media_limits.h"

namespace {

// Playing is capped so an input with thousands of frames stays quick.
constexpr int kMaxSteps = 64;

void Require(bool condition) {
  if (!condition)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    tw::media::GifAnimation animation = tw::media::GifAnimation::Decode(bytes);
    const QImage& canvas = animation.Canvas();
    Require(animation.FrameCount() > 0 && animation.FrameIndex() == 0);
    Require(tw::media::PictureSizeAllowed(canvas.width(), canvas.height()));
    for (int i = 0; i < animation.FrameCount(); ++i) {
      const int delay = animation.DelayMs(i);
      Require(delay >= tw::media::kMinFrameDelayMs && delay <= tw::media::kMaxFrameDelayMs);
    }
    const int steps = std::min(2 * animation.FrameCount(), kMaxSteps);
    for (int step = 0; step < steps; ++step) {
      const QRect changed = animation.Advance();
      Require(changed.isEmpty() || canvas.rect().contains(changed));
      Require(animation.FrameIndex() == (step + 1) % animation.FrameCount());
    }
    animation.Rewind();
    Require(animation.FrameIndex() == 0);
  } catch (const tw::Error&) {
  }
  // The still-picture path stops after the first frame.
  try {
    tw::media::GifAnimation first = tw::media::GifAnimation::Decode(bytes, 1);
    Require(first.FrameCount() == 1);
  } catch (const tw::Error&) {
  }
  return 0;
}
