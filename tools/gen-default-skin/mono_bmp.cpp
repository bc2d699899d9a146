/*
 * Builds a 1-bit Windows bitmap file in memory from a QImage. It writes a 14-byte file header, a
 * 40-byte info header and a two-entry palette, then the pixel rows. Put16 and Put32 emit every
 * multi-byte field low byte first. Each pixel is thresholded on its Qt grey value, and rows go out
 * bottom row first, each padded to a multiple of 4 bytes.
 */
#include "mono_bmp.h"

namespace tw::tool::default_skin {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
// Two palette entries of four bytes each, in blue, green, red, reserved order.
constexpr std::uint32_t kPaletteSize = 2 * 4;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dots per inch

// Little-endian, as every BMP field is: 0x0102 becomes bytes 02 01.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>(v >> shift));
  }
}

}  // namespace

std::vector<std::uint8_t> WriteMonoBmp(const QImage& picture) {
  const auto width = static_cast<std::uint32_t>(picture.width());
  const auto height = static_cast<std::uint32_t>(picture.height());
  // Rows hold width bits rounded up to whole 32-bit words. For example, width 685 gives (685 + 31)
  // / 32 = 22 words, so 88 bytes, though 86 would hold the bits.
  const std::uint32_t row_bytes = ((width + 31) / 32) * 4;
  // 14 + 40 + 8 = 62, where the first row starts.
  const std::uint32_t pixel_offset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize;
  const std::uint32_t file_size = pixel_offset + row_bytes * height;

  std::vector<std::uint8_t> out;
  out.reserve(file_size);
  out.push_back('B');
  out.push_back('M');
  Put32(out, file_size);
  Put32(out, 0);  // reserved
  Put32(out, pixel_offset);

  Put32(out, kInfoHeaderSize);
  Put32(out, width);
  Put32(out, height);  // positive: rows bottom-up
  Put16(out, 1);       // planes
  Put16(out, 1);       // bits per pixel
  Put32(out, 0);       // no compression
  // The image size counts the padded rows, not width times height bits.
  Put32(out, row_bytes * height);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 2);  // colours used
  Put32(out, 2);  // colours important

  Put32(out, 0x00000000);  // 0: black
  Put32(out, 0x00FFFFFF);  // 1: white

  for (std::uint32_t row = 0; row < height; ++row) {
    // File row 0 is the picture's bottom line, matching the positive height written above.
    const int y = static_cast<int>(height - 1 - row);
    // A fresh zeroed row leaves dark pixels and the padding bits at palette index 0.
    std::vector<std::uint8_t> bits(row_bytes, 0);
    for (std::uint32_t x = 0; x < width; ++x) {
      // qGray gives 0 to 255, so 128 and above selects index 1, white.
      if (qGray(picture.pixel(static_cast<int>(x), y)) >= 128) {
        // The leftmost pixel is the most significant bit. For example, x = 10 sets byte 1 with
        // mask 0x80 >> 2 = 0x20.
        bits[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
      }
    }
    out.insert(out.end(), bits.begin(), bits.end());
  }
  return out;
}

}  // namespace tw::tool::default_skin
