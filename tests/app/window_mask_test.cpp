// The outline region of a mask bitmap and the mask component's on and off states, on real
// top-level widgets.
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "app/window_mask.h"
#include "app_test_support.h"

namespace tw::app {
namespace {

// White background with a black disc of radius r centred in a w x h bitmap.
QImage DiscBitmap(int width, int height, int radius) {
  // The RGB32 format lets pixels be compared as plain colours, both here and in the row scan
  // below.
  QImage bitmap(width, height, QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  // The centre sits at (w-1)/2 so that the disc is symmetric about the middle pixel. For 41x31 the
  // centre is (20, 15), which the disc test checks is inside the region.
  const double cx = (width - 1) / 2.0;
  const double cy = (height - 1) / 2.0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (std::hypot(x - cx, y - cy) <= radius) {
        bitmap.setPixel(x, y, qRgb(0, 0, 0));
      }
    }
  }
  return bitmap;
}

// The rectangles of row y of `region`, left to right.
std::vector<QRect> RowRects(const QRegion& region, int y, int width) {
  // Intersecting with a rectangle one pixel high and the full bitmap width leaves only that row's
  // rectangles.
  const QRegion row = region.intersected(QRect(0, y, width, 1));
  return std::vector<QRect>(row.begin(), row.end());
}

// The expected run is found by collecting pixels that differ from the top-left pixel, which is
// background white. Because a disc row is one unbroken run, the region must give exactly one
// rectangle per row that holds black. A row without black must give none.
TEST(RegionFromBitmap, DiscIsExactRowByRow) {
  const QImage bitmap = DiscBitmap(41, 31, 12);
  const QRegion region = RegionFromBitmap(bitmap);
  for (int y = 0; y < bitmap.height(); ++y) {
    // Expected: exactly the black run of the row, one rectangle of height 1.
    int first = -1;
    int last = -1;
    for (int x = 0; x < bitmap.width(); ++x) {
      if (bitmap.pixel(x, y) != bitmap.pixel(0, 0)) {
        if (first < 0) {
          first = x;
        }
        last = x;
      }
    }
    const std::vector<QRect> rects = RowRects(region, y, bitmap.width());
    if (first < 0) {
      EXPECT_TRUE(rects.empty()) << "row " << y;
      continue;
    }
    // ASSERT rather than EXPECT stops this row's check before rects[0] is read from an empty or
    // longer list.
    ASSERT_EQ(rects.size(), 1u) << "row " << y;
    EXPECT_EQ(rects[0], QRect(QPoint(first, y), QPoint(last, y))) << "row " << y;
  }
  // Opposite corners lie outside the disc, and the middle pixel (20, 15) lies inside it.
  EXPECT_FALSE(region.contains(QPoint(0, 0)));
  EXPECT_FALSE(region.contains(QPoint(40, 30)));
  EXPECT_TRUE(region.contains(QPoint(20, 15)));
}

struct RegionCase {
  const char* name;
  std::function<QImage()> bitmap;
  std::vector<QRect> expected;  // the region's pixels as rectangles; empty = no region
};

// Without this, gtest would print the case as raw bytes. With it, failures name the row.
void PrintTo(const RegionCase& c, std::ostream* os) {
  *os << c.name;
}

class RegionCases : public ::testing::TestWithParam<RegionCase> {};

// The expected rectangles are joined with += so that the comparison is made between two regions.
// The emptiness check ties an empty list to an empty region.
TEST_P(RegionCases, RegionMatches) {
  const RegionCase& c = GetParam();
  const QRegion region = RegionFromBitmap(c.bitmap());
  QRegion expected;
  for (const QRect& rect : c.expected) {
    expected += rect;
  }
  EXPECT_EQ(region, expected);
  EXPECT_EQ(region.isEmpty(), c.expected.empty());
}

// Colour fill for the cases below, in RGB32 unless another format is given.
QImage Filled(int w, int h, QRgb colour, QImage::Format format = QImage::Format_RGB32) {
  QImage image(w, h, format);
  image.fill(colour);
  return image;
}

// The name generator turns each case name into a test name, so the names keep to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, RegionCases,
    ::testing::Values(RegionCase{"empty_bitmap_gives_no_region", [] { return QImage(); }, {}},
                      RegionCase{"one_colour_gives_no_region",
                                 [] { return Filled(30, 20, qRgb(10, 20, 30)); },
                                 {}},
                      RegionCase{"near_white_pixel_belongs_to_window",
                                 [] {
                                   QImage image = Filled(8, 4, qRgb(255, 255, 255));
                                   // One red step away from white is still a different colour, so
                                   // this single pixel must form the region.
                                   image.setPixel(3, 2, qRgb(254, 255, 255));
                                   return image;
                                 },
                                 {QRect(3, 2, 1, 1)}},
                      RegionCase{"run_reaching_right_edge_is_closed",
                                 [] {
                                   // On a black background the red run covers x 3 to 5 of row 1
                                   // and reaches the last column. It must still come back as a
                                   // rectangle 3 wide.
                                   QImage image = Filled(6, 2, qRgb(0, 0, 0));
                                   for (int x = 3; x < 6; ++x) {
                                     image.setPixel(x, 1, qRgb(255, 0, 0));
                                   }
                                   return image;
                                 },
                                 {QRect(3, 1, 3, 1)}},
                      RegionCase{"two_runs_in_one_row_stay_apart",
                                 [] {
                                   QImage image = Filled(9, 1, qRgb(255, 255, 255));
                                   image.setPixel(1, 0, qRgb(0, 0, 0));
                                   image.setPixel(2, 0, qRgb(0, 0, 0));
                                   // Blue differs from the white background as much as black does.
                                   // The white gap between the runs must keep them as two
                                   // rectangles.
                                   image.setPixel(6, 0, qRgb(0, 0, 255));
                                   return image;
                                 },
                                 {QRect(1, 0, 2, 1), QRect(6, 0, 1, 1)}},
                      RegionCase{"one_bit_bitmap_compares_palette_colours",
                                 [] {
                                   // Format_Mono takes palette indexes: fill(0) paints everything
                                   // black from entry 0, and the two pixels set to index 1 are
                                   // white. The expected region follows the palette colours, not
                                   // the index values.
                                   QImage image(4, 3, QImage::Format_Mono);
                                   image.setColor(0, qRgb(0, 0, 0));
                                   image.setColor(1, qRgb(255, 255, 255));
                                   image.fill(0);
                                   image.setPixel(1, 1, 1);
                                   image.setPixel(2, 1, 1);
                                   return image;
                                 },
                                 {QRect(1, 1, 2, 1)}}),
    [](const ::testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

// The mask starts off, with an ordinary frame. Setting a bitmap alone changes nothing. Switching
// on must drop the title bar, resize the window to the bitmap's 120x80, and clip it to the
// bitmap's region.
TEST(WindowMaskComponent, OnRemovesTitleBarSizesAndClipsOffRestores) {
  QWidget window;
  window.resize(300, 200);
  window.show();
  WindowMask mask(&window);
  mask.SetActive(false);
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::FramelessWindowHint));

  mask.SetMask(DiscBitmap(120, 80, 30));
  EXPECT_TRUE(window.mask().isEmpty()) << "the bitmap alone switches nothing on";
  mask.SetActive(true);
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(window.size(), QSize(120, 80));
  EXPECT_EQ(window.mask(), RegionFromBitmap(mask.Mask()));
  // Qt hides a window whose flags change, so the window is expected to come back visible after the
  // switch.
  EXPECT_TRUE(window.isVisible()) << "switching the frame must not hide the window";

  // On to on: a new bitmap is outlined at once.
  mask.SetMask(DiscBitmap(60, 60, 10));
  // While the mask is on, a new 60x60 bitmap resizes and clips the window straight away, with no
  // second switch.
  EXPECT_EQ(window.size(), QSize(60, 60));
  EXPECT_EQ(window.mask(), RegionFromBitmap(mask.Mask()));

  // Switching off must bring the frame back, remove the clip, and keep the window shown.
  mask.SetActive(false);
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(window.mask().isEmpty());
  EXPECT_TRUE(window.isVisible());
}

// A one-colour bitmap gives an empty region, so the window must be frameless and sized 50x40 but
// not clipped. This window was never shown, and switching on must not show it.
TEST(WindowMaskComponent, OneColourBitmapIsFramelessUnclippedRectangle) {
  QWidget window;
  WindowMask mask(&window);
  mask.SetMask(Filled(50, 40, qRgb(0, 0, 0)));
  mask.SetActive(true);
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(window.size(), QSize(50, 40));
  EXPECT_TRUE(window.mask().isEmpty());
  EXPECT_FALSE(window.isVisible()) << "a hidden window stays hidden";
}

}  // namespace
}  // namespace tw::app
