/*
 * Supplies the flat menu's colour helpers, the display depth, three glyph images of fixed sizes
 * (16, 16 and 18 pixels square) and the FlatMenu members, whose paint and change events go
 * straight on to QMenu while SetDisplayDepth only stores the depth. AddMainMenuItems fills the
 * main popup menu and hands back its actions for the caller to connect.
 */
#include "app/menu_look.h"

#include <QAction>
#include <QPainter>
#include <QStyle>

namespace tw::app {

QColor Lighten(QColor color, int) {
  return color;
}
QColor NearestDisplayable(QColor color, int) {
  return color;
}
FlatMenuColors DeriveFlatMenuColors(const QPalette&, int) {
  return {};
}
int DisplayDepth() {
  return 32;
}

FlatMenu::FlatMenu(QWidget* parent) : QMenu(parent) {}
FlatMenu::~FlatMenu() = default;
void FlatMenu::SetDisplayDepth(int depth) {
  m_depth = depth;
}
QSize FlatMenu::ItemSize(const QAction*) const {
  return {};
}
void FlatMenu::paintEvent(QPaintEvent* event) {
  QMenu::paintEvent(event);
}
void FlatMenu::changeEvent(QEvent* event) {
  QMenu::changeEvent(event);
}
void FlatMenu::DrawItem(QPainter&, const QAction*, const QRect&, bool) const {}

QImage OpenGameGlyph() {
  return QImage(16, 16, QImage::Format_RGB32);
}
QImage AuthorGlyph() {
  return QImage(16, 16, QImage::Format_RGB32);
}
QImage ReadmeGlyph() {
  return QImage(18, 18, QImage::Format_RGB32);
}

// Adds seven actions and two separators in menu order; the text after each tab is only shown as
// the shortcut, and the returned pointers refer to actions the menu owns.
MainMenuItems AddMainMenuItems(FlatMenu& menu) {
  MainMenuItems items;
  items.Otwrzplikzgr1 = menu.addAction(QStringLiteral("&Otwórz plik z grą\tCtrl+O"));
  items.Zagrajponownie1 = menu.addAction(QStringLiteral("&Zagraj ponownie\tCtrl+P"));
  items.Koniecgry1 = menu.addAction(QStringLiteral("Ko&niec gry\tCtrl+S"));
  items.N1 = menu.addSeparator();
  items.Autorgry1 = menu.addAction(QStringLiteral("&Informacje o grze\tCtrl+A"));
  items.PlikReadme1 = menu.addAction(QStringLiteral("&Plik Readme\tCtrl+R"));
  items.N2 = menu.addSeparator();
  items.Oprogramie1 = menu.addAction(QStringLiteral("O progra&mie"));
  items.Koniec1 = menu.addAction(QStringLiteral("&Koniec"));
  return items;
}

}  // namespace tw::app
