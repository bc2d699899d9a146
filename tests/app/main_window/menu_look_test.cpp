// The flat popup menu on the offscreen platform: derived colours, item sizes, and the drawing
// checked on rendered images.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <set>
#include <vector>

#include "app/app_test_support.h"
#include "app/main_window/menu_look.h"

namespace tw::app {
namespace {

// The displayable value of a channel with `levels` + 1 steps nearest to `value`, found by
// trying every step against the exact value.
int NearestLevel(int value, int levels) {
  // best starts at step 0 and moves only on a strictly smaller distance, so a value exactly
  // halfway between two steps keeps the lower one.
  int best = 0;
  for (int k = 1; k <= levels; ++k) {
    if (std::abs(k * 255.0 / levels - value) < std::abs(best * 255.0 / levels - value))
      best = k;
  }
  // Turns the step back into a 0..255 value, rounding half up. For example, 249 on 31 steps picks
  // step 30 (≈246.8), and (30 × 255 + 15) / 31 gives 247.
  return (best * 255 + levels / 2) / levels;
}

// One row of the Lighten table: a name used as the test's suffix, the colour, the percentage and
// the colour expected.
struct LightenCase {
  const char* name;
  QColor input;
  int percent;
  QColor expected;
};

class LightenTable : public ::testing::TestWithParam<LightenCase> {};

TEST_P(LightenTable, MovesEachChannelTowardsWhite) {
  EXPECT_EQ(Lighten(GetParam().input, GetParam().percent), GetParam().expected);
}

// Every row fits channel + (255 − channel) × percent / 100, rounded half up. For example, 0 by 30
// is 76.5 → 77, and 212 by 86 is 248.98 → 249.
INSTANTIATE_TEST_SUITE_P(
    Rows, LightenTable,
    ::testing::Values(
        LightenCase{"black_by_30_rounds_half_up", QColor(0, 0, 0), 30, QColor(77, 77, 77)},
        LightenCase{"white_stays_white", QColor(255, 255, 255), 86, QColor(255, 255, 255)},
        LightenCase{"channels_move_independently", QColor(212, 208, 200), 86,
                    QColor(249, 248, 247)},
        LightenCase{"zero_percent_is_identity", QColor(10, 36, 106), 0, QColor(10, 36, 106)},
        LightenCase{"highlight_by_68", QColor(10, 36, 106), 68, QColor(177, 185, 207)}),
    [](const ::testing::TestParamInfo<LightenCase>& row) { return std::string(row.param.name); });

// Only these four roles are set; the rest of the palette keeps its defaults, and the tests below
// read only these four.
QPalette ClassicPalette() {
  QPalette palette;
  palette.setColor(QPalette::Button, QColor(212, 208, 200));
  palette.setColor(QPalette::Highlight, QColor(10, 36, 106));
  palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
  palette.setColor(QPalette::Dark, QColor(128, 128, 128));
  return palette;
}

TEST(FlatMenuColours, DeepDisplayLightensSystemColours) {
  // At depth 32 the colours come out exactly as derived. item_background is Button lightened by
  // 86, selected_fill is Highlight lightened by 68 (both rows of the table above), and separator
  // is Dark lightened by 25: 128 + 127 × 0.25 = 159.75 → 160.
  const FlatMenuColours colours = DeriveFlatMenuColours(ClassicPalette(), 32);
  EXPECT_EQ(colours.item_background, QColor(249, 248, 247));
  EXPECT_EQ(colours.icon_column, QColor(219, 216, 209));
  EXPECT_EQ(colours.selected_fill, QColor(177, 185, 207));
  EXPECT_EQ(colours.selected_border, QColor(10, 36, 106));
  EXPECT_EQ(colours.text, QColor(0, 0, 0));
  EXPECT_EQ(colours.disabled_text, QColor(141, 141, 141));
  EXPECT_EQ(colours.separator, QColor(160, 160, 160));
}

TEST(FlatMenuColours, SixteenBitDisplayShowsNearestColour) {
  // At depth 16 the expected colour is snapped as if to 5-6-5 bits, with 31 steps for red and blue
  // and 63 for green. The background (249, 248, 247) becomes (247, 247, 247).
  const FlatMenuColours colours = DeriveFlatMenuColours(ClassicPalette(), 16);
  const QColor wanted = Lighten(QColor(212, 208, 200), 86);
  EXPECT_EQ(colours.item_background,
            QColor(NearestLevel(wanted.red(), 31), NearestLevel(wanted.green(), 63),
                   NearestLevel(wanted.blue(), 31)));
  const QColor separator = Lighten(QColor(128, 128, 128), 25);
  EXPECT_EQ(colours.separator,
            QColor(NearestLevel(separator.red(), 31), NearestLevel(separator.green(), 63),
                   NearestLevel(separator.blue(), 31)));
}

TEST(FlatMenuColours, FifteenBitDisplayUsesPlainColours) {
  // At depth 15 nothing is lightened: white and the palette's own Button, Highlight and Dark are
  // used as they are.
  const FlatMenuColours colours = DeriveFlatMenuColours(ClassicPalette(), 15);
  EXPECT_EQ(colours.item_background, QColor(Qt::white));
  EXPECT_EQ(colours.icon_column, QColor(212, 208, 200));
  EXPECT_EQ(colours.selected_fill, QColor(Qt::white));
  EXPECT_EQ(colours.selected_border, QColor(10, 36, 106));
  EXPECT_EQ(colours.disabled_text, QColor(128, 128, 128));
  EXPECT_EQ(colours.separator, QColor(128, 128, 128));
}

// A flat menu with the main window's nine items, laid out and rendered like an open popup.
class OpenMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh menu for each test, so font changes made by one test do not reach the next.
    menu = std::make_unique<FlatMenu>();
    // Text without antialiasing, so text pixels carry exactly the pen colour.
    QFont font = menu->font();
    // Without antialiasing, a pixel equal to the text colour can only be text, which the pixel
    // scans below rely on.
    font.setStyleStrategy(QFont::NoAntialias);
    menu->setFont(font);
    // AddMainMenuItems returns the handles to the actions that the tests look up by name.
    items = AddMainMenuItems(*menu);
  }
  void TearDown() override { menu.reset(); }

  QImage Render() {
    // The menu pops up only when hidden, so a second call grabs the same open popup and keeps its
    // active action.
    if (!menu->isVisible())
      menu->popup(QPoint(0, 0));
    // Lets pending layout and paint events run before the grab.
    QCoreApplication::processEvents();
    // RGB32 makes every pixel opaque, so pixel() compares equal to the QRgb of an opaque colour.
    return menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Every colour inside `rect` of `image`.
  static std::set<QRgb> ColoursIn(const QImage& image, const QRect& rect) {
    std::set<QRgb> colours;
    // QRect's bottom() and right() are inclusive, hence the <= bounds.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x)
        colours.insert(image.pixel(x, y));
    }
    return colours;
  }

  // The glyph's place inside an item's rectangle when it is not selected.
  static QPoint GlyphAt(const QRect& item, const QImage& glyph) {
    // Centred across the icon column and placed four pixels below the item's top, which matches
    // the 4 added to the glyph heights in the item height test.
    return {item.left() + (kIconColumnWidth - glyph.width()) / 2, item.top() + 4};
  }

  std::unique_ptr<FlatMenu> menu;
  MainMenuItems items;
};

TEST_F(OpenMenu, ColoursFollowThePaletteInUse) {
  const FlatMenuColours expected =
      DeriveFlatMenuColours(QApplication::palette(menu.get()), DisplayDepth());
  EXPECT_EQ(menu->Colours().item_background, expected.item_background);
  const QImage image = Render();
  const QRect koniec = menu->actionGeometry(items.quit);
  EXPECT_EQ(image.pixelColor(koniec.left() + 2, koniec.top() + 1), expected.icon_column);
  EXPECT_EQ(image.pixelColor(koniec.right() - 2, koniec.top() + 1), expected.item_background);
  // The icon column covers x from left to left + kIconColumnWidth − 1. These two checks pin its
  // last column and the first background column beside it.
  EXPECT_EQ(image.pixelColor(koniec.left() + kIconColumnWidth, koniec.top() + 1),
            expected.item_background);
  EXPECT_EQ(image.pixelColor(koniec.left() + kIconColumnWidth - 1, koniec.top() + 1),
            expected.icon_column);
  // Some pixel of the quit item's caption carries the exact text colour.
  EXPECT_TRUE(ColoursIn(image, koniec).count(expected.text.rgb()));
}

TEST_F(OpenMenu, SeparatorIsFourPixelsHighWithALineAtMidHeight) {
  // The separator's height must not follow the font, from small to large sizes.
  for (const int pixel_size : {8, 13, 30}) {
    QFont font = menu->font();
    font.setPixelSize(pixel_size);
    menu->setFont(font);
    EXPECT_EQ(menu->actionGeometry(items.first_separator).height(), kSeparatorHeight) << pixel_size;
    EXPECT_EQ(menu->actionGeometry(items.second_separator).height(), kSeparatorHeight)
        << pixel_size;
  }
  const QImage image = Render();
  const QRect separator = menu->actionGeometry(items.first_separator);
  // Two rows below the top is the middle of the four-pixel separator.
  const int line_y = separator.top() + 2;
  const QColor line = menu->Colours().separator;
  // The line starts seven pixels right of the icon column and runs to the item's right edge. The
  // pixel at +6 and the row above stay background, so the line is one pixel high and does not
  // reach into the gap.
  EXPECT_EQ(image.pixelColor(separator.left() + kIconColumnWidth + 7, line_y), line);
  EXPECT_EQ(image.pixelColor(separator.right(), line_y), line);
  EXPECT_EQ(image.pixelColor(separator.left() + kIconColumnWidth + 6, line_y),
            menu->Colours().item_background);
  EXPECT_EQ(image.pixelColor(separator.right(), line_y - 1), menu->Colours().item_background);
}

TEST_F(OpenMenu, ItemHeightIsTextAndThreeQuartersButFitsTheGlyph) {
  for (const int pixel_size : {6, 13, 30}) {
    QFont font = menu->font();
    font.setPixelSize(pixel_size);
    menu->setFont(font);
    const int text_height = QFontMetrics(font).height();
    // Text height plus three quarters of it, rounded to nearest. For example, a height of 15 gives
    // 15 + (45 + 2) / 4 = 15 + 11 = 26.
    const int from_text = text_height + (text_height * 3 + 2) / 4;
    EXPECT_EQ(menu->actionGeometry(items.quit).height(), from_text) << pixel_size;
    // Items with a glyph are at least the glyph's height plus 4. At the 6-pixel font that minimum
    // decides the height.
    EXPECT_EQ(menu->actionGeometry(items.readme).height(), std::max(from_text, 18 + 4))
        << pixel_size;
    EXPECT_EQ(menu->actionGeometry(items.game_info).height(), std::max(from_text, 16 + 4))
        << pixel_size;
  }
}

// Whatever the font, every item is drawn whole: the caption and its shortcut stand apart from
// each other and end inside the item, the widest caption included, and the menu is as wide as
// its items and its frame.
TEST_F(OpenMenu, WidestItemIsNotClipped) {
  for (const int pixel_size : {8, 13, 30}) {
    SCOPED_TRACE(pixel_size);
    QFont font = menu->font();
    font.setPixelSize(pixel_size);
    menu->setFont(font);
    // Hiding makes Render pop the menu up again, so it is laid out and drawn with the new font.
    menu->hide();
    const QImage image = Render();
    const QRgb text = menu->Colours().text.rgb();
    // At least the width of a letter between the caption and the shortcut.
    const int least_gap = QFontMetrics(font).horizontalAdvance(QLatin1Char('W'));
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) {
        continue;
      }
      SCOPED_TRACE(action->text().toStdString());
      const QRect item = menu->actionGeometry(action);
      // The popup's width is the item's width plus one frame pixel on each side.
      EXPECT_EQ(menu->sizeHint().width(), item.width() + 2) << "one frame pixel each side";
      // Only the first matching row is needed per column; the break records each column once, in
      // increasing x.
      std::vector<int> inked;  // the columns right of the glyph column that hold text
      for (int x = item.left() + kIconColumnWidth; x <= item.right(); ++x) {
        for (int y = item.top(); y <= item.bottom(); ++y) {
          if (image.pixel(x, y) == text) {
            inked.push_back(x);
            break;
          }
        }
      }
      ASSERT_FALSE(inked.empty());
      // The last inked column must lie left of the item's last two columns.
      EXPECT_LT(inked.back(), item.right() - 1) << "the text ends inside the item";
      int widest_gap = 0;
      for (std::size_t k = 1; k < inked.size(); ++k) {
        // Blank columns between two inked columns. For example, ink at 40 and 52 leaves 11 blank
        // columns.
        widest_gap = std::max(widest_gap, inked[k] - inked[k - 1] - 1);
      }
      // Only captions with a tab have a shortcut, so only they must show a gap at least one 'W'
      // wide.
      if (action->text().contains(QLatin1Char('\t'))) {
        EXPECT_GE(widest_gap, least_gap) << "the caption and the shortcut stand apart";
      }
    }
  }
}

TEST(FlatMenuWidth, AccessMarkTakesNoWidth) {
  // Mnemonic marks at the start, in the middle and before a shortcut; each caption gets fresh
  // menus.
  for (const char* caption : {"&Plik Readme\tCtrl+R", "O progra&mie", "Ko&niec gry\tCtrl+S"}) {
    FlatMenu marked;
    FlatMenu plain;
    QAction* with = marked.addAction(QString::fromUtf8(caption));
    // Removes every '&', giving the same caption without any mark.
    QAction* without = plain.addAction(QString::fromUtf8(caption).remove(u'&'));
    EXPECT_EQ(marked.actionGeometry(with).width(), plain.actionGeometry(without).width())
        << caption;
    EXPECT_EQ(marked.sizeHint(), plain.sizeHint()) << caption;
  }
}

TEST_F(OpenMenu, DisabledReadmeKeepsDisabledLookUnderTheMouse) {
  items.readme->setEnabled(false);
  const QRect item = menu->actionGeometry(items.readme);
  const QImage glyph = ReadmeGlyph();
  // The glyph's bottom-left pixel is taken as its key colour, the colour drawn as transparent.
  const QRgb key = glyph.pixel(0, glyph.height() - 1);
  // The caption area starts one column past the icon column, so glyph pixels are not counted as
  // text.
  const QRect text_area(item.left() + kIconColumnWidth + 1, item.top(),
                        item.width() - kIconColumnWidth - 1, item.height());

  // Opens the popup first, so the mouse move below reaches a visible menu.
  Render();
  for (const bool hovered : {false, true}) {
    if (hovered) {
      QTest::mouseMove(menu.get(), item.center());
      // The mouse move alone is not relied on; the readme item is made active directly and then
      // checked.
      menu->setActiveAction(items.readme);
      ASSERT_EQ(menu->activeAction(), items.readme);
    }
    const QImage image = Render();
    const std::set<QRgb> text_colours = ColoursIn(image, text_area);
    EXPECT_TRUE(text_colours.count(menu->Colours().disabled_text.rgb())) << hovered;
    EXPECT_FALSE(text_colours.count(menu->Colours().text.rgb())) << hovered;
    // Neither the normal text colour nor the selection fill may appear, even while the item is
    // hovered.
    EXPECT_FALSE(text_colours.count(menu->Colours().selected_fill.rgb())) << hovered;
    // Each glyph pixel grey at its channel average plus 90, at most 240; the key colour
    // shows the icon column.
    const QPoint at = GlyphAt(item, glyph);
    for (int y = 0; y < glyph.height(); ++y) {
      for (int x = 0; x < glyph.width(); ++x) {
        const QRgb source = glyph.pixel(x, y);
        const QColor shown = image.pixelColor(at.x() + x, at.y() + y);
        if (source == key) {
          ASSERT_EQ(shown, menu->Colours().icon_column) << x << "," << y << " " << hovered;
        } else {
          // Integer average plus 90, capped at 240. Black gives 90, (10, 20, 31) gives 20 + 90 =
          // 110, and white gives 240.
          const int level = std::min((qRed(source) + qGreen(source) + qBlue(source)) / 3 + 90, 240);
          ASSERT_EQ(shown, QColor(level, level, level)) << x << "," << y << " " << hovered;
        }
      }
    }
  }
}

TEST_F(OpenMenu, EnabledGlyphIsLightenedAndSelectedGlyphShiftsOverItsShadow) {
  const QRect item = menu->actionGeometry(items.game_info);
  const QImage glyph = AuthorGlyph();
  const QPoint at = GlyphAt(item, glyph);
  // (7, 1) is a black pixel of the figure's head; (0, 0) is background grey.
  ASSERT_EQ(glyph.pixel(7, 1), qRgb(0, 0, 0));

  QImage image = Render();
  // Black drawn unselected shows as (77, 77, 77), the value of black lightened by 30 in the table
  // above.
  EXPECT_EQ(image.pixelColor(at + QPoint(7, 1)), QColor(77, 77, 77));
  // The glyph's background pixel at (0, 0) shows the icon column's colour.
  EXPECT_EQ(image.pixelColor(at), menu->Colours().icon_column);

  menu->setActiveAction(items.game_info);
  image = Render();
  const FlatMenuColours& colours = menu->Colours();
  // Filled and outlined, the outline one pixel inside the top and bottom.
  EXPECT_EQ(image.pixelColor(item.left() + 30, item.top() + 1), colours.selected_border);
  EXPECT_EQ(image.pixelColor(item.left() + 30, item.bottom() - 1), colours.selected_border);
  EXPECT_EQ(image.pixelColor(item.left(), item.center().y()), colours.selected_border);
  EXPECT_EQ(image.pixelColor(item.right(), item.center().y()), colours.selected_border);
  EXPECT_EQ(image.pixelColor(item.right() - 3, item.center().y()), colours.selected_fill);
  // The glyph one pixel up and left in its own colours...
  EXPECT_EQ(image.pixelColor(at + QPoint(6, 0)), QColor(0, 0, 0));
  // ...over a shadow two pixels right and down of it.
  const QColor fill = colours.selected_fill;
  // The shadow is the fill darkened by 50, 48 and 50, each channel floored at 0. With fill (177,
  // 185, 207) that is (127, 137, 157).
  const QColor shadow(std::max(fill.red() - 50, 0), std::max(fill.green() - 48, 0),
                      std::max(fill.blue() - 50, 0));
  // The figure's right foot ends at (10, 14); its shadow lands at (11, 15).
  EXPECT_EQ(image.pixelColor(at + QPoint(11, 15)), shadow);
}

TEST_F(OpenMenu, ShortcutRightAlignedTenPixelsFromTheEdge) {
  const QImage image = Render();
  const QRect item = menu->actionGeometry(items.open_game);
  const QRgb text = menu->Colours().text.rgb();
  int rightmost = -1;
  // Scanning every column from the left, the last text pixel found is the rightmost.
  for (int x = item.left(); x <= item.right(); ++x) {
    for (int y = item.top(); y <= item.bottom(); ++y) {
      if (image.pixel(x, y) == text)
        rightmost = x;
    }
  }
  // The last text pixel ("O" of Ctrl+O) sits just inside the 10-pixel margin.
  EXPECT_LE(rightmost, item.right() - 10);
  // Allows up to three blank columns inside the glyph's advance after the final "O".
  EXPECT_GE(rightmost, item.right() - 13);
}

}  // namespace
}  // namespace tw::app
