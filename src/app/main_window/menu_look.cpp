/*
 * Draws a popup menu in a flat look of its own and fills the main window's menu with its items.
 * Colours come from the palette's button face, highlight, text and dark colours, lightened by
 * fixed percentages and rounded to what the display depth can show; FlatMenu derives them at
 * construction and again on palette, style or depth changes. QMenu asks FlatMenuStyle for each
 * item's size, which comes from FlatItemSize, while paintEvent and DrawItem paint every visible
 * item by hand. Sizing and drawing both split the action text at its tab. Glyphs are icons keyed
 * by their bottom-left pixel and recoloured for each item state.
 */
#include "app/main_window/menu_look.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <functional>
#include <utility>

namespace tw::app {
namespace {

// Fixed measures of the flat look, in pixels.
constexpr int kGlyphTop = 4;         // glyph offset below the item's top
constexpr int kGlyphPad = 4;         // item height at least glyph height plus this
constexpr int kItemExtraWidth = 10;  // between glyph column and caption text, in the width
constexpr int kCaptionGap = 5;       // caption start right of the icon column
constexpr int kShortcutRight = 10;   // shortcut text's distance from the item's right edge
constexpr int kSeparatorIndent = 7;  // separator line start right of the icon column
constexpr int kFramePanelWidth = 1;  // the menu's own one-pixel frame
constexpr int kGlyphLightenPercent = 30;
// Added to a pixel's channel average by GreyedGlyph and then capped at kGreyCeiling, so disabled
// glyphs stay pale but never reach white.
constexpr int kGreyLift = 90;
constexpr int kGreyCeiling = 240;
// Lightening percentages of the derived colours.
constexpr int kBackgroundPercent = 86;
constexpr int kIconColumnPercent = 16;
constexpr int kSelectedFillPercent = 68;
constexpr int kDisabledTextPercent = 10;
constexpr int kSeparatorPercent = 25;
// Displays of this depth or less get the plain colour set.
constexpr int kPlainColourDepth = 15;

// Moves the channel towards 255 by percent of the distance left, rounded half up in integers: for
// x = 100 and 30 %, (155 * 30 + 50) / 100 = 47, giving 147. Percent 0 leaves x unchanged, and 100
// gives 255.
int LightenChannel(int x, int percent) {
  // Round half up: (255 - x) * p / 100 + 0.5.
  return x + ((255 - x) * percent + 50) / 100;
}

// Splits "caption\tshortcut" into its two parts.
std::pair<QString, QString> SplitItemText(const QString& text) {
  // Only the first tab splits, so any later tab stays in the shortcut part; text without a tab is
  // all caption, with an empty shortcut.
  const qsizetype tab = text.indexOf(u'\t');
  if (tab < 0)
    return {text, QString()};
  return {text.left(tab), text.mid(tab + 1)};
}

// The caption as it is shown: one access-key "&" taken out ("&&" stays a literal "&").
QString WithoutAccessMark(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  bool removed = false;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // Only the first "&" that has a non-"&" after it is dropped. In "A&&B" the first "&" is copied
    // and the second is dropped, giving "A&B". A trailing "&" is kept.
    if (!removed && caption[i] == u'&' && i + 1 < caption.size() && caption[i + 1] != u'&') {
      removed = true;
      continue;
    }
    shown.append(caption[i]);
  }
  return shown;
}

// The natural size is the first size the icon lists. A null icon, or one with no sizes, gives an
// invalid QSize, so GlyphOf returns no glyph and FlatItemSize falls back to the icon column width
// and the font height.
QSize GlyphSizeOf(const QIcon& icon) {
  if (icon.isNull())
    return {};
  const QList<QSize> sizes = icon.availableSizes();
  return sizes.isEmpty() ? QSize() : sizes.front();
}

// Sizes and frame of the flat menu; the painting itself is FlatMenu::paintEvent.
class FlatMenuStyle : public QProxyStyle {
 public:
  // One-pixel panel frame, which paintEvent draws itself, and no margins or tear-off strip.
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    switch (metric) {
      case PM_MenuPanelWidth:
        return kFramePanelWidth;
      case PM_MenuHMargin:
      case PM_MenuVMargin:
      case PM_MenuTearoffHeight:
        return 0;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* result) const override {
    if (hint == SH_Menu_Mask) {
      return 0;
    }
    // Keyboard and mouse pass over disabled items as over others; the item's drawing keeps
    // them unhighlighted.
    if (hint == SH_Menu_AllowActiveAndDisabled) {
      return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, result);
  }

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    // Only items of a FlatMenu get the flat size; other widgets and contents types keep the base
    // style's sizes.
    const auto* menu = qobject_cast<const FlatMenu*>(widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || menu == nullptr || item == nullptr) {
      return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
    QSize result =
        FlatItemSize(menu->fontMetrics(), item->text, GlyphSizeOf(item->icon), separator);
    // QMenu adds its shortcut column to the widest item afterwards; take it out here so
    // the final width is the flat formula's.
    result.setWidth(result.width() - menu->ShortcutColumnWidth());
    return result;
  }
};

// Every pixel of exactly the bottom-left colour becomes fully transparent (0); every other pixel
// gets map's colour with alpha forced to 255. The source is converted to RGB32 first, so any alpha
// it had is ignored. A null glyph gives a null image.
QImage MapGlyph(const QImage& glyph, const std::function<QRgb(QRgb)>& map) {
  if (glyph.isNull())
    return {};
  QImage source = glyph.convertToFormat(QImage::Format_RGB32);
  QImage result(source.size(), QImage::Format_ARGB32);
  const QRgb transparent = source.pixel(0, source.height() - 1);
  for (int y = 0; y < source.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < source.width(); ++x) {
      out[x] = in[x] == transparent ? 0 : (map(in[x]) | 0xFF000000u);
    }
  }
  return result;
}

}  // namespace

QColor Lighten(QColor colour, int percent) {
  return QColor(LightenChannel(colour.red(), percent), LightenChannel(colour.green(), percent),
                LightenChannel(colour.blue(), percent));
}

// Above 16 bits the colour is copied as opaque RGB. Otherwise each channel is rounded to the
// nearest of levels + 1 steps and scaled back to 0..255: for 200 with 31 levels, (200 * 31 + 127)
// / 255 = 24, then (24 * 255 + 15) / 31 = 197.
QColor NearestDisplayable(QColor colour, int depth) {
  if (depth > 16)
    return QColor(colour.red(), colour.green(), colour.blue());
  // 16 bits: 5 bits red and blue, 6 bits green; 15 bits and less: 5 bits each.
  const int green_levels = depth == 16 ? 63 : 31;
  auto nearest = [](int value, int levels) {
    const int level = (value * levels + 127) / 255;
    return (level * 255 + levels / 2) / levels;
  };
  return QColor(nearest(colour.red(), 31), nearest(colour.green(), green_levels),
                nearest(colour.blue(), 31));
}

FlatMenuColours DeriveFlatMenuColours(const QPalette& palette, int depth) {
  const QColor face = palette.color(QPalette::Active, QPalette::Button);
  const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
  const QColor menu_text = palette.color(QPalette::Active, QPalette::WindowText);
  const QColor shadow = palette.color(QPalette::Active, QPalette::Dark);
  FlatMenuColours colours;
  colours.selected_border = highlight;
  colours.text = menu_text;
  // Displays of 15 bits or less get plain white and the unlightened system colours, without
  // NearestDisplayable rounding.
  if (depth <= kPlainColourDepth) {
    colours.item_background = Qt::white;
    colours.icon_column = face;
    colours.selected_fill = Qt::white;
    colours.disabled_text = shadow;
    colours.separator = shadow;
    return colours;
  }
  colours.item_background = NearestDisplayable(Lighten(face, kBackgroundPercent), depth);
  colours.icon_column = NearestDisplayable(Lighten(face, kIconColumnPercent), depth);
  colours.selected_fill = NearestDisplayable(Lighten(highlight, kSelectedFillPercent), depth);
  colours.disabled_text = NearestDisplayable(Lighten(shadow, kDisabledTextPercent), depth);
  colours.separator = NearestDisplayable(Lighten(shadow, kSeparatorPercent), depth);
  return colours;
}

int DisplayDepth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->depth() : 32;
}

// Every width holds the icon column, widened for a wider glyph, plus kItemExtraWidth and the
// advance of "WWW": a 16-pixel glyph gives a base of max(24, 16) + 10 = 34. Separators add only
// "WWW" to that base.
QSize FlatItemSize(const QFontMetrics& metrics, const QString& text, QSize glyph, bool separator) {
  const int width_base = std::max(kIconColumnWidth, glyph.width()) + kItemExtraWidth;
  if (separator) {
    return {width_base + metrics.horizontalAdvance(QStringLiteral("WWW")), kSeparatorHeight};
  }
  const auto [caption, shortcut] = SplitItemText(text);
  const int text_height = metrics.height();
  // A 16-pixel font gives 16 + 50 / 4 = 28, which beats a 16-pixel glyph's 16 + kGlyphPad = 20.
  const int height = std::max(text_height + (text_height * 3 + 2) / 4, glyph.height() + kGlyphPad);
  // Here the shortcut is measured as joined to the caption. The separate column that QMenu adds
  // for shortcuts is subtracted in FlatMenuStyle::sizeFromContents.
  const int width = width_base + metrics.horizontalAdvance(WithoutAccessMark(caption) + shortcut +
                                                           QStringLiteral("WWW"));
  return {width, height};
}

QString ShortcutText(const QString& item_text) {
  return SplitItemText(item_text).second;
}

QImage LightenedGlyph(const QImage& glyph, int percent) {
  return MapGlyph(glyph, [percent](QRgb pixel) { return Lighten(QColor(pixel), percent).rgb(); });
}

QImage GreyedGlyph(const QImage& glyph) {
  return MapGlyph(glyph, [](QRgb pixel) {
    // For a pixel (30, 60, 90), the average 60 plus kGreyLift gives grey 150; any average of 150
    // or more hits kGreyCeiling.
    const int level =
        std::min((qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3 + kGreyLift, kGreyCeiling);
    return qRgb(level, level, level);
  });
}

QImage GlyphShadow(const QImage& glyph, QColor colour) {
  return MapGlyph(glyph, [rgb = colour.rgb()](QRgb) { return rgb; });
}

QColor ShadowColour(QColor selection) {
  return QColor(std::max(selection.red() - 50, 0), std::max(selection.green() - 48, 0),
                std::max(selection.blue() - 50, 0));
}

// The style is parented to the menu, so it is deleted with it. It is set before any action exists,
// so every item is sized by FlatMenuStyle.
FlatMenu::FlatMenu(QWidget* parent) : QMenu(parent) {
  auto* style = new FlatMenuStyle;
  style->setParent(this);
  m_style = style;
  setStyle(m_style);
  m_depth = DisplayDepth();
  m_colours = DeriveFlatMenuColours(palette(), m_depth);
}

FlatMenu::~FlatMenu() = default;

// Only the colours change here and item sizes do not depend on them, so a repaint is enough.
void FlatMenu::SetDisplayDepth(int depth) {
  m_depth = depth;
  m_colours = DeriveFlatMenuColours(palette(), m_depth);
  update();
}

QSize FlatMenu::ItemSize(const QAction* action) const {
  return FlatItemSize(fontMetrics(), action->text(), GlyphSizeOf(action->icon()),
                      action->isSeparator());
}

// Hidden actions and separators are left out, and an action without a tab adds nothing.
// FlatMenuStyle subtracts the result from every item width.
int FlatMenu::ShortcutColumnWidth() const {
  int widest = 0;
  const QFontMetrics metrics = fontMetrics();
  for (const QAction* action : actions()) {
    if (!action->isVisible() || action->isSeparator())
      continue;
    widest = std::max(widest, metrics.horizontalAdvance(ShortcutText(action->text())));
  }
  return widest;
}

// The colours are derived again before the base class sees the change, so anything it repaints for
// the change already uses them.
void FlatMenu::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    m_colours = DeriveFlatMenuColours(palette(), m_depth);
  }
  QMenu::changeEvent(event);
}

// The whole widget is filled first, so space outside the items has the item background. Items that
// are invalid or outside the exposed area are skipped. The frame is drawn last, in the palette's
// Dark colour, over the items' edges.
void FlatMenu::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(rect(), m_colours.item_background);
  for (const QAction* action : actions()) {
    if (!action->isVisible())
      continue;
    const QRect item_rect = actionGeometry(const_cast<QAction*>(action));
    if (!item_rect.isValid() || !event->rect().intersects(item_rect))
      continue;
    // A disabled action can become active (see SH_Menu_AllowActiveAndDisabled), but it is drawn
    // unselected.
    const bool selected = action == activeAction() && action->isEnabled();
    DrawItem(painter, action, item_rect, selected);
  }
  painter.setPen(palette().color(QPalette::Active, QPalette::Dark));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FlatMenu::DrawItem(QPainter& painter, const QAction* action, const QRect& rect,
                        bool selected) const {
  painter.fillRect(rect, m_colours.item_background);
  painter.fillRect(QRect(rect.left(), rect.top(), kIconColumnWidth, rect.height()),
                   m_colours.icon_column);
  if (action->isSeparator()) {
    const int y = rect.top() + rect.height() / 2;
    painter.setPen(m_colours.separator);
    painter.drawLine(rect.left() + kIconColumnWidth + kSeparatorIndent, y, rect.right(), y);
    return;
  }
  if (selected) {
    // The selection fill leaves one pixel of item background above and below, and its border lies
    // inside the fill.
    const QRect fill(rect.left(), rect.top() + 1, rect.width(), rect.height() - 2);
    painter.fillRect(fill, m_colours.selected_fill);
    painter.setPen(m_colours.selected_border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(fill.adjusted(0, 0, -1, -1));
  }

  const QImage glyph = GlyphOf(action);
  if (!glyph.isNull()) {
    // Glyphs are unscaled and centred across the icon column, but sit a fixed kGlyphTop below the
    // item's top whatever the item height.
    const QPoint at(rect.left() + (kIconColumnWidth - glyph.width()) / 2, rect.top() + kGlyphTop);
    if (!action->isEnabled()) {
      painter.drawImage(at, GreyedGlyph(glyph));
    } else if (selected) {
      // The shadow is drawn one pixel down and right, and the glyph itself one pixel up and left.
      painter.drawImage(at + QPoint(1, 1),
                        GlyphShadow(glyph, ShadowColour(m_colours.selected_fill)));
      painter.drawImage(at - QPoint(1, 1), KeyedByBottomLeft(glyph));
    } else {
      painter.drawImage(at, LightenedGlyph(glyph, kGlyphLightenPercent));
    }
  }

  const auto [caption, shortcut] = SplitItemText(action->text());
  painter.setFont(font());
  painter.setPen(action->isEnabled() ? m_colours.text : m_colours.disabled_text);
  const int caption_left = rect.left() + kIconColumnWidth + kCaptionGap;
  // The caption gets a leading space and is drawn with TextShowMnemonic, so its access-key "&"
  // underlines the next letter instead of showing.
  painter.drawText(QRect(caption_left, rect.top(), rect.right() - caption_left, rect.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                   QStringLiteral(" ") + caption);
  if (!shortcut.isEmpty()) {
    painter.drawText(QRect(rect.left(), rect.top(), rect.width() - kShortcutRight, rect.height()),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shortcut);
  }
}

void SetGlyph(QAction* action, const QImage& glyph) {
  action->setIcon(QIcon(QPixmap::fromImage(glyph)));
}

QImage GlyphOf(const QAction* action) {
  const QIcon icon = action->icon();
  const QSize size = GlyphSizeOf(icon);
  if (!size.isValid())
    return {};
  return icon.pixmap(size).toImage();
}

// The object names identify each action. A glyph is set only when it is non-null, so items without
// a picture have no icon and show just the empty icon column.
MainMenuItems AddMainMenuItems(FlatMenu& menu) {
  auto add = [&menu](const char* name, const QString& text, const QImage& glyph) {
    QAction* action = menu.addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    if (!glyph.isNull())
      SetGlyph(action, glyph);
    return action;
  };
  auto separator = [&menu](const char* name) {
    QAction* action = menu.addSeparator();
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  MainMenuItems items;
  items.open_game = add("OpenGame", QStringLiteral("&Otwórz plik z grą\tCtrl+O"), OpenGameGlyph());
  items.play_again = add("PlayAgain", QStringLiteral("&Zagraj ponownie\tCtrl+P"), {});
  items.end_game = add("EndGame", QStringLiteral("Ko&niec gry\tCtrl+S"), {});
  items.first_separator = separator("FirstSeparator");
  items.game_info = add("GameInfo", QStringLiteral("&Informacje o grze\tCtrl+A"), AuthorGlyph());
  items.readme = add("Readme", QStringLiteral("&Plik Readme\tCtrl+R"), ReadmeGlyph());
  items.second_separator = separator("SecondSeparator");
  items.about = add("About", QStringLiteral("O progra&mie"), {});
  items.quit = add("Quit", QStringLiteral("&Koniec"), {});
  return items;
}

}  // namespace tw::app
