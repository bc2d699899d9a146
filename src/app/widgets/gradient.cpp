/*
 * Paints a gradient from the begin colour to the end colour across the widget's whole rectangle,
 * in the direction its style chooses. It also supplies the palette's active button colour that the
 * info windows fade to.
 */
#include "app/widgets/gradient.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace tw::app {

GradientFill::GradientFill(Style style, QColor begin, QColor end, QWidget* parent)
    : QWidget(parent), m_style(style), m_begin(begin), m_end(end) {
  // The gradient fills every pixel, so Qt need not clear the background before painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientFill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF area = rect();
  switch (m_style) {
    case Style::Radial: {
      // The end colour is reached exactly at the corners, so the whole area is covered.
      const QPointF centre = area.center();
      // Example: a 200x100 area gets radius hypot(100, 50), about 111.8, which is the distance
      // from its centre to each corner.
      const qreal radius = std::hypot(area.width() / 2.0, area.height() / 2.0);
      QRadialGradient gradient(centre, radius);
      gradient.setColorAt(0.0, m_begin);
      gradient.setColorAt(1.0, m_end);
      painter.fillRect(area, gradient);
      break;
    }
    case Style::Horizontal: {
      QLinearGradient gradient(area.topLeft(), area.topRight());
      gradient.setColorAt(0.0, m_begin);
      gradient.setColorAt(1.0, m_end);
      painter.fillRect(area, gradient);
      break;
    }
    case Style::Vertical: {
      QLinearGradient gradient(area.topLeft(), area.bottomLeft());
      gradient.setColorAt(0.0, m_begin);
      gradient.setColorAt(1.0, m_end);
      painter.fillRect(area, gradient);
      break;
    }
  }
}

QColor ButtonFaceColour() {
  return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

}  // namespace tw::app
