#pragma once

#include <QImage>

#include <cstdint>
#include <span>

namespace tw::media {

// Decodes a baseline or progressive JPEG held in memory (greyscale, YCbCr, RGB, CMYK and YCCK)
// into an RGB image. Throws tw::Error "JPEG error #N" (N the decoder's message number) on
// damaged or truncated data, and when the picture or its scan count exceeds the limits.
QImage DecodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace tw::media
