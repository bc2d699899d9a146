/*
 * A widget painted from stored colours, and the application palette's button colour.
 */
#include "app/gradient.h"

#include <QApplication>
#include <QPainter>

namespace tw::app {

GradientFill::GradientFill(Style style, QColor begin, QColor end, QWidget* parent)
    : QWidget(parent), m_style(style), m_begin(begin), m_end(end) {}

void GradientFill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Fills the whole rectangle with the end colour.
  painter.fillRect(rect(), m_end);
}

QColor ButtonFaceColor() {
  return QApplication::palette().color(QPalette::Button);
}

}  // namespace tw::app
