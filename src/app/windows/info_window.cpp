/*
 * Shared helpers that give the fixed info windows one look: flags without minimise or maximise
 * boxes, a fixed size, fonts sized in pixels, and transparent plain-text labels that size
 * themselves to their text.
 */
#include "app/windows/info_window.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace tw::app {

Qt::WindowFlags InfoWindowFlags() {
  return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
         Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

void FixClientSize(QWidget& window, int width, int height) {
  window.setFixedSize(width, height);
}

QFont PixelFont(const QString& family, int pixel_height, bool bold) {
  QFont font(family);
  font.setPixelSize(pixel_height);
  font.setBold(bold);
  return font;
}

QLabel* MakeLabel(QWidget* parent, int x, int y, const QString& text) {
  auto* label = new QLabel(parent);
  // Plain text keeps any '&' or markup in the text literal, and the translucent, unfilled
  // background lets whatever is painted behind the label show through.
  label->setTextFormat(Qt::PlainText);
  label->setAutoFillBackground(false);
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setContentsMargins(0, 0, 0, 0);
  label->setMargin(0);
  label->move(x, y);
  SetLabelText(*label, text);
  return label;
}

void SetLabelColour(QLabel& label, QColor colour) {
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, colour);
  label.setPalette(palette);
}

void SetLabelText(QLabel& label, const QString& text) {
  label.setText(text);
  // Sizing after each new text lets a label made with empty text grow once text arrives; the
  // position set by move stays.
  label.adjustSize();
}

void MakeLinkLook(QLabel& label) {
  SetLabelColour(label, QColor(0, 0, 255));
  QFont font = label.font();
  font.setUnderline(true);
  label.setFont(font);
  label.setCursor(Qt::PointingHandCursor);
  // Underlining and a new font can change the text's extent, so the label is sized again.
  label.adjustSize();
}

}  // namespace tw::app
