#pragma once

#include <QWidget>

namespace tw::app {

// The transparent drag strip: paints nothing (not even a background); a left press
// starts the platform's interactive move of its window, other buttons do nothing.
class DragStrip : public QWidget {
  Q_OBJECT

 public:
  explicit DragStrip(QWidget* parent = nullptr);

  // How many left presses asked the platform for a move.
  int MoveRequests() const { return m_move_requests; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int m_move_requests = 0;
};

}  // namespace tw::app
