#include "media/gif_animation.h"

#include <algorithm>

#include "formats/error.h"

namespace tw::media {

int FrameDelayMs(int hundredths) {
  return std::clamp(hundredths * 10, kMinFrameDelayMs, kMaxFrameDelayMs);
}

GifAnimation GifAnimation::Decode(std::span<const std::byte>) {
  throw Error("GIF encoded data is corrupt");
}

QRect GifAnimation::Advance() {
  return {};
}
void GifAnimation::Rewind() {}
QRect GifAnimation::Draw(const Frame&) {
  return {};
}

GifAnimation LoadGifAnimation(const std::string& path) {
  throw Error("Cannot open file " + path);
}

}  // namespace tw::media
