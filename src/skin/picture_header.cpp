#include "skin/picture_header.h"

#include <cstddef>

namespace tw::skin {
namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;

bool HasEndMarker(std::span<const std::uint8_t> bytes) {
  for (std::size_t i = bytes.size(); i >= 2; --i) {
    if (bytes[i - 2] == kMarker && bytes[i - 1] == kEndOfImage) {
      return true;
    }
  }
  return false;
}

unsigned BigEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (static_cast<unsigned>(bytes[at]) << 8) | bytes[at + 1];
}

// Start-of-frame markers: C0 to CF but for the Huffman table (C4), the arithmetic coding
// conditioning (CC) and the reserved C8.
bool IsFrameHeader(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length: TEM and the restart markers.
bool StandsAlone(std::uint8_t marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

}  // namespace

std::optional<PictureSize> ReadJpegSize(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4 || bytes[0] != kMarker || bytes[1] != kStartOfImage ||
      !HasEndMarker(bytes)) {
    return std::nullopt;
  }
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != kMarker) {
      return std::nullopt;
    }
    const std::uint8_t marker = bytes[at + 1];
    if (marker == kMarker) {
      ++at;  // a fill byte before the marker
      continue;
    }
    if (StandsAlone(marker)) {
      at += 2;
      continue;
    }
    if (marker == kStartOfScan || marker == kEndOfImage) {
      return std::nullopt;  // the picture's data begins before any frame says its size
    }
    const unsigned length = BigEndian16(bytes, at + 2);
    if (length < 2) {
      return std::nullopt;
    }
    if (IsFrameHeader(marker)) {
      // Length, sample precision, height, width.
      if (length < 7 || at + 9 > bytes.size()) {
        return std::nullopt;
      }
      const int height = static_cast<int>(BigEndian16(bytes, at + 5));
      const int width = static_cast<int>(BigEndian16(bytes, at + 7));
      if (width <= 0 || height <= 0 || std::int64_t{width} * height * 4 > kMaxPictureBytes) {
        return std::nullopt;
      }
      return PictureSize{width, height};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace tw::skin
