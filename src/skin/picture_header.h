#pragma once

#include <cstdint>
#include <optional>
#include <span>

// What a skin's JPEG picture says of itself, read from its headers without decoding it.
namespace tw::skin {

struct PictureSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The largest picture a decoder is asked for, in bytes of 32-bit pixels (the desktop's picture
// decoder refuses larger ones as well).
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t{256} * 1024 * 1024;

// The size of a skin JPEG: the bytes start with the start-of-image marker, hold an
// end-of-image marker, and their frame header (before the first scan) gives a positive width
// and height within kMaxPictureBytes. Nothing for anything else; never throws. The scan data
// itself is not checked: a picture whose compressed data is damaged still gives its size.
std::optional<PictureSize> ReadJpegSize(std::span<const std::uint8_t> bytes);

}  // namespace tw::skin
