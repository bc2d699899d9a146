#pragma once

#include <QColor>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QSize>
#include <memory>

class QAction;
class QStyle;

namespace tw::app {

// The colours of the flat menu, derived from the palette's system colours.
struct FlatMenuColors {
  QColor item_background;
  QColor icon_column;
  QColor selected_fill;
  QColor selected_border;
  QColor text;
  QColor disabled_text;
  QColor separator;
};

// Width of the shaded picture column at the left of every item.
inline constexpr int kIconColumnWidth = 24;
// Height of a separator item, whatever the font.
inline constexpr int kSeparatorHeight = 4;

// Moves each channel of `color` from x to x + round((255 - x) * percent / 100).
QColor Lighten(QColor color, int percent);
// The nearest colour a display of `depth` bits per pixel can show (16 bits: 5-6-5 levels,
// 15 bits: 5-5-5 levels; deeper displays show every colour).
QColor NearestDisplayable(QColor color, int depth);
// The flat menu's colours for `palette` (button face, highlight, menu text, button shadow =
// QPalette::Dark) on a display of `depth` bits per pixel.
FlatMenuColors DeriveFlatMenuColors(const QPalette& palette, int depth);
// Bits per pixel of the primary screen (32 when there is none).
int DisplayDepth();

// A popup menu that draws every item itself in the flat style: a 24-pixel shaded picture
// column, lightened colours, framed selection, glyph effects.
//
// Items are ordinary QActions added with addAction/addSeparator. The shortcut shown at the
// right is the part of the action's text after a tab ("&Otwórz plik z grą\tCtrl+O"); no key
// is bound, so the shortcut works nowhere. The glyph is the action's icon, drawn unscaled at
// the icon's natural size; pixels of the colour of its bottom-left pixel are transparent.
class FlatMenu : public QMenu {
  Q_OBJECT
 public:
  explicit FlatMenu(QWidget* parent = nullptr);
  ~FlatMenu() override;

  // The colours in use (from the menu's palette and the display depth at construction, or
  // as set by SetDisplayDepth).
  const FlatMenuColors& Colors() const { return m_colors; }
  // Derives the colours again for a display of `depth` bits per pixel (tests, palette change).
  void SetDisplayDepth(int depth);

  // Size of one item: a separator is kSeparatorHeight high; other items are as high as the
  // font's height plus three quarters of it, at least the glyph's height plus 4, and as wide
  // as max(24, glyph width) + 10 + the width of caption, shortcut and "WWW" together, with no
  // width for an access-key "&".
  QSize ItemSize(const QAction* action) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void DrawItem(QPainter& painter, const QAction* action, const QRect& rect, bool selected) const;

  std::unique_ptr<QStyle> m_style;
  FlatMenuColors m_colors;
  int m_depth = 32;
};

// The glyph pictures of the main menu (our own art): transparent colour = bottom-left pixel.
QImage OpenGameGlyph();  // 16 x 16, open folder with a curved arrow, red background
QImage AuthorGlyph();    // 16 x 16, black standing figure on grey
QImage ReadmeGlyph();    // 18 x 18, purple book with a yellow question mark, red background

// The nine items of the main window's popup menu, created by AddMainMenuItems.
struct MainMenuItems {
  QAction* Otwrzplikzgr1 = nullptr;
  QAction* Zagrajponownie1 = nullptr;
  QAction* Koniecgry1 = nullptr;
  QAction* N1 = nullptr;
  QAction* Autorgry1 = nullptr;
  QAction* PlikReadme1 = nullptr;
  QAction* N2 = nullptr;
  QAction* Oprogramie1 = nullptr;
  QAction* Koniec1 = nullptr;
};

// Adds the nine items (captions, shortcut texts, glyphs, object names) to `menu` in order,
// all enabled; the caller connects their triggered() signals and enables PlikReadme1 as the
// game's readme exists. The actions are owned by `menu`.
MainMenuItems AddMainMenuItems(FlatMenu& menu);

}  // namespace tw::app
