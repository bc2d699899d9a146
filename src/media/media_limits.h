#pragma once

// The media layer's limits in one place: they keep a hostile file to an error, never a crash,
// a stall or all the memory.

#include <cstddef>

namespace tw::media {

// Largest media file read into memory whole.
inline constexpr std::size_t kMaxMediaFileBytes = 256u * 1024 * 1024;
// A picture, or a GIF's logical screen, may have at most this many pixels a side and in all.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr long long kMaxPicturePixels = 64LL * 1024 * 1024;
// A progressive JPEG may have at most this many scans.
inline constexpr int kMaxJpegScans = 100;
// All frames of one GIF together may hold at most this many decoded pixels (one byte each).
inline constexpr long long kMaxAnimationPixels = 256LL * 1024 * 1024;
// Frame delays in milliseconds are kept inside this range.
inline constexpr int kMinFrameDelayMs = 50;
inline constexpr int kMaxFrameDelayMs = 10000;

// True when a picture of `width` x `height` is within the limits above.
constexpr bool PictureSizeAllowed(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

}  // namespace tw::media
