/*
 * Writes PNG files with zlib alone. EncodePremultipliedArgb turns premultiplied ARGB words into
 * straight RGBA rows, and EncodeShapeMask copies a window outline's one-bit rows under a
 * two-colour palette. Both hand their rows, each led by filter byte 0, to Png, which adds the
 * signature, header, the palette chunks given, one IDAT and the end chunk.
 */
#include "webexport/png.h"

#include <zlib.h>

#include <cstring>
#include <string_view>

#include "base/error.h"

namespace tw::webexport {
namespace {

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              std::span<const std::uint8_t> data) {
  // The length counts the data only; the CRC covers type and data, so `start` is taken after the
  // length is written.
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The whole file: signature, header, the palette chunks given, the compressed rows (each
// with filter byte 0 in front already) and the end.
std::vector<std::uint8_t> Png(int width, int height, std::uint8_t bit_depth,
                              std::uint8_t colour_type, std::span<const std::uint8_t> palette,
                              std::span<const std::uint8_t> alphas,
                              const std::vector<std::uint8_t>& rows) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // Compression and filter method 0, no interlacing.
  header.insert(header.end(), {bit_depth, colour_type, 0, 0, 0});
  PutChunk(out, "IHDR", header);
  if (!palette.empty())
    PutChunk(out, "PLTE", palette);
  if (!alphas.empty())
    PutChunk(out, "tRNS", alphas);
  // compressBound leaves room for the worst case, so compress2 fails only for want of memory; the
  // buffer is then cut to what it wrote.
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<std::uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, rows.data(), static_cast<uLong>(rows.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw Error("Out of memory");
  }
  packed.resize(packed_size);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePremultipliedArgb(int width, int height,
                                                  std::span<const std::uint8_t> pixels) {
  const std::size_t row_pixels = static_cast<std::size_t>(width);
  std::vector<std::uint8_t> rows;
  // A filter byte and four bytes a pixel for each row: 10 by 2 needs 82 bytes.
  rows.reserve(static_cast<std::size_t>(height) * (row_pixels * 4 + 1));
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    rows.push_back(0);
    for (std::size_t x = 0; x < row_pixels; ++x) {
      std::uint32_t word = 0;
      // Each pixel is a native 32-bit word, with alpha in the top byte and red, green, blue below;
      // memcpy reads it at any alignment.
      std::memcpy(&word, pixels.data() + (y * row_pixels + x) * 4, 4);
      const std::uint32_t alpha = word >> 24;
      // Premultiplied back to straight colour, rounding to the nearest.
      const auto straight = [alpha](std::uint32_t value) {
        // Alpha 128 with premultiplied 64 gives (16320 + 64) / 128 = 128; a fully transparent
        // pixel becomes 0.
        return static_cast<std::uint8_t>(alpha == 0 ? 0 : (value * 255 + alpha / 2) / alpha);
      };
      rows.push_back(straight((word >> 16) & 0xFF));
      rows.push_back(straight((word >> 8) & 0xFF));
      rows.push_back(straight(word & 0xFF));
      rows.push_back(static_cast<std::uint8_t>(alpha));
    }
  }
  // Bit depth 8, colour type 6: RGBA.
  return Png(width, height, 8, 6, {}, {}, rows);
}

std::vector<std::uint8_t> EncodeShapeMask(const skin::WindowShape& shape) {
  std::vector<std::uint8_t> rows;
  rows.reserve(static_cast<std::size_t>(shape.height) * (shape.RowBytes() + 1));
  for (std::size_t y = 0; y < static_cast<std::size_t>(shape.height); ++y) {
    rows.push_back(0);
    // The outline's rows are laid out as a one-bit PNG row: leftmost pixel in the highest bit.
    const auto row = shape.bits.begin() + static_cast<std::ptrdiff_t>(y * shape.RowBytes());
    // Any spare bits at a row's end are copied as they are; PNG ignores them.
    rows.insert(rows.end(), row, row + static_cast<std::ptrdiff_t>(shape.RowBytes()));
  }
  // Index 0 is outside and index 1 inside; tRNS gives only index 0 an alpha, so index 1 stays
  // opaque.
  static constexpr std::uint8_t kPalette[] = {0, 0, 0, 0, 0, 0};  // outside, inside: black
  static constexpr std::uint8_t kAlphas[] = {0};                  // outside transparent
  return Png(shape.width, shape.height, 1, 3, kPalette, kAlphas, rows);
}

}  // namespace tw::webexport
