#include "app/widgets/drag_strip.h"

#include <QMouseEvent>
#include <QWindow>

namespace tw::app {

DragStrip::DragStrip(QWidget* parent) : QWidget(parent) {
  // Paints nothing at all, so the background picture shows through.
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
}

void DragStrip::paintEvent(QPaintEvent* /*event*/) {}

void DragStrip::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) {
    return;
  }
  // The platform's move takes over the pointer; a grab held by a widget would fight it.
  if (QWidget* grabber = QWidget::mouseGrabber()) {
    grabber->releaseMouse();
  }
  ++m_move_requests;
  // Where the platform cannot move windows, the press does nothing more.
  if (QWindow* handle = window()->windowHandle()) {
    handle->startSystemMove();
  }
}

}  // namespace tw::app
