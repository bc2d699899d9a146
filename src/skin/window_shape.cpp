#include "skin/window_shape.h"

#include <algorithm>
#include <array>

#include "skin/skin_schema.h"

namespace tw::skin {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
};

std::uint32_t Little(std::span<const std::uint8_t> b, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | b[at + static_cast<std::size_t>(i)];
  }
  return value;
}

// What the headers say about the pixels.
struct Layout {
  int width = 0;
  int height = 0;         // always positive
  bool top_down = false;  // rows stored from the top (a negative height in the header)
  int bits = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colour_mask = 0;  // 16 and 32 bits: the bits that make a pixel's colour
  std::array<std::uint32_t, 256> palette{};
  std::size_t palette_size = 0;
  std::size_t pixels_at = 0;
};

// Colour masks of a 16- or 32-bit bitmap: given in the header (or after a 40-byte one) with
// bit-field compression, else the fixed 5-5-5 and 8-8-8 layouts (the 32-bit pixel's top byte is
// not part of its colour).
bool ReadColourMask(std::span<const std::uint8_t> b, std::uint32_t header, Layout& out) {
  if (out.compression != kBitFields) {
    out.colour_mask = out.bits == 16 ? 0x7FFFu : 0x00FFFFFFu;
    return true;
  }
  const std::size_t masks_at = kFileHeaderSize + kInfoHeaderSize;
  const std::size_t count = header >= 56 ? 4 : 3;
  if (masks_at + 4 * count > b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    out.colour_mask |= Little(b, masks_at + 4 * i, 4);
  }
  return true;
}

bool ReadPalette(std::span<const std::uint8_t> b, std::size_t at, std::size_t entry_size,
                 std::uint32_t used, Layout& out) {
  const std::size_t most = std::size_t{1} << out.bits;
  out.palette_size = used == 0 ? most : std::min<std::size_t>(used, most);
  if (at + out.palette_size * entry_size > b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < out.palette_size; ++i) {
    // Blue, green, red (and an unused byte).
    out.palette[i] = Little(b, at + i * entry_size, 3);
  }
  return true;
}

std::optional<Layout> ReadHeaders(std::span<const std::uint8_t> b) {
  if (b.size() < kFileHeaderSize + 4 || b[0] != 'B' || b[1] != 'M') {
    return std::nullopt;
  }
  Layout out;
  out.pixels_at = Little(b, 10, 4);
  const std::uint32_t header = Little(b, 14, 4);
  std::int64_t height = 0;
  std::uint32_t planes = 0;
  std::uint32_t used_colours = 0;
  std::size_t entry_size = 4;
  if (header == kCoreHeaderSize) {
    if (b.size() < kFileHeaderSize + kCoreHeaderSize) {
      return std::nullopt;
    }
    out.width = static_cast<int>(Little(b, 18, 2));
    height = Little(b, 20, 2);
    planes = Little(b, 22, 2);
    out.bits = static_cast<int>(Little(b, 24, 2));
    entry_size = 3;
  } else if (header == kInfoHeaderSize || header == 52 || header == 56 || header == 108 ||
             header == 124) {
    if (b.size() < kFileHeaderSize + kInfoHeaderSize) {
      return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(Little(b, 18, 4));
    height = static_cast<std::int32_t>(Little(b, 22, 4));
    if (width <= 0 || width > kMaxWindowSide) {
      return std::nullopt;
    }
    out.width = width;
    planes = Little(b, 26, 2);
    out.bits = static_cast<int>(Little(b, 28, 2));
    out.compression = Little(b, 30, 4);
    used_colours = Little(b, 46, 4);
  } else {
    return std::nullopt;
  }
  if (height < 0) {
    out.top_down = true;
    height = -height;
  }
  if (out.width < 1 || height < 1 || out.width > kMaxWindowSide || height > kMaxWindowSide ||
      planes != 1) {
    return std::nullopt;
  }
  out.height = static_cast<int>(height);
  const bool known =
      (out.compression == kRgb && (out.bits == 1 || out.bits == 4 || out.bits == 8 ||
                                   out.bits == 16 || out.bits == 24 || out.bits == 32)) ||
      (out.compression == kRle8 && out.bits == 8 && !out.top_down) ||
      (out.compression == kRle4 && out.bits == 4 && !out.top_down) ||
      (out.compression == kBitFields && (out.bits == 16 || out.bits == 32));
  if (!known) {
    return std::nullopt;
  }
  if (out.bits <= 8) {
    // The palette follows the header.
    if (!ReadPalette(b, kFileHeaderSize + header, entry_size, used_colours, out)) {
      return std::nullopt;
    }
  } else if (out.bits != 24 && !ReadColourMask(b, header, out)) {
    return std::nullopt;
  }
  return out;
}

// The colour of a palette index; an index past the palette's end takes its last colour.
std::uint32_t PaletteColour(const Layout& layout, std::uint32_t index) {
  return layout.palette[std::min<std::size_t>(index, layout.palette_size - 1)];
}

// Uncompressed pixels: each row padded to four bytes.
class Rows {
 public:
  Rows(std::span<const std::uint8_t> b, const Layout& layout)
      : m_bytes(b),
        m_layout(layout),
        m_stride(
            (static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.bits) + 31) /
            32 * 4) {}

  bool Complete() const {
    return m_layout.pixels_at <= m_bytes.size() &&
           m_stride * static_cast<std::size_t>(m_layout.height) <=
               m_bytes.size() - m_layout.pixels_at;
  }

  // The colour of pixel (x, y), y counted from the top.
  std::uint32_t Colour(int x, int y) const {
    const int stored_row = m_layout.top_down ? y : m_layout.height - 1 - y;
    const std::size_t row = m_layout.pixels_at + static_cast<std::size_t>(stored_row) * m_stride;
    const auto column = static_cast<std::size_t>(x);
    switch (m_layout.bits) {
      case 1:
        return PaletteColour(m_layout, (m_bytes[row + column / 8] >> (7 - column % 8)) & 1u);
      case 4:
        return PaletteColour(m_layout,
                             (m_bytes[row + column / 2] >> (column % 2 == 0 ? 4 : 0)) & 0x0Fu);
      case 8:
        return PaletteColour(m_layout, m_bytes[row + column]);
      case 16:
        return Little(m_bytes, row + 2 * column, 2) & m_layout.colour_mask;
      case 24:
        return Little(m_bytes, row + 3 * column, 3);
      default:
        return Little(m_bytes, row + 4 * column, 4) & m_layout.colour_mask;
    }
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  const Layout& m_layout;
  std::size_t m_stride;
};

// Run-length encoded pixels, always stored bottom-up: calls emit(x, y, index), y counted from
// the top, for every pixel the data writes. Pixels it skips keep index 0.
template <class Emit>
void DecodeRunLengths(std::span<const std::uint8_t> b, const Layout& layout, Emit&& emit) {
  const bool four = layout.compression == kRle4;
  int x = 0;
  int row = 0;  // from the bottom
  const auto put = [&](std::uint32_t index) {
    if (x < layout.width && row < layout.height) {
      emit(x, layout.height - 1 - row, index);
    }
    ++x;
  };
  std::size_t at = layout.pixels_at;
  while (at + 2 <= b.size() && row < layout.height) {
    const unsigned count = b[at];
    const unsigned value = b[at + 1];
    at += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count && x <= layout.width; ++i) {
        put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0Fu) : value);
      }
      continue;
    }
    if (value == 0) {  // end of the row
      x = 0;
      ++row;
    } else if (value == 1) {  // end of the picture
      return;
    } else if (value == 2) {  // move right and up
      if (at + 2 > b.size()) {
        return;
      }
      x = std::min(x + b[at], layout.width);
      row = std::min(row + b[at + 1], layout.height);
      at += 2;
    } else {  // `value` pixels as they are, padded to two bytes
      const std::size_t bytes = four ? (value + 1) / 2 : value;
      if (at + bytes > b.size()) {
        return;
      }
      for (unsigned i = 0; i < value && x <= layout.width; ++i) {
        const unsigned byte = b[at + (four ? i / 2 : i)];
        put(four ? (i % 2 == 0 ? byte >> 4 : byte & 0x0Fu) : byte);
      }
      at += bytes + bytes % 2;
    }
  }
}

std::optional<WindowShape> ShapeOfRows(std::span<const std::uint8_t> b, const Layout& layout) {
  const Rows rows(b, layout);
  if (!rows.Complete()) {
    return std::nullopt;
  }
  WindowShape shape = WindowShape::Empty(layout.width, layout.height);
  const std::uint32_t screen = rows.Colour(0, 0);
  for (int y = 0; y < layout.height; ++y) {
    for (int x = 0; x < layout.width; ++x) {
      if (rows.Colour(x, y) != screen) {
        shape.SetInside(x, y);
      }
    }
  }
  return shape;
}

std::optional<WindowShape> ShapeOfRunLengths(std::span<const std::uint8_t> b,
                                             const Layout& layout) {
  if (layout.pixels_at > b.size()) {
    return std::nullopt;
  }
  // Two passes over the data keep the memory to the outline's bits: the first finds the
  // top-left pixel, which bottom-up data writes last; the second marks the others.
  std::uint32_t top_left = 0;
  DecodeRunLengths(b, layout, [&](int x, int y, std::uint32_t index) {
    if (x == 0 && y == 0) {
      top_left = index;
    }
  });
  const std::uint32_t screen = PaletteColour(layout, top_left);
  WindowShape shape = WindowShape::Empty(layout.width, layout.height);
  if (PaletteColour(layout, 0) != screen) {
    std::fill(shape.bits.begin(), shape.bits.end(), std::uint8_t{0xFF});
  }
  DecodeRunLengths(b, layout, [&](int x, int y, std::uint32_t index) {
    if (PaletteColour(layout, index) != screen) {
      shape.SetInside(x, y);
    } else {
      shape
          .bits[static_cast<std::size_t>(y) * shape.RowBytes() + static_cast<std::size_t>(x) / 8] &=
          static_cast<std::uint8_t>(~(0x80u >> (x % 8)));
    }
  });
  // Bits past the right edge stay clear, so that equal outlines compare equal.
  const int spare = static_cast<int>(shape.RowBytes() * 8) - layout.width;
  if (spare > 0) {
    const auto keep = static_cast<std::uint8_t>(0xFFu << spare);
    for (int y = 0; y < layout.height; ++y) {
      shape.bits[(static_cast<std::size_t>(y) + 1) * shape.RowBytes() - 1] &= keep;
    }
  }
  return shape;
}

}  // namespace

WindowShape WindowShape::Empty(int width, int height) {
  WindowShape shape;
  shape.width = width;
  shape.height = height;
  shape.bits.assign(shape.RowBytes() * static_cast<std::size_t>(height), 0);
  return shape;
}

std::optional<WindowShape> ReadMaskShape(std::span<const std::uint8_t> bmp) {
  const std::optional<Layout> layout = ReadHeaders(bmp);
  if (!layout) {
    return std::nullopt;
  }
  if (layout->compression == kRle8 || layout->compression == kRle4) {
    return ShapeOfRunLengths(bmp, *layout);
  }
  return ShapeOfRows(bmp, *layout);
}

}  // namespace tw::skin
