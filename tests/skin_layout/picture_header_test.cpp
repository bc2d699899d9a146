// The size a skin JPEG gives from its headers, on pictures made by ImageMagick.
#include "skin/picture_header.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "skin_layout/skin_model.h"

namespace tw::skin {
namespace {

using testing::Fixture;

// The offset of the frame header's height in a JPEG, or 0 when there is none.
std::size_t FrameHeightAt(const std::vector<std::uint8_t>& jpeg) {
  // Starts after the two-byte start-of-image marker; `i + 9 <= size` keeps the marker, length,
  // precision, height and width bytes inside the vector.
  for (std::size_t i = 2; i + 9 <= jpeg.size(); ++i) {
    // 0xC0 marks a baseline frame and 0xC2 a progressive one, the two kinds the fixtures hold.
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      // The frame header is marker (2 bytes), length (2), precision (1), then height and width as
      // two-byte big-endian values, so the height starts 5 bytes after the marker.
      return i + 5;
    }
  }
  return 0;
}

struct SizeCase {
  const char* name;
  const char* fixture;
  std::optional<PictureSize> expected;
  int width = -1;  // written into the frame header when not -1
  int height = -1;
};

std::ostream& operator<<(std::ostream& os, const SizeCase& c) {
  return os << c.name;
}

// The last two rows bracket the largest size the reader accepts: 8192 on both sides passes, and
// one more row of height fails.
const SizeCase kSizeCases[] = {
    {"progressive", "button_blue_30x20.jpg", PictureSize{30, 20}},
    {"baseline", "background_200x150.jpg", PictureSize{200, 150}},
    {"no_end_marker", "truncated.jpg", std::nullopt},
    {"png", "not_jpeg.png", std::nullopt},
    {"bitmap", "mask_400x300.bmp", std::nullopt},
    {"zero_width", "button_blue_30x20.jpg", std::nullopt, 0, 20},
    {"zero_height", "button_blue_30x20.jpg", std::nullopt, 30, 0},
    {"largest_a_decoder_takes", "button_blue_30x20.jpg", PictureSize{8192, 8192}, 8192, 8192},
    {"larger_than_a_decoder_takes", "button_blue_30x20.jpg", std::nullopt, 8192, 8193},
};

class JpegSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(JpegSizes, ComeFromTheFrameHeader) {
  const SizeCase& c = GetParam();
  std::vector<std::uint8_t> bytes = Fixture(c.fixture);
  ASSERT_FALSE(bytes.empty());
  // Rows with a width patch the frame header of a valid fixture, so only the size differs from a
  // picture that reads correctly.
  if (c.width >= 0) {
    const std::size_t at = FrameHeightAt(bytes);
    ASSERT_NE(at, 0u);
    // Height is written before width, high byte first, matching the frame header's order.
    bytes[at] = static_cast<std::uint8_t>(c.height >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(c.height);
    bytes[at + 2] = static_cast<std::uint8_t>(c.width >> 8);
    bytes[at + 3] = static_cast<std::uint8_t>(c.width);
  }
  EXPECT_EQ(ReadJpegSize(bytes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, JpegSizes, ::testing::ValuesIn(kSizeCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tw::skin
