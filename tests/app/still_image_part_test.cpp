// The still picture decodes only the part of a large JPEG that shows; on screen nothing may
// differ from drawing the whole picture centred, also after the widget grows and shows more.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <string>

#include "app/still_image.h"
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

}  // namespace
}  // namespace tw::app
