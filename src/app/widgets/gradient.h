#pragma once

#include <QColor>
#include <QWidget>

namespace tw::app {

// A widget that paints nothing but a colour gradient over its whole rectangle. The info
// windows lay their labels over such fills.
class GradientFill : public QWidget {
  Q_OBJECT
 public:
  enum class Style {
    // From the begin colour at the centre to the end colour at the corners.
    Radial,
    // From the begin colour at the left edge to the end colour at the right edge.
    Horizontal,
    // From the begin colour at the top edge to the end colour at the bottom edge.
    Vertical,
  };

  // Creates a fill of `style` from `begin` to `end` as a child of `parent`.
  GradientFill(Style style, QColor begin, QColor end, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Style m_style;
  QColor m_begin;
  QColor m_end;
};

// The colour the info windows fade to: the platform's button-face colour.
QColor ButtonFaceColour();

}  // namespace tw::app
