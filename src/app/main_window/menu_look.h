#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QSize>

#include "app/windows/info_pictures.h"

class QAction;
class QStyle;

namespace tw::app {

// The colours of the flat menu, derived from the palette's system colours.
struct FlatMenuColours {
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

// Moves each channel of `colour` from x to x + round((255 - x) * percent / 100).
QColor Lighten(QColor colour, int percent);
// The nearest colour a display of `depth` bits per pixel can show (16 bits: 5-6-5 levels,
// 15 bits: 5-5-5 levels; deeper displays show every colour).
QColor NearestDisplayable(QColor colour, int depth);
// The flat menu's colours for `palette` (button face, highlight, menu text, button shadow =
// QPalette::Dark) on a display of `depth` bits per pixel.
FlatMenuColours DeriveFlatMenuColours(const QPalette& palette, int depth);
// Bits per pixel of the primary screen (32 when there is none).
int DisplayDepth();

// Size of one menu item in the flat style for font metrics `metrics`, the item's `text`
// (caption, then optionally a tab and the shortcut text) and its glyph size: a separator is
// kSeparatorHeight high; another item is as high as the font's height plus three quarters of it
// (rounded), at least the glyph's height plus 4, and as wide as max(24, glyph width) + 10 + the
// width of caption, shortcut and "WWW" written together, with no width for one access-key "&".
QSize FlatItemSize(const QFontMetrics& metrics, const QString& text, QSize glyph, bool separator);

// The shortcut part of a menu item's text: what follows its tab ("Ctrl+O" of
// "&Otwórz plik z grą\tCtrl+O"), empty when there is no tab.
QString ShortcutText(const QString& item_text);

// Glyph effects. Each takes an opaque glyph whose bottom-left pixel's colour is transparent and
// returns an ARGB picture with those pixels transparent.
// Every channel lightened by `percent` (the look of an enabled, unselected item).
QImage LightenedGlyph(const QImage& glyph, int percent);
// Every pixel grey at the level of its channel average plus 90, at most 240 (disabled item).
QImage GreyedGlyph(const QImage& glyph);
// The glyph's shape filled with `colour` (the shadow under a selected item's glyph).
QImage GlyphShadow(const QImage& glyph, QColor colour);
// The shadow colour of a selected glyph: `selection` with red and blue reduced by 50 and
// green by 48, none below 0.
QColor ShadowColour(QColor selection);

// A popup menu that draws every item itself in the flat style: a 24-pixel shaded picture
// column, lightened colours, framed selection, glyph effects.
//
// Items are ordinary QActions added with addAction/addSeparator. The shortcut shown at the
// right is the part of the action's text after a tab ("&Otwórz plik z grą\tCtrl+O"); do not
// set QAction::shortcut: no key is bound, so the shortcut text is only shown. The glyph is the
// action's icon (an opaque picture, see SetGlyph), drawn unscaled at its natural size; pixels
// of the colour of its bottom-left pixel are not drawn. The menu's font is the platform's menu
// font.
class FlatMenu : public QMenu {
  Q_OBJECT
 public:
  explicit FlatMenu(QWidget* parent = nullptr);
  ~FlatMenu() override;

  // The colours in use (from the menu's palette and the display depth at construction, or
  // as set by SetDisplayDepth).
  const FlatMenuColours& Colours() const { return m_colours; }
  // Derives the colours again for a display of `depth` bits per pixel (tests, palette change).
  void SetDisplayDepth(int depth);

  // FlatItemSize of `action` in this menu's font.
  QSize ItemSize(const QAction* action) const;
  // The total advance of the shortcut texts column that QMenu adds to every item's width
  // (the widest text after a tab among the visible items); the item sizes are reduced by it
  // so that the menu comes out exactly as wide as the widest FlatItemSize.
  int ShortcutColumnWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void DrawItem(QPainter& painter, const QAction* action, const QRect& rect, bool selected) const;

  QStyle* m_style = nullptr;  // owned as a child object
  FlatMenuColours m_colours;
  int m_depth = 32;
};

// Gives `action` the glyph `glyph` (kept as its icon, unchanged).
void SetGlyph(QAction* action, const QImage& glyph);
// The glyph of `action` as SetGlyph gave it (from its icon at natural size); null if none.
QImage GlyphOf(const QAction* action);

// The nine items of the main window's popup menu, created by AddMainMenuItems.
struct MainMenuItems {
  QAction* open_game = nullptr;
  QAction* play_again = nullptr;
  QAction* end_game = nullptr;
  QAction* first_separator = nullptr;
  QAction* game_info = nullptr;
  QAction* readme = nullptr;
  QAction* second_separator = nullptr;
  QAction* about = nullptr;
  QAction* quit = nullptr;
};

// Adds the nine items (captions, shortcut texts, glyphs, object names) to `menu` in order,
// all enabled; the caller connects their triggered() signals, binds the keys of their shortcut
// texts (ShortcutText) and enables readme as the game's readme exists. The actions are
// owned by `menu`.
MainMenuItems AddMainMenuItems(FlatMenu& menu);

}  // namespace tw::app
