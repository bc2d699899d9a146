// The still picture decodes only the part of a large JPEG that shows; on screen nothing may
// differ from drawing the whole picture centred, also after the widget grows and shows more.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cstdlib>

#include <string>

#include "app/widgets/still_image.h"
#include "media/picture.h"

namespace tw::app {
namespace {

const std::string kData = std::string(TW_TEST_DATA_DIR) + "/media/";

class StillImagePart : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "still_image_part_test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
  }

  // The widget's pixels, over a white background.
  static QImage Shown(StillImage& image) {
    image.setAutoFillBackground(true);
    QPalette palette = image.palette();
    palette.setColor(QPalette::Window, Qt::white);
    image.setPalette(palette);
    QImage out(image.size(), QImage::Format_RGB32);
    image.render(&out);
    return out;
  }
  // The whole picture drawn centred on white, as the widget draws it.
  static QImage Expected(const QImage& whole, QSize view) {
    QImage out(view, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage((view.width() - whole.width()) / 2, (view.height() - whole.height()) / 2,
                      whole);
    return out;
  }
};

TEST_F(StillImagePart, LooksAsTheWholePictureCentred) {
  const QImage whole = media::LoadPicture(kData + "wide.jpg");  // 320x240
  StillImage image;
  image.resize(101, 61);  // odd sizes: the centring rounds
  image.LoadFromFile(kData + "wide.jpg");
  EXPECT_EQ(image.PictureSize(), QSize(320, 240));
  EXPECT_LT(image.Picture().width() * image.Picture().height(), 320 * 240) << "a part only";
  EXPECT_EQ(Shown(image), Expected(whole, image.size()));

  image.resize(300, 230);  // shows more than was decoded
  EXPECT_EQ(Shown(image), Expected(whole, image.size()));
  image.resize(400, 300);  // shows it all, with a margin
  EXPECT_EQ(Shown(image), Expected(whole, image.size()));
}

// Zoomed, the widget shows less of the picture, larger: the part decoded is that part, drawn
// as the whole picture would be drawn at that zoom; back at 100 % the widget shows more again.
TEST_F(StillImagePart, ZoomedLooksAsTheWholePictureZoomed) {
  const QImage whole = media::LoadPicture(kData + "wide.jpg");  // 320x240
  StillImage image;
  image.resize(202, 122);
  image.SetZoom(200);
  image.LoadFromFile(kData + "wide.jpg");
  EXPECT_LT(image.Picture().width() * image.Picture().height(), 320 * 240) << "a part only";
  QImage expected(image.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  {
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((202 - 640) / 2, (122 - 480) / 2), QSize(640, 480)), whole);
  }
  const QImage shown = Shown(image);
  int worst = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb a = shown.pixel(x, y);
      const QRgb b = expected.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b))});
    }
  }
  EXPECT_LE(worst, 2) << "the part's edges are smoothed as the whole picture's inside";

  image.SetZoom(100);
  EXPECT_EQ(Shown(image), Expected(whole, image.size()));
}

}  // namespace
}  // namespace tw::app
