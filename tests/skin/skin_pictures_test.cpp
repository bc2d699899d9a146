/*
 * Checks the skin picture decoders, the colour-name table and the colour rule. A table of fixture
 * files runs each one through the JPEG or the mask decoder and expects either the stated size or a
 * null image, so each decoder must refuse the other formats and cut-off files. Further tests cover
 * empty and zero-filled input, handing back a picture decoded earlier for identical bytes, the 52
 * colour names, the error text of a failed colour, and how stored colour numbers become QColor
 * values through a palette.
 */
#include "skin/skin_pictures.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <ostream>
#include <set>
#include <string>

#include "base/error.h"
#include "skin/colour.h"
#include "skin_layout/skin_model.h"

namespace tw::skin {
namespace {

using testing::Fixture;

// One row of the decoder table; `size` is both the expected result and the switch between
// expecting success and expecting a null image.
struct DecodeCase {
  const char* name;
  const char* fixture;
  bool bmp;    // decode as the mask, else as a JPEG
  QSize size;  // empty: must fail
};

// Gives gtest the row's name, so a failing row is reported by name rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const DecodeCase& c) {
  return os << c.name;
}

// The same fixture appears in several rows under both decoders, so each format is tested once as
// accepted and once as refused by the other decoder.
const DecodeCase kDecodeCases[] = {
    {"progressive_jpeg", "button_blue_30x20.jpg", false, QSize(30, 20)},
    {"baseline_jpeg", "background_200x150.jpg", false, QSize(200, 150)},
    {"truncated_jpeg", "truncated.jpg", false, QSize()},
    {"png_is_no_jpeg", "not_jpeg.png", false, QSize()},
    {"bmp_is_no_jpeg", "mask_400x300.bmp", false, QSize()},
    {"one_bit_bmp", "mask_400x300.bmp", true, QSize(400, 300)},
    {"jpeg_is_no_bmp", "button_blue_30x20.jpg", true, QSize()},
    {"png_is_no_bmp", "not_jpeg.png", true, QSize()},
};

class SkinDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(SkinDecode, AcceptsOnlyItsOwnFormatWhole) {
  const DecodeCase& c = GetParam();
  const auto bytes = Fixture(c.fixture);
  // Fails first when the fixture cannot be read, because an empty vector would otherwise pass the
  // rows that expect a null image.
  ASSERT_FALSE(bytes.empty()) << c.fixture;
  const QImage image = c.bmp ? DecodeSkinBmp(bytes) : DecodeSkinJpeg(bytes);
  // QSize() is invalid and so counts as empty, which marks the rows whose bytes must be refused.
  if (c.size.isEmpty()) {
    EXPECT_TRUE(image.isNull());
  } else {
    EXPECT_EQ(image.size(), c.size);
  }
}

// The row name also names each generated test, so it must stay a valid gtest name: letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Rows, SkinDecode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SkinDecode, EmptyAndZeroFilledBytesFail) {
  EXPECT_TRUE(DecodeSkinJpeg({}).isNull());
  EXPECT_TRUE(DecodeSkinBmp({}).isNull());
  // A hex value that stopped early leaves zeros behind the bytes it decoded.
  auto bytes = Fixture("background_200x150.jpg");
  // Only the bytes from offset 200 onward are cleared, so the start of the file stays as it was
  // and the decoder must still refuse the zeroed rest.
  std::fill(bytes.begin() + 200, bytes.end(), 0);
  EXPECT_TRUE(DecodeSkinJpeg(bytes).isNull());
}

// Pictures decoded lately are handed out again for the same bytes (a load applies the old
// skin once more before the new one); other bytes, even of the same length, never get them.
TEST(SkinDecode, SameBytesGiveTheirOwnPictureAgain) {
  const auto red = Fixture("button_red_30x20.jpg");
  const auto blue = Fixture("button_blue_30x20.jpg");
  const QImage first = DecodeSkinJpeg(red);
  const QImage other = DecodeSkinJpeg(blue);
  const QImage again = DecodeSkinJpeg(red);
  EXPECT_EQ(again, first);
  // Both fixtures are 30x20, so only a pixel value, here at the centre, shows that the blue bytes
  // did not get the red picture back.
  EXPECT_NE(other.pixel(15, 10), first.pixel(15, 10));
  auto changed = red;
  // XOR with 0x01 flips the lowest bit of the middle byte, leaving the length unchanged.
  changed[changed.size() / 2] ^= 0x01;  // the same length, one bit of the scan differs
  // QImage::cacheKey differs between images that do not share data, so a reused picture would show
  // up here as an equal key.
  EXPECT_NE(DecodeSkinJpeg(changed).cacheKey(), first.cacheKey());
  // The bytes were already decoded as a JPEG, so this also checks that the mask decoder does not
  // reuse that picture.
  EXPECT_TRUE(DecodeSkinBmp(red).isNull()) << "the same bytes as another format";
}

TEST(ColourNames, FiftyTwoDistinctNames) {
  EXPECT_EQ(ColourNames().size(), 52u);
  std::set<std::string> lower;
  for (const NamedColour& named : ColourNames()) {
    std::string name(named.name);
    for (char& c : name)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lower.insert(name);
  }
  // Still 52 after folding case means no two names differ only in case, which a case-insensitive
  // lookup needs.
  EXPECT_EQ(lower.size(), 52u);
}

TEST(ColourRule, ThrowsTheIntegerMessage) {
  // A name gives its number; the lower-case system name two lines down shows that case is ignored
  // and that system colours have the top bit 0x80000000 set.
  EXPECT_EQ(StringToColour("clMedGray"), 0xA4A0A0u);
  EXPECT_EQ(StringToColour("clhotlight"), 0x8000001Au);
  // Seven hex digits after the dollar sign are accepted; here they all give zero.
  EXPECT_EQ(StringToColour("$0000000"), 0u);
  // An unknown name is reported with the integer conversion's wording, because after the name
  // lookup fails the text is tried as a number.
  try {
    StringToColour("clSkyBlu");
    FAIL() << "no failure";
  } catch (const tw::Error& e) {
    EXPECT_STREQ(e.what(), "'clSkyBlu' is not a valid integer value");
  }
}

TEST(ColourRule, ResolvesRgbAndSystemColours) {
  int argc = 0;
  // The application object is made before any QPalette, since a default QPalette starts from the
  // application's palette.
  QGuiApplication app(argc, nullptr);
  QPalette palette;
  palette.setColor(QPalette::Button, QColor(11, 22, 33));
  palette.setColor(QPalette::Base, QColor(44, 55, 66));
  palette.setColor(QPalette::Highlight, QColor(77, 88, 99));
  // A stored number is 0xBBGGRR, so 0x0000FF has red in the low byte.
  EXPECT_EQ(ResolveColour(0x0000FF, palette), QColor(255, 0, 0)) << "red in the low byte";
  // 0xE7E1D4 splits into blue E7, green E1 and red D4, giving QColor(212, 225, 231).
  EXPECT_EQ(ResolveColour(0xE7E1D4, palette), QColor(212, 225, 231));
  // System colours take their value from the palette passed in: clBtnFace reads Button, clWindow
  // reads Base and clHighlight reads Highlight.
  EXPECT_EQ(ResolveColour(StringToColour("clBtnFace"), palette), QColor(11, 22, 33));
  EXPECT_EQ(ResolveColour(StringToColour("clWindow"), palette), QColor(44, 55, 66));
  EXPECT_EQ(ResolveColour(StringToColour("clHighlight"), palette), QColor(77, 88, 99));
  // An index with the system bit set but no palette role behind it resolves to black.
  EXPECT_EQ(ResolveColour(0x800000FF, palette), QColor(0, 0, 0)) << "no such system colour";
}

}  // namespace
}  // namespace tw::skin
