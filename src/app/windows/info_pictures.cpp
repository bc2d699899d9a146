/*
 * Builds the small menu and info-window pictures from text grids: each glyph function holds rows
 * of letters and a palette that maps letters to colours, and FromGrid paints one pixel per letter
 * into a QImage of the format it is given. KeyedByBottomLeft then turns an opaque picture into
 * ARGB with the colour of its bottom-left pixel made fully transparent, as the welcome window's
 * buttons do before setting their icons. Grids and palettes are static constexpr, so calls share
 * no mutable state and each returns a fresh image.
 */
#include "app/windows/info_pictures.h"

#include <array>
#include <string_view>

namespace tw::app {
namespace {

// One palette letter and the colour it paints; a grid letter matches only by exact, case-sensitive
// equality, so 'p' and 'P' in ReadmeGlyph are different colours.
struct PaletteEntry {
  char key;
  QRgb colour;
};

// Paints one picture from rows of palette letters; every row must be `width` letters long
// and every letter must be in the palette (checked by the tests through the picture sizes).
template <std::size_t Rows, std::size_t Colours>
QImage FromGrid(const std::array<std::string_view, Rows>& rows,
                const std::array<PaletteEntry, Colours>& palette, QImage::Format format) {
  // The width comes from the first row alone: a shorter row leaves its remaining pixels at the
  // fill colour, and letters past the width in a longer row are skipped. For example, rows of 16
  // and 14 letters give a 16-wide image whose short row ends in two black pixels.
  const int width = static_cast<int>(rows.front().size());
  QImage image(width, static_cast<int>(Rows), format);
  // Filling first means a letter with no palette entry leaves a black pixel instead of
  // uninitialised image memory.
  image.fill(Qt::black);
  for (std::size_t y = 0; y < Rows; ++y) {
    const std::string_view row = rows[y];
    for (int x = 0; x < width && x < static_cast<int>(row.size()); ++x) {
      // Linear search over at most six entries; with a duplicate key the first entry wins because
      // of the break.
      for (const PaletteEntry& entry : palette) {
        if (entry.key == row[static_cast<std::size_t>(x)]) {
          image.setPixel(x, static_cast<int>(y), entry.colour);
          break;
        }
      }
    }
  }
  return image;
}

// The sixteen-colour pictures are limited to the classic 16-colour set.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kMaroon = 0xFF800000;
constexpr QRgb kOlive = 0xFF808000;
constexpr QRgb kNavy = 0xFF000080;
constexpr QRgb kPurple = 0xFF800080;
constexpr QRgb kTeal = 0xFF008080;
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kSilver = 0xFFC0C0C0;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kLime = 0xFF00FF00;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kFuchsia = 0xFFFF00FF;
constexpr QRgb kWhite = 0xFFFFFFFF;

}  // namespace

// The only picture built as Format_RGB888 and the only one using colours outside the named
// sixteen.
QImage OpenGameGlyph() {
  static constexpr std::array<std::string_view, 16> kRows = {
      "rrrrrrrrrrrrrrrr",  //
      "rrrrrrrrrbbbrrrr",  //
      "rrrrrrrrbrrrbrrr",  //
      "rrrrrrrrrrrrrbrb",  //
      "rkkkkrrrrrrrrbbr",  //
      "kyyyykrrrrrrrbbb",  //
      "kyyyyykkkkkkkrrr",  //
      "kywwwwwwwwwwykrr",  //
      "kywkkkkkkkkkkkkk",  //
      "kywkoooooooooook",  //
      "kykoooooooooookr",  //
      "kykoooooooooookr",  //
      "kkoooooooooookrr",  //
      "kkoooooooooookrr",  //
      "kkkkkkkkkkkkkrrr",  //
      "rrrrrrrrrrrrrrrr",  //
  };
  // 24-bit colours: warm yellows for the folder, a deep blue arrow.
  static constexpr std::array<PaletteEntry, 6> kPalette = {{
      {'r', kRed},
      {'k', kBlack},
      {'y', 0xFFF0D060},
      {'o', 0xFFD8A830},
      {'w', 0xFFFFF4C8},
      {'b', 0xFF1840C0},
  }};
  return FromGrid(kRows, kPalette, QImage::Format_RGB888);
}

// Two colours only; its bottom-left letter is 'g', so keying drops the whole silver background and
// leaves the black figure.
QImage AuthorGlyph() {
  static constexpr std::array<std::string_view, 16> kRows = {
      "gggggggggggggggg",  //
      "gggggggkkggggggg",  //
      "ggggggkkkkgggggg",  //
      "ggggggkkkkgggggg",  //
      "gggggggkkggggggg",  //
      "gggggkkkkkkggggg",  //
      "ggggkkkkkkkkgggg",  //
      "ggggkgkkkkgkgggg",  //
      "ggggkgkkkkgkgggg",  //
      "ggggkgkkkkgkgggg",  //
      "ggggggkkkkgggggg",  //
      "ggggggkggkgggggg",  //
      "ggggggkggkgggggg",  //
      "ggggggkggkgggggg",  //
      "gggggkkggkkggggg",  //
      "gggggggggggggggg",  //
  };
  static constexpr std::array<PaletteEntry, 2> kPalette = {{{'g', kSilver}, {'k', kBlack}}};
  return FromGrid(kRows, kPalette, QImage::Format_RGB32);
}

// The only grid 18 letters wide and high; its bottom-left letter is 'r', so the red border and
// background become transparent.
QImage ReadmeGlyph() {
  static constexpr std::array<std::string_view, 18> kRows = {
      "rrrrrrrrrrrrrrrrrr",  //
      "rkkkkkkkkkkkkkkrrr",  //
      "rkPpppppppppppkkrr",  //
      "rkPpppppppppppkwkr",  //
      "rkPppppyyyppppkwkr",  //
      "rkPpppyypyypppkwkr",  //
      "rkPppppppyypppkwkr",  //
      "rkPpppppyyppppkwkr",  //
      "rkPpppppypppppkwkr",  //
      "rkPpppppypppppkwkr",  //
      "rkPpppppppppppkwkr",  //
      "rkPpppppypppppkwkr",  //
      "rkPpppppppppppkwkr",  //
      "rkPpppppppppppkwkr",  //
      "rkPpppppppppppkwkr",  //
      "rkPpppppppppppkwkr",  //
      "rrkkkkkkkkkkkkkkkr",  //
      "rrrrrrrrrrrrrrrrrr",  //
  };
  // 'p' and 'P' are separate keys, giving the book a two-tone purple and fuchsia face.
  static constexpr std::array<PaletteEntry, 6> kPalette = {{
      {'r', kRed},
      {'k', kBlack},
      {'p', kPurple},
      {'P', kFuchsia},
      {'y', kYellow},
      {'w', kWhite},
  }};
  return FromGrid(kRows, kPalette, QImage::Format_RGB32);
}

// Each palette is local, so a letter can mean a different colour per picture: here 'k' paints
// grey, not black.
QImage AboutGlyph() {
  static constexpr std::array<std::string_view, 16> kRows = {
      "oooooooooooooooo",  //
      "oooooknnnnkooooo",  //
      "oooknwwwwwwnkooo",  //
      "ooknwwwbbwwwwnko",  //
      "oknwwwwbbwwwwwno",  //
      "oknwwwwwwwwwwwno",  //
      "knwwwwbbbwwwwwwn",  //
      "knwwwwwbbwwwwwwn",  //
      "knwwwwwbbwwwwwwn",  //
      "knwwwwwbbwwwwwwn",  //
      "oknwwwwbbwwwwwno",  //
      "oknwwwbbbbwwwwno",  //
      "ooknwwwwwwwwwnko",  //
      "oooknwwwwwwnkooo",  //
      "oooooknnnnkooooo",  //
      "oooooooooooooooo",  //
  };
  static constexpr std::array<PaletteEntry, 5> kPalette = {{
      {'o', kOlive},
      {'k', kGrey},
      {'n', kNavy},
      {'w', kWhite},
      {'b', kBlue},
  }};
  return FromGrid(kRows, kPalette, QImage::Format_RGB32);
}

// Here 'w' paints silver, not white.
QImage ExitGlyph() {
  static constexpr std::array<std::string_view, 16> kRows = {
      "oooooooooooooooo",  //
      "ookkkkkkkkoooooo",  //
      "ookmmmmmmkoooooo",  //
      "ookmmmmmmkoooooo",  //
      "ookmmmmmmkoooooo",  //
      "ookmmmmmmkooLooo",  //
      "ookmmmmmmkooLLoo",  //
      "ookmmmmywkLLLLLo",  //
      "ookmmmmmmkooLLoo",  //
      "ookmmmmmmkooLooo",  //
      "ookmmmmmmkoooooo",  //
      "ookmmmmmmkoooooo",  //
      "ookmmmmmmkoooooo",  //
      "ookkkkkkkkoooooo",  //
      "oooooooooooooooo",  //
      "oooooooooooooooo",  //
  };
  static constexpr std::array<PaletteEntry, 6> kPalette = {{
      {'o', kOlive},
      {'k', kBlack},
      {'m', kMaroon},
      {'y', kYellow},
      {'w', kSilver},
      {'L', kLime},
  }};
  return FromGrid(kRows, kPalette, QImage::Format_RGB32);
}

// Eleven rows of fourteen letters make a 14 x 11 image; the teal first and last rows are the
// colour that keying removes.
QImage MailGlyph() {
  static constexpr std::array<std::string_view, 11> kRows = {
      "tttttttttttttt",  //
      "kkkkkkkkkkkkkk",  //
      "kkwwwwwwwwwwkk",  //
      "kwkwwwwwwwwkwk",  //
      "kwwkwwwwwwkwwk",  //
      "kwwwkwwwwkwwwk",  //
      "kwwwwkkkkwwwwk",  //
      "kwwwwwwwwwwwwk",  //
      "kwwwwwwwwwwwwk",  //
      "kkkkkkkkkkkkkk",  //
      "tttttttttttttt",  //
  };
  static constexpr std::array<PaletteEntry, 3> kPalette = {{
      {'t', kTeal},
      {'k', kNavy},
      {'w', kWhite},
  }};
  return FromGrid(kRows, kPalette, QImage::Format_RGB32);
}

QImage KeyedByBottomLeft(const QImage& image) {
  // Checked before reading pixel (0, height - 1), which would be out of range on a null image.
  if (image.isNull())
    return image;
  // Converting first gives every pixel a 32-bit QRgb whose alpha can be set to zero, and lets each
  // scan line be walked as an array of QRgb.
  QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
  // The key is read after conversion, so it is in the same opaque form that every other converted
  // pixel is compared in.
  const QRgb transparent = keyed.pixel(0, keyed.height() - 1);
  for (int y = 0; y < keyed.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
    for (int x = 0; x < keyed.width(); ++x) {
      // Only an exact match is cleared; a pixel differing by one step in any channel stays opaque.
      // Zero is fully transparent black.
      if (line[x] == transparent)
        line[x] = 0;
    }
  }
  return keyed;
}

}  // namespace tw::app
