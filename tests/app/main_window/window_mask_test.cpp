// The region of a window's outline and the mask component's on and off states, on real
// top-level widgets. How a mask bitmap gives the outline: tests/skin_layout/window_shape_test.
#include <QWidget>
#include <cmath>

#include "app/app_test_support.h"
#include "app/main_window/window_mask.h"

namespace tw::app {
namespace {

// An outline of a disc of radius r centred in a w x h window.
skin::WindowShape Disc(int width, int height, int radius) {
  skin::WindowShape shape = skin::WindowShape::Empty(width, height);
  const double cx = (width - 1) / 2.0;
  const double cy = (height - 1) / 2.0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (std::hypot(x - cx, y - cy) <= radius) {
        shape.SetInside(x, y);
      }
    }
  }
  return shape;
}

TEST(RegionOf, HoldsExactlyTheInsidePixels) {
  const skin::WindowShape disc = Disc(41, 31, 12);
  const QRegion region = RegionOf(disc);
  for (int y = 0; y < disc.height; ++y) {
    for (int x = 0; x < disc.width; ++x) {
      ASSERT_EQ(region.contains(QPoint(x, y)), disc.Inside(x, y)) << x << "," << y;
    }
  }
  EXPECT_TRUE(RegionOf(skin::WindowShape::Empty(30, 20)).isEmpty()) << "no pixel inside";
}

TEST(WindowMaskComponent, OnRemovesTitleBarSizesAndClipsOffRestores) {
  QWidget window;
  window.resize(300, 200);
  window.show();
  WindowMask mask(&window);
  mask.SetActive(false);
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::FramelessWindowHint));

  mask.SetShape(Disc(120, 80, 30));
  EXPECT_TRUE(window.mask().isEmpty()) << "the outline alone switches nothing on";
  mask.SetActive(true);
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(window.size(), QSize(120, 80));
  EXPECT_EQ(window.mask(), RegionOf(Disc(120, 80, 30)));
  EXPECT_TRUE(window.isVisible()) << "switching the frame must not hide the window";

  // On to on: a new outline is applied at once.
  mask.SetShape(Disc(60, 60, 10));
  EXPECT_EQ(window.size(), QSize(60, 60));
  EXPECT_EQ(window.mask(), RegionOf(Disc(60, 60, 10)));

  mask.SetActive(false);
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(window.mask().isEmpty());
  EXPECT_TRUE(window.isVisible());
}

TEST(WindowMaskComponent, OutlineWithoutPixelsIsFramelessUnclippedRectangle) {
  QWidget window;
  WindowMask mask(&window);
  mask.SetShape(skin::WindowShape::Empty(50, 40));
  mask.SetActive(true);
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(window.size(), QSize(50, 40));
  EXPECT_TRUE(window.mask().isEmpty());
  EXPECT_FALSE(window.isVisible()) << "a hidden window stays hidden";
}

}  // namespace
}  // namespace tw::app
