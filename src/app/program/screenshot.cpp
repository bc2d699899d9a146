#include "app/program/screenshot.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <memory>

#include "app/main_window/main_window.h"

namespace tw::app {
namespace {

// How often, and how long at most, the screenshot waits for the window to be exposed.
constexpr int kPollMilliseconds = 50;
constexpr int kMaxPolls = 200;
// Polls to wait after exposure, so that the first paint has reached the screen.
constexpr int kSettlePolls = 2;

}  // namespace

QImage WindowPicture(QWidget* window) {
  QImage picture(window->size(), QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  const QRegion mask = window->mask();
  if (!mask.isEmpty()) {
    painter.setClipRegion(mask);
  }
  painter.drawPixmap(0, 0, window->grab());
  painter.end();
  return picture;
}

QWidget* VisibleTopLevelWindow() {
  QWidget* found = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isVisible() || widget->windowType() == Qt::Popup) {
      continue;
    }
    if (qobject_cast<MainWindow*>(widget) != nullptr) {
      return widget;
    }
    if (found == nullptr) {
      found = widget;
    }
  }
  return found;
}

void ScheduleScreenshot(const QString& path) {
  auto* timer = new QTimer(qApp);
  auto polls = std::make_shared<int>(0);
  auto exposed_polls = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, path, polls, exposed_polls] {
    ++*polls;
    QWidget* window = VisibleTopLevelWindow();
    const bool exposed = window != nullptr && window->windowHandle() != nullptr &&
                         window->windowHandle()->isExposed();
    if (exposed) {
      ++*exposed_polls;
    }
    if (*exposed_polls <= kSettlePolls && *polls < kMaxPolls) {
      return;
    }
    timer->stop();
    timer->deleteLater();
    if (window == nullptr) {
      std::fprintf(stderr, "talewright: no window to take a screenshot of\n");
      QCoreApplication::exit(1);
      return;
    }
    // The node's picture, should it still be decoding, is in the picture.
    if (auto* main_window = qobject_cast<MainWindow*>(window)) {
      main_window->FinishPictures();
    }
    if (!WindowPicture(window).save(path, "PNG")) {
      std::fprintf(stderr, "talewright: cannot write %s\n", path.toLocal8Bit().constData());
      QCoreApplication::exit(1);
      return;
    }
    QCoreApplication::exit(0);
  });
  timer->start(kPollMilliseconds);
}

}  // namespace tw::app
