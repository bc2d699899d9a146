// Of a JPEG larger than its view only the part that shows is decoded. That part must hold the
// very pixels of a whole decode, wherever the window lies (the decoder crops and skips in
// blocks, and smooth upsampling looks at neighbouring samples), and a file damaged outside the
// window must still fail as the whole decode fails.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "media/jpeg_decoder.h"
#include "media/media_file.h"
#include "media/picture.h"

namespace tw::media {
namespace {

const std::string kData = std::string(TW_TEST_DATA_DIR) + "/media/";

struct Window {
  const char* name;
  QRect rect;
};

const Window kWindows[] = {
    {"centre", QRect(110, 80, 100, 80)},
    {"top_left_corner", QRect(0, 0, 50, 50)},
    {"odd_offsets_inside_blocks", QRect(37, 53, 61, 47)},
    {"bottom_right_edge", QRect(290, 200, 30, 40)},
    {"one_pixel", QRect(161, 117, 1, 1)},
    {"past_the_picture", QRect(300, 230, 100, 100)},
};

class JpegWindow : public testing::TestWithParam<std::tuple<const char*, Window>> {};

TEST_P(JpegWindow, HoldsThePixelsOfTheWholeDecode) {
  const auto& [file, window] = GetParam();
  const std::vector<std::uint8_t> bytes = ReadMediaFile(kData + file);
  const QImage whole = DecodeJpeg(bytes);
  const JpegPart part = DecodeJpegPart(bytes, [&](const QSize& size) {
    EXPECT_EQ(size, whole.size());
    return window.rect;
  });
  EXPECT_EQ(part.whole_size, whole.size());
  const QRect wanted = window.rect & whole.rect();
  const QRect held(part.origin, part.image.size());
  ASSERT_TRUE(held.contains(wanted))
      << "holds " << held.x() << "," << held.y() << " " << held.width() << "x" << held.height();
  EXPECT_LT(part.image.width() * part.image.height(), whole.width() * whole.height())
      << "a window decodes less than the whole picture";
  int different = 0;
  for (int y = wanted.top(); y <= wanted.bottom(); ++y) {
    for (int x = wanted.left(); x <= wanted.right(); ++x) {
      different += part.image.pixel(x - part.origin.x(), y - part.origin.y()) != whole.pixel(x, y);
    }
  }
  EXPECT_EQ(different, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, JpegWindow,
                         testing::Combine(testing::Values("wide.jpg", "wide_progressive.jpg"),
                                          testing::ValuesIn(kWindows)),
                         [](const auto& row) {
                           const std::string file = std::get<0>(row.param);
                           return (file == "wide.jpg" ? std::string("baseline_")
                                                      : std::string("progressive_")) +
                                  std::get<1>(row.param).name;
                         });

TEST(JpegWindow, DamageOutsideTheWindowStillFails) {
  const std::vector<std::uint8_t> cut = ReadMediaFile(kData + "wide_cut.jpg");
  std::string whole_error;
  try {
    DecodeJpeg(cut);
  } catch (const Error& error) {
    whole_error = error.what();
  }
  ASSERT_FALSE(whole_error.empty());
  try {
    DecodeJpegPart(cut, [](const QSize&) { return QRect(0, 0, 40, 40); });  // the top rows
    ADD_FAILURE() << "a cut file decoded";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), whole_error);
  }
}

TEST(ShownPicture, LargeJpegKeepsOnlyThePartAViewShows) {
  const ShownPicture shown = LoadPictureFor(kData + "wide.jpg", QSize(100, 60));
  EXPECT_EQ(shown.whole_size, QSize(320, 240));
  EXPECT_TRUE(QRect(shown.origin, shown.image.size()).contains(QRect(110, 90, 100, 60)));
  EXPECT_NE(shown.jpeg, nullptr) << "the bytes stay for a larger view";
  const ShownPicture larger = ReshowPicture(shown, QSize(300, 200));
  EXPECT_TRUE(QRect(larger.origin, larger.image.size()).contains(QRect(10, 20, 300, 200)));
  // Smaller pictures, and views that show it all, are decoded whole.
  EXPECT_EQ(LoadPictureFor(kData + "wide.jpg", QSize(400, 300)).image.size(), QSize(320, 240));
  EXPECT_EQ(LoadPictureFor(kData + "hall.bmp", QSize(2, 2)).image.size(), QSize(6, 4));
  EXPECT_THROW(LoadPictureFor(kData + "wide_cut.jpg", QSize(10, 10)), Error);
}

}  // namespace
}  // namespace tw::media
