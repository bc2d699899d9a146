#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The outline of a shaped window, read from the skin's mask bitmap by our own reader.
namespace tw::skin {

// One bit a pixel: set where the window is, clear where the screen beneath shows through.
struct WindowShape {
  int width = 0;
  int height = 0;
  // Row after row from the top, RowBytes() bytes a row, the leftmost pixel in the highest bit.
  std::vector<std::uint8_t> bits;

  // An outline of `width` x `height` pixels with no pixel inside.
  static WindowShape Empty(int width, int height);

  // The bytes of one row in `bits`.
  std::size_t RowBytes() const { return (static_cast<std::size_t>(width) + 7) / 8; }
  // Whether pixel (x, y) belongs to the window, and making it belong; (x, y) must lie inside
  // the outline's size.
  bool Inside(int x, int y) const {
    return (bits[static_cast<std::size_t>(y) * RowBytes() + static_cast<std::size_t>(x) / 8] >>
            (7 - x % 8)) &
           1;
  }
  void SetInside(int x, int y) {
    bits[static_cast<std::size_t>(y) * RowBytes() + static_cast<std::size_t>(x) / 8] |=
        static_cast<std::uint8_t>(0x80u >> (x % 8));
  }

  friend bool operator==(const WindowShape&, const WindowShape&) = default;
};

// The outline a mask bitmap gives: the colour of its top-left pixel is the screen's, every
// pixel of any other colour (compared exactly; palette pictures by their palette's colours)
// belongs to the window. Takes Windows bitmap files starting with "BM": the OS/2 and Windows
// headers of 12, 40, 52, 56, 108 and 124 bytes, 1, 4 and 8 bits a pixel with a palette (8 and
// 4 also run-length encoded), 16 and 32 bits with or without colour masks, and 24 bits; rows
// bottom-up or top-down. Nothing for other or damaged data, for pixel data cut short, and for
// a bitmap larger than kMaxWindowSide (skin_schema.h) a side; never throws.
std::optional<WindowShape> ReadMaskShape(std::span<const std::uint8_t> bmp);

// Calls visit(left, top, width) for every run of inside pixels, one row high, rows from the
// top and runs from the left: the rectangles whose union is the window.
template <class Visit>
void ForEachRun(const WindowShape& shape, Visit&& visit) {
  for (int y = 0; y < shape.height; ++y) {
    int x = 0;
    while (x < shape.width) {
      while (x < shape.width && !shape.Inside(x, y)) {
        ++x;
      }
      if (x == shape.width) {
        break;
      }
      const int start = x;
      while (x < shape.width && shape.Inside(x, y)) {
        ++x;
      }
      visit(start, y, x - start);
    }
  }
}

}  // namespace tw::skin
