// The window's outline read from mask bitmaps made by ImageMagick (tests/data/skin/make.sh):
// the pixel rule, every kind of bitmap a mask may be, and the bitmaps that are no mask.
#include "skin/window_shape.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "skin/skin_schema.h"
#include "skin_layout/skin_model.h"

namespace tw::skin {
namespace {

using testing::Fixture;

// The runs of one row as "left+width" texts.
std::vector<std::string> RowRuns(const WindowShape& shape, int row) {
  std::vector<std::string> runs;
  ForEachRun(shape, [&](int left, int top, int width) {
    if (top == row) {
      runs.push_back(std::to_string(left) + "+" + std::to_string(width));
    }
  });
  return runs;
}

void PutLittle32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
  }
}

TEST(MaskShape, ScreenColourIsTheTopLeftPixelsAndEveryOtherColourIsWindow) {
  // White corners around a black rounded body, 1 bit a pixel, rows stored bottom-up.
  const auto shape = ReadMaskShape(Fixture("mask_400x300.bmp"));
  ASSERT_TRUE(shape.has_value());
  EXPECT_EQ(shape->width, 400);
  EXPECT_EQ(shape->height, 300);
  EXPECT_FALSE(shape->Inside(0, 0));
  EXPECT_FALSE(shape->Inside(399, 299));
  EXPECT_TRUE(shape->Inside(200, 150));
  EXPECT_EQ(RowRuns(*shape, 150), std::vector<std::string>{"10+380"});
  EXPECT_TRUE(RowRuns(*shape, 5).empty());

  const auto near_white = ReadMaskShape(Fixture("mask_near_white.bmp"));
  ASSERT_TRUE(near_white.has_value());
  for (int y = 0; y < near_white->height; ++y) {
    EXPECT_EQ(RowRuns(*near_white, y),
              y == 2 ? std::vector<std::string>{"3+1"} : std::vector<std::string>{})
        << "row " << y << ": (254, 255, 255) is no longer white";
  }

  const auto black_corner = ReadMaskShape(Fixture("mask_top_left_black.bmp"));
  ASSERT_TRUE(black_corner.has_value());
  EXPECT_EQ(RowRuns(*black_corner, 0), std::vector<std::string>{"1+5"});
  EXPECT_EQ(RowRuns(*black_corner, 2), std::vector<std::string>{"0+6"}) << "the white is window";

  const auto runs = ReadMaskShape(Fixture("mask_runs.bmp"));
  ASSERT_TRUE(runs.has_value());
  EXPECT_EQ(RowRuns(*runs, 0), (std::vector<std::string>{"1+2", "6+1"})) << "two runs stay apart";
  EXPECT_EQ(RowRuns(*runs, 1), std::vector<std::string>{"6+3"}) << "a run up to the right edge";
}

TEST(MaskShape, BitmapOfOneColourHasNoPixelInside) {
  const auto shape = ReadMaskShape(Fixture("mask_single_colour.bmp"));
  ASSERT_TRUE(shape.has_value());
  EXPECT_EQ(*shape, WindowShape::Empty(120, 80));
}

// The same picture stored in each kind of bitmap gives the same outline.
struct KindCase {
  const char* name;
  const char* fixture;
};

std::ostream& operator<<(std::ostream& os, const KindCase& c) {
  return os << c.name;
}

const KindCase kKindCases[] = {
    {"four_bits_with_palette", "mask_disc_4bit.bmp"},
    {"eight_bits_with_palette", "mask_disc_8bit.bmp"},
    {"eight_bits_run_length_encoded", "mask_disc_8bit_rle.bmp"},
    {"sixteen_bits_with_colour_masks", "mask_disc_16bit.bmp"},
    {"twenty_four_bits", "mask_disc_24bit.bmp"},
    {"thirty_two_bits_with_alpha", "mask_disc_32bit_alpha.bmp"},
    {"os2_header", "mask_disc_os2.bmp"},
};

class MaskKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(MaskKinds, GiveTheOutlineOfTheOneBitMask) {
  const auto one_bit = ReadMaskShape(Fixture("mask_disc_1bit.bmp"));
  ASSERT_TRUE(one_bit.has_value());
  ASSERT_EQ(RowRuns(*one_bit, 15), std::vector<std::string>{"8+25"}) << "the disc's middle row";
  const auto shape = ReadMaskShape(Fixture(GetParam().fixture));
  ASSERT_TRUE(shape.has_value());
  EXPECT_EQ(*shape, *one_bit);
}

INSTANTIATE_TEST_SUITE_P(Rows, MaskKinds, ::testing::ValuesIn(kKindCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(MaskShape, TopDownRowsAreReadFromTheTop) {
  std::vector<std::uint8_t> bytes = Fixture("mask_runs.bmp");
  PutLittle32(bytes, 22, -2);  // a negative height: the first row stored is the top one
  const auto shape = ReadMaskShape(bytes);
  ASSERT_TRUE(shape.has_value());
  EXPECT_EQ(RowRuns(*shape, 0), std::vector<std::string>{"6+3"});
  EXPECT_EQ(RowRuns(*shape, 1), (std::vector<std::string>{"1+2", "6+1"}));
}

// Four-bit run-length data, which ImageMagick does not write: a 6 x 2 bitmap, its palette
// white and then black, grey, red. The bottom row repeats black and grey; the top row is
// white, then three pixels given as they are, and ends before its last two pixels.
TEST(MaskShape, FourBitRunLengthsAreDecoded) {
  std::vector<std::uint8_t> bytes = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 118, 0, 0, 0, 40, 0, 0,
                                     0,   6,   0, 0, 0, 2, 0, 0, 0, 1, 0,   4, 0, 2, 0,  0, 0};
  bytes.resize(54, 0);
  const std::vector<std::uint8_t> palette = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0,    0,
                                             0x80, 0x80, 0x80, 0, 0, 0, 0xFF, 0};
  bytes.insert(bytes.end(), palette.begin(), palette.end());
  bytes.resize(118, 0);
  const std::vector<std::uint8_t> data = {
      6, 0x12,              // bottom row: black, grey, black, grey, black, grey
      0, 0,                 // end of the row
      1, 0x00,              // top row: one white pixel
      0, 3,    0x32, 0x10,  // three pixels as they are: red, grey, black (padded)
      0, 1};                // end of the picture: the last two pixels stay index 0
  bytes.insert(bytes.end(), data.begin(), data.end());
  const auto shape = ReadMaskShape(bytes);
  ASSERT_TRUE(shape.has_value());
  EXPECT_EQ(RowRuns(*shape, 0), std::vector<std::string>{"1+3"});
  EXPECT_EQ(RowRuns(*shape, 1), std::vector<std::string>{"0+6"});
}

// Bitmaps that give no outline: the window then keeps its title bar.
struct RefusedCase {
  const char* name;
  const char* fixture;
  std::size_t cut_to;    // 0: the whole file
  std::size_t patch_at;  // 0: unchanged; else a 32-bit value written here
  std::int32_t patch = 0;
};

std::ostream& operator<<(std::ostream& os, const RefusedCase& c) {
  return os << c.name;
}

const RefusedCase kRefusedCases[] = {
    {"jpeg_picture", "button_blue_30x20.jpg", 0, 0},
    {"png_picture", "not_jpeg.png", 0, 0},
    {"pixels_cut_short", "mask_400x300.bmp", 10000, 0},
    {"header_cut_short", "mask_400x300.bmp", 30, 0},
    {"palette_cut_short", "mask_disc_8bit.bmp", 200, 0},
    {"zero_width", "mask_runs.bmp", 0, 18, 0},
    {"zero_height", "mask_runs.bmp", 0, 22, 0},
    {"wider_than_a_screen", "mask_400x300.bmp", 0, 18, kMaxWindowSide + 1},
    {"taller_than_a_screen", "mask_400x300.bmp", 0, 22, -(kMaxWindowSide + 1)},
    {"unknown_header_size", "mask_runs.bmp", 0, 14, 64},
    {"unknown_compression", "mask_runs.bmp", 0, 30, 4},
    {"run_lengths_stored_top_down", "mask_disc_8bit_rle.bmp", 0, 22, -31},
};

class RefusedMasks : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedMasks, GiveNoOutline) {
  const RefusedCase& c = GetParam();
  std::vector<std::uint8_t> bytes = Fixture(c.fixture);
  ASSERT_FALSE(bytes.empty());
  if (c.cut_to != 0) {
    bytes.resize(c.cut_to);
  }
  if (c.patch_at != 0) {
    PutLittle32(bytes, c.patch_at, c.patch);
  }
  EXPECT_FALSE(ReadMaskShape(bytes).has_value());
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusedMasks, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tw::skin
