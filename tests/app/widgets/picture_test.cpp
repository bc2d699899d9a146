// The picture widgets on Qt's offscreen platform: the still image keeps its picture on a
// failed load and draws centred; the animator runs on its timer, loops and stops when emptied.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTest>

#include <string>

#include "app/widgets/animated_image.h"
#include "app/widgets/still_image.h"
#include "base/error.h"

namespace tw::app {
namespace {

const std::string kData = std::string(TW_TEST_DATA_DIR) + "/media/";

class PictureWidgetTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "picture_test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
  }

  // What the widget shows, painted over a solid background.
  static QImage Grab(QWidget& widget) {
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget.setPalette(palette);
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(PictureWidgetTest, StillImageKeepsThePictureOnAFailedLoad) {
  StillImage image;
  image.resize(10, 8);
  image.LoadFromFile(kData + "hall.bmp");
  const QImage before = image.Picture();
  for (const char* broken : {"truncated.jpg", "absent.bmp", "hall.png", "not_a_bitmap.bmp"}) {
    EXPECT_THROW(image.LoadFromFile(kData + broken), Error) << broken;
    EXPECT_EQ(image.Picture(), before) << broken;
  }
  // A .GIF in capitals reaches the still loader and loads as a still picture.
  image.LoadFromFile(kData + "hall.GIF");
  EXPECT_EQ(image.Picture().size(), QSize(6, 4));
}

TEST_F(PictureWidgetTest, StillImageIsCentredAndCutOffEqually) {
  StillImage image;
  image.resize(10, 8);
  image.LoadFromFile(kData + "hall.bmp");  // 6x4: left half red, right half blue
  QImage shown = Grab(image);
  EXPECT_EQ(shown.pixel(1, 3), qRgb(255, 255, 255));  // margin of 2 on each side
  EXPECT_EQ(shown.pixel(2, 2), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(7, 5), qRgb(0, 0, 255));
  EXPECT_EQ(shown.pixel(8, 5), qRgb(255, 255, 255));

  image.resize(2, 2);  // smaller than the picture: the middle 2x2 shows, red | blue
  shown = Grab(image);
  EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(1, 1), qRgb(0, 0, 255));
}

TEST_F(PictureWidgetTest, AnimationRunsLoopsAndStopsWhenEmptied) {
  AnimatedImage animation;
  animation.resize(8, 8);
  animation.show();
  animation.LoadFromFile(kData + "compose.gif");
  EXPECT_EQ(animation.FrameIndex(), 0);
  EXPECT_TRUE(animation.IsAnimating());
  // 4 frames of 100 ms: within a second the index must have come round to 0 again.
  int highest = 0;
  bool wrapped = false;
  wrapped = QTest::qWaitFor(
      [&] {
        highest = std::max(highest, animation.FrameIndex());
        wrapped = wrapped || (highest == 3 && animation.FrameIndex() == 0);
        return wrapped;
      },
      3000);
  EXPECT_TRUE(wrapped) << "highest frame " << highest;
  // Transparent areas let the background through: frame 2 at the top left is clear.
  while (animation.FrameIndex() != 2)
    animation.ShowNextFrame();
  const QImage shown = Grab(animation);
  EXPECT_EQ(shown.pixel(2, 2), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(5, 2), qRgb(255, 0, 0));

  animation.Clear();
  EXPECT_EQ(animation.FrameIndex(), -1);
  EXPECT_FALSE(animation.IsAnimating());
  animation.ShowNextFrame();  // a late tick has nothing to show
  EXPECT_EQ(animation.FrameIndex(), -1);
}

TEST_F(PictureWidgetTest, OneFrameStandsStillAndAFailedLoadLeavesItEmpty) {
  AnimatedImage animation;
  animation.LoadFromFile(kData + "single.gif");
  EXPECT_EQ(animation.FrameIndex(), 0);
  EXPECT_FALSE(animation.IsAnimating());
  EXPECT_THROW(animation.LoadFromFile(kData + "absent.gif"), Error);
  EXPECT_EQ(animation.FrameIndex(), -1);
  EXPECT_EQ(animation.FrameCount(), 0);
}

}  // namespace
}  // namespace tw::app
