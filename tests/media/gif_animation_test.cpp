// GIF animation: frames composed by the disposal and transparency rules, delays clamped,
// looping for ever, broken and hostile files bounded.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <string>
#include <vector>

#include "base/error.h"
#include "media/gif_animation.h"
#include "media/media_file.h"

namespace tw::media {
namespace {

const std::string kData = std::string(TW_TEST_DATA_DIR) + "/media/";

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kLime = 0xFF00FF00;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kClear = 0x00000000;

// compose.gif on its 4x4 screen, frame by frame (see make.sh): each row is one frame, the
// 16 pixels row by row.
const QRgb kComposed[4][16] = {
    // 0: red everywhere
    {kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed,  //
     kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed},
    // 1: blue 2x2 at the top left over the red
    {kBlue, kBlue, kRed, kRed, kBlue, kBlue, kRed, kRed,  //
     kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed},
    // 2: frame 1 restored to background (clear); lime 2x2 at (2,2) whose transparent top-left
    //    pixel lets the red show
    {kClear, kClear, kRed, kRed, kClear, kClear, kRed, kRed,  //
     kRed, kRed, kRed, kLime, kRed, kRed, kLime, kLime},
    // 3: frame 2 restored to what was under it; yellow at (0,3)
    {kClear, kClear, kRed, kRed, kClear, kClear, kRed, kRed,  //
     kRed, kRed, kRed, kRed, kYellow, kRed, kRed, kRed},
};

void ExpectFrame(const GifAnimation& animation, int frame) {
  const QImage& canvas = animation.Canvas();
  ASSERT_EQ(canvas.size(), QSize(4, 4));
  for (int i = 0; i < 16; ++i) {
    const QRgb pixel = canvas.pixel(i % 4, i / 4);
    const QRgb want = kComposed[frame][i];
    // Fully transparent pixels compare by alpha only.
    if (qAlpha(want) == 0) {
      EXPECT_EQ(qAlpha(pixel), 0) << "frame " << frame << " pixel " << i;
    } else {
      EXPECT_EQ(pixel, want) << "frame " << frame << " pixel " << i << std::hex << " " << pixel;
    }
  }
}

TEST(GifAnimationTest, InterlacedRowsLandInTheirPlaces) {
  const GifAnimation animation = LoadGifAnimation(kData + "interlaced.gif");
  const QRgb rows[] = {kRed,       kLime,      kBlue,      kYellow,   0xFF00FFFF,
                       0xFFFF00FF, 0xFFFFFFFF, 0xFF000000, 0xFF7E7E7E};
  ASSERT_EQ(animation.Canvas().size(), QSize(2, 9));
  for (int y = 0; y < 9; ++y) {
    EXPECT_EQ(animation.Canvas().pixel(0, y), rows[y]) << "row " << y;
    EXPECT_EQ(animation.Canvas().pixel(1, y), rows[y]) << "row " << y;
  }
}

TEST(GifAnimationTest, DisposalAndTransparencyCompose) {
  GifAnimation animation = LoadGifAnimation(kData + "compose.gif");
  ASSERT_EQ(animation.FrameCount(), 4);
  EXPECT_EQ(animation.FrameIndex(), 0);
  ExpectFrame(animation, 0);
  for (int frame = 1; frame < 4; ++frame) {
    animation.Advance();
    EXPECT_EQ(animation.FrameIndex(), frame);
    ExpectFrame(animation, frame);
  }
  // After the last frame the first comes again, composed afresh; and the second lap matches
  // the first.
  animation.Advance();
  EXPECT_EQ(animation.FrameIndex(), 0);
  ExpectFrame(animation, 0);
  animation.Advance();
  ExpectFrame(animation, 1);
}

TEST(GifAnimationTest, ATickChangesOnlyTheFramesOwnRectangles) {
  GifAnimation animation = LoadGifAnimation(kData + "compose.gif");
  EXPECT_EQ(animation.Advance(), QRect(0, 0, 2, 2));  // frame 1 drawn over frame 0
  EXPECT_EQ(animation.Advance(), QRect(0, 0, 4, 4));  // frame 1 cleared, frame 2 at (2,2)
  EXPECT_EQ(animation.Advance(), QRect(0, 2, 4, 2));  // frame 2 restored, frame 3 at (0,3)
}

TEST(GifAnimationTest, FramesAreClippedToTheScreen) {
  GifAnimation animation = LoadGifAnimation(kData + "clipped.gif");
  ASSERT_EQ(animation.FrameCount(), 2);
  animation.Advance();
  const QImage& canvas = animation.Canvas();
  ASSERT_EQ(canvas.size(), QSize(2, 2));
  EXPECT_EQ(canvas.pixel(0, 0), kRed);
  EXPECT_EQ(canvas.pixel(1, 1), kBlue);
}

TEST(GifAnimationTest, DelaysAreClamped) {
  const GifAnimation animation = LoadGifAnimation(kData + "delays.gif");
  ASSERT_EQ(animation.FrameCount(), 2);
  EXPECT_EQ(animation.DelayMs(0), 50);     // 0 hundredths
  EXPECT_EQ(animation.DelayMs(1), 10000);  // 2000 hundredths

  struct Row {
    int hundredths;
    int ms;
  };
  for (const Row row : {Row{0, 50}, Row{4, 50}, Row{5, 50}, Row{6, 60}, Row{1000, 10000},
                        Row{1001, 10000}, Row{65535, 10000}}) {
    EXPECT_EQ(FrameDelayMs(row.hundredths), row.ms) << row.hundredths;
  }
}

TEST(GifAnimationTest, RepeatCountIsIgnoredAndOneFrameStandsStill) {
  GifAnimation once = LoadGifAnimation(kData + "loop_once.gif");
  ASSERT_EQ(once.FrameCount(), 2);
  for (int lap = 0; lap < 3; ++lap) {
    once.Advance();
    once.Advance();
  }
  EXPECT_EQ(once.FrameIndex(), 0);

  GifAnimation single = LoadGifAnimation(kData + "single.gif");
  EXPECT_EQ(single.FrameCount(), 1);
  single.Advance();
  EXPECT_EQ(single.FrameIndex(), 0);
  EXPECT_EQ(single.Canvas().pixel(0, 0), 0xFF008000);
}

TEST(GifAnimationTest, FramesBeforeABreakAreKept) {
  // compose.gif cut inside its last frame keeps the three complete frames.
  std::vector<std::uint8_t> bytes = ReadMediaFile(kData + "compose.gif");
  bytes.resize(bytes.size() - 8);
  const GifAnimation animation = GifAnimation::Decode(bytes);
  EXPECT_EQ(animation.FrameCount(), 3);
}

TEST(GifAnimationTest, CountlessTinyFramesStopAtThePixelBudget) {
  // A 1x1 screen with two colours, then 1x1 frames: each costs its pixel and its bookkeeping,
  // so a file of far more frames than the budget allows keeps only what fits.
  std::vector<std::uint8_t> bytes = {'G',  'I', 'F', '8', '9', 'a', 1,    0,    1,   0,
                                     0x80, 0,   0,   0,   0,   0,   0xFF, 0xFF, 0xFF};
  const int kFrames = 200000;
  for (int i = 0; i < kFrames; ++i) {
    // Image descriptor at (0,0), 1x1, no local colours; LZW minimum code size 2 and the codes
    // clear, 0, end packed into two bytes.
    bytes.insert(bytes.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0});
  }
  bytes.push_back(0x3B);
  const GifAnimation animation = GifAnimation::Decode(bytes);
  EXPECT_GT(animation.FrameCount(), 1000);
  EXPECT_LT(animation.FrameCount(), kFrames);
}

TEST(GifAnimationTest, Failures) {
  struct Row {
    const char* file;
    const char* message;
  };
  for (const Row row :
       {Row{"truncated.gif", "GIF encoded data is corrupt"},
        Row{"unknown_version.gif", "Unknown GIF version"},
        Row{"huge_screen.gif", "GIF image is too large"}, Row{"hall.jpg", "Unknown GIF version"}}) {
    try {
      LoadGifAnimation(kData + row.file);
      ADD_FAILURE() << row.file << " loaded";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), row.message) << row.file;
    }
  }
  EXPECT_THROW(LoadGifAnimation(kData + "absent.gif"), Error);
}

}  // namespace
}  // namespace tw::media
