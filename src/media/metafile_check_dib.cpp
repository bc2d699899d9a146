// Device-independent bitmaps as metafiles embed them: a header, an optional colour table, and
// the pixels, which the libraries read row by row on the header's word alone.
#include <cstdint>

#include "media/media_limits.h"
#include "media/metafile_bytes.h"
#include "media/metafile_check.h"

namespace tw::media::detail {
namespace {

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// The largest header (BITMAPV5HEADER); anything bigger is no bitmap header.
constexpr std::uint32_t kLargestHeaderSize = 124;

enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kJpeg = 4,
  kPng = 5,
};

// What the header promises: the size of header plus colour table, and of the pixel data.
struct DibLayout {
  std::uint64_t info_bytes = 0;
  std::uint64_t bits_bytes = 0;
};

bool BitCountAllowed(std::uint32_t bit_count) {
  return bit_count == 1 || bit_count == 4 || bit_count == 8 || bit_count == 16 || bit_count == 24 ||
         bit_count == 32;
}

// Reads the header at the start of `info`; false when it promises something impossible.
bool ReadLayout(const MetafileBytes& info, DibColours colours, DibLayout& layout) {
  const std::uint32_t header_size = info.U32(0);
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t bit_count = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t image_size = 0;
  std::uint32_t used_colours = 0;
  std::uint32_t entry_size = colours == DibColours::Rgb ? 4 : 2;
  if (header_size == kCoreHeaderSize) {
    width = info.U16(4);
    height = info.U16(6);
    bit_count = info.U16(10);
    if (colours == DibColours::Rgb)
      entry_size = 3;
  } else if (header_size >= kInfoHeaderSize && header_size <= kLargestHeaderSize) {
    width = info.S32(4);
    height = info.S32(8);
    bit_count = info.U16(14);
    compression = info.U32(16);
    image_size = info.U32(20);
    used_colours = info.U32(32);
  } else {
    return false;
  }
  if (info.Overrun())
    return false;
  if (height < 0)
    height = -height;  // a top-down bitmap
  if (!PictureSizeAllowed(width, height))
    return false;

  std::uint64_t table_entries = used_colours;
  if (compression == kJpeg || compression == kPng) {
    if (bit_count != 0 || image_size == 0)
      return false;
  } else {
    if (!BitCountAllowed(bit_count))
      return false;
    if ((compression == kRle8 && bit_count != 8) || (compression == kRle4 && bit_count != 4) ||
        (compression == kBitFields && bit_count != 16 && bit_count != 32) ||
        compression > kBitFields) {
      return false;
    }
    if (bit_count <= 8) {
      const std::uint64_t most = 1u << bit_count;
      if (table_entries > most)
        return false;
      if (table_entries == 0)
        table_entries = most;
    }
  }
  // A bit-fields bitmap with the plain header keeps its three masks after the header.
  const std::uint64_t masks = compression == kBitFields && header_size == kInfoHeaderSize ? 12 : 0;
  layout.info_bytes = header_size + masks + table_entries * entry_size;

  if (compression == kRgb || compression == kBitFields) {
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bit_count + 31) / 32) * 4;
    layout.bits_bytes = stride * static_cast<std::uint64_t>(height);
  } else {
    // Compressed pixels: the header's own count, which the decoders walk up to.
    if (image_size == 0)
      return false;
    layout.bits_bytes = image_size;
  }
  return true;
}

}  // namespace

bool DibIsWellFormed(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                     DibColours colours) {
  const MetafileBytes info_bytes(info);
  DibLayout layout;
  return ReadLayout(info_bytes, colours, layout) && layout.info_bytes <= info.size() &&
         layout.bits_bytes <= bits.size();
}

bool PackedDibIsWellFormed(std::span<const std::uint8_t> block, DibColours colours) {
  const MetafileBytes bytes(block);
  DibLayout layout;
  return ReadLayout(bytes, colours, layout) && layout.info_bytes <= block.size() &&
         layout.bits_bytes <= block.size() - layout.info_bytes;
}

}  // namespace tw::media::detail
