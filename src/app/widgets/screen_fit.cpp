#include "app/widgets/screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace tw::app {
namespace {

// A window frame larger than that of the usual window managers, in pixels: used before any
// window has been shown with its frame.
const QMargins kGuessedFrame(8, 32, 8, 8);

QMargins FrameOf(const QWidget& window) {
  if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) {
    return {};
  }
  if (const QWindow* handle = window.windowHandle();
      handle != nullptr && handle->isVisible() && !handle->frameMargins().isNull()) {
    return handle->frameMargins();
  }
  for (const QWindow* other : QGuiApplication::topLevelWindows()) {
    if (other->isVisible() && !other->flags().testFlag(Qt::FramelessWindowHint) &&
        !other->frameMargins().isNull()) {
      return other->frameMargins();
    }
  }
  return kGuessedFrame;
}

const QScreen* ScreenOf(const QWidget& window) {
  if (const QScreen* screen = QGuiApplication::screenAt(window.geometry().center())) {
    return screen;
  }
  if (const QScreen* screen = window.screen()) {
    return screen;
  }
  return QGuiApplication::primaryScreen();
}

class ScreenFitWatcher : public QObject {
 public:
  explicit ScreenFitWatcher(QWidget& window) : QObject(&window), m_window(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Spontaneous events come from the window system: a window restored by the user, or
    // resized by the user, stays where the user left it.
    if (watched == &m_window && !event->spontaneous() && m_window.testAttribute(Qt::WA_Moved)) {
      if (event->type() == QEvent::Show ||
          (event->type() == QEvent::Resize && m_window.isVisible())) {
        KeepInsideScreen(m_window);
      }
    }
    return false;
  }

 private:
  QWidget& m_window;
};

}  // namespace

void KeepInsideScreen(QWidget& window) {
  const QScreen* screen = ScreenOf(window);
  if (screen == nullptr) {
    return;
  }
  const QRect area = screen->availableGeometry();
  const QMargins frame = FrameOf(window);
  // pos() is where the frame's top-left corner goes.
  const QRect outer(window.pos(), window.size().grownBy(frame));
  const int x = std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width()));
  const int y = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()));
  if (QPoint(x, y) != outer.topLeft()) {
    window.move(x, y);
  }
}

void KeepInsideScreenWhenShown(QWidget& window) {
  window.installEventFilter(new ScreenFitWatcher(window));
}

}  // namespace tw::app
