/*
 * Tests the pictures built into the program for use in place of skin files: the raised button face
 * shared by every button name, the warning triangle and the item placeholder. It also tests the
 * helpers that make one exact colour transparent. Names are looked up without regard to letter
 * case, and an unknown or empty name gives a null image.
 */
#include "skin/builtin_pictures.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::skin {
namespace {

// The face as described pixel by pixel: the edge rows and columns, counted from the outside.
QRgb ExpectedFacePixel(int x, int y) {
  const int w = kButtonFaceWidth;
  const int h = kButtonFaceHeight;
  // Order matters: the bottom and right edges are checked first, so with w = 27 the pixel (26, 0)
  // is black although y is 0, and (1, 23) is grey 128 before the x == 1 rule can make it light.
  if (x == w - 1 || y == h - 1)
    return qRgb(0, 0, 0);  // outermost bottom and right
  if (x == 0 || y == 0)
    return qRgb(255, 255, 255);  // outer top and left
  if (x == w - 2 || y == h - 2)
    return qRgb(128, 128, 128);  // inner bottom and right
  if (x == 1 || y == 1)
    return qRgb(223, 223, 223);  // next row and column inside
  return qRgb(192, 192, 192);
}

TEST(BuiltinPictures, ButtonFaceIsThePlainRaisedFace) {
  const QImage face = BuiltinPicture("BUTC");
  ASSERT_EQ(face.size(), QSize(27, 25));
  // 24 bits per pixel: the face has no alpha channel.
  EXPECT_EQ(face.depth(), 24);
  for (int y = 0; y < face.height(); ++y) {
    for (int x = 0; x < face.width(); ++x) {
      ASSERT_EQ(face.pixel(x, y), ExpectedFacePixel(x, y)) << "at " << x << "," << y;
    }
  }
  // The corners the description names outright.
  EXPECT_EQ(face.pixel(26, 0), qRgb(0, 0, 0));
  EXPECT_EQ(face.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(face.pixel(13, 12), qRgb(192, 192, 192));
}

TEST(BuiltinPictures, AllTwentySixButtonNamesGiveTheSameFace) {
  const QImage face = BuiltinPicture("BUTC");
  const auto names = BuiltinPictureNames();
  // Of the 28 names, the first 26 must all give the button face; the other two are not checked
  // here.
  ASSERT_EQ(names.size(), 28u);
  for (std::size_t i = 0; i < 26; ++i) {
    EXPECT_EQ(BuiltinPicture(names[i]), face) << names[i];
  }
  EXPECT_EQ(BuiltinPicture("butitem2"), face) << "names ignore letter case";
  EXPECT_TRUE(BuiltinPicture("BUTX").isNull());
  EXPECT_TRUE(BuiltinPicture("").isNull());
}

TEST(BuiltinPictures, WarningIsDrawnWithItsRedBackgroundTransparent) {
  const QImage warning = BuiltinPicture("BUTUWAGA");
  ASSERT_EQ(warning.size(), QSize(17, 17));
  EXPECT_EQ(warning.depth(), 24);
  // Pure red fills the corners outside the triangle; the centre is the black exclamation mark.
  EXPECT_EQ(warning.pixel(0, 16), qRgb(255, 0, 0));
  EXPECT_EQ(warning.pixel(16, 0), qRgb(255, 0, 0));
  EXPECT_EQ(warning.pixel(8, 8), qRgb(0, 0, 0)) << "the exclamation mark";
  EXPECT_EQ(qRed(warning.pixel(8, 3)), 255) << "yellow near the apex";
  EXPECT_GT(qGreen(warning.pixel(8, 3)), 200);

  // Every pure red pixel must become fully transparent, and no other pixel may. The counts show
  // that both background and triangle are substantial: more than 60 of each among the 289 pixels.
  const QImage drawn = TransparentWarning(warning);
  int transparent = 0;
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 17; ++x) {
      const bool red = warning.pixel(x, y) == qRgb(255, 0, 0);
      EXPECT_EQ(qAlpha(drawn.pixel(x, y)) == 0, red) << x << "," << y;
      transparent += red ? 1 : 0;
    }
  }
  EXPECT_GT(transparent, 60);
  EXPECT_LT(transparent, 17 * 17 - 60);
}

TEST(BuiltinPictures, ItemPlaceholderLosesExactlyItsWhite) {
  const QImage item = BuiltinPicture("ITEM");
  ASSERT_EQ(item.size(), QSize(32, 32));
  EXPECT_EQ(item.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(item.pixel(31, 31), qRgb(255, 255, 255));
  // Only exactly white pixels lose their opacity; more than 200 of the 1024 pixels must stay
  // opaque.
  const QImage icon = ItemPlaceholderIcon();
  int opaque = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool white = item.pixel(x, y) == qRgb(255, 255, 255);
      ASSERT_EQ(qAlpha(icon.pixel(x, y)) == 0, white) << x << "," << y;
      opaque += white ? 0 : 1;
    }
  }
  EXPECT_GT(opaque, 200) << "the placeholder shows something";
}

TEST(BuiltinPictures, TransparentColourComparesExactly) {
  QImage picture(2, 1, QImage::Format_RGB888);
  picture.setPixel(0, 0, qRgb(255, 255, 255));
  picture.setPixel(1, 0, qRgb(254, 255, 255));
  // A colour differing in one channel by a single step stays fully opaque, alpha 255.
  const QImage out = WithTransparentColour(picture, qRgb(255, 255, 255));
  EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(out.pixel(1, 0)), 255);
}

}  // namespace
}  // namespace tw::skin
