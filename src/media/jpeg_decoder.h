#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <span>

namespace tw::media {

// Decodes a baseline or progressive JPEG held in memory (greyscale, YCbCr, RGB, CMYK and YCCK)
// into an RGB image. Throws tw::Error "JPEG error #N" (N the decoder's message number) on
// damaged or truncated data, and when the picture or its scan count exceeds the limits.
QImage DecodeJpeg(std::span<const std::uint8_t> bytes);

// A part of a JPEG and where it lies in the whole picture.
struct JpegPart {
  QImage image;      // the decoded pixels: the whole picture, or a window of it
  QPoint origin;     // the window's top-left corner in the picture
  QSize whole_size;  // the size of the whole picture
};

// Decodes only a window of a JPEG, with the pixels a whole decode gives there: `window_for`
// gets the picture's size from the header and returns the window (in picture coordinates; it
// is widened to the decoder's blocks). Columns outside the window are never transformed, rows
// outside it are only entropy-decoded; every row is still read, so the same files fail, with
// the same texts, as in DecodeJpeg. CMYK pictures, and windows that cover the picture or miss
// it, are decoded whole (origin 0, 0).
JpegPart DecodeJpegPart(std::span<const std::uint8_t> bytes,
                        const std::function<QRect(const QSize& whole)>& window_for);

}  // namespace tw::media
