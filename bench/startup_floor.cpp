// The floor of the start-up benchmark: the least a Qt program must do to show what the
// player's first screen shows, a frameless window shaped by a 1-bit mask with a JPEG
// background, painted once. It prints the same milestones as the player (toolkit ready,
// window shown, first paint) and runs until it is ended.
//
//   startup_floor MASK.bmp BACKGROUND.jpg

#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

#include "platform/milestones.h"

namespace {

class FloorWindow : public QWidget {
 public:
  explicit FloorWindow(const QPixmap& background) : m_background(background) {
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(background.size());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
    if (!m_painted) {
      m_painted = true;
      // Queued, so that it comes once the frame has been handed to the screen.
      QMetaObject::invokeMethod(
          this, [] { tw::platform::Milestone("first-paint"); }, Qt::QueuedConnection);
    }
  }

 private:
  QPixmap m_background;
  bool m_painted = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: startup_floor MASK.bmp BACKGROUND.jpg\n");
    return 2;
  }
  QApplication application(argc, argv);
  tw::platform::Milestone("toolkit-ready");
  const QImage mask_picture(QString::fromLocal8Bit(argv[1]));
  const QPixmap background(QString::fromLocal8Bit(argv[2]));
  if (mask_picture.isNull() || background.isNull()) {
    std::fprintf(stderr, "startup_floor: cannot read the mask or the background\n");
    return 1;
  }
  FloorWindow window(background);
  // The mask's top-left colour is the outside, as in a skin.
  window.setMask(QBitmap::fromImage(
      mask_picture.createMaskFromColor(mask_picture.pixel(0, 0), Qt::MaskOutColor)));
  window.move(193, 173);
  window.show();
  tw::platform::Milestone("window-shown");
  return QApplication::exec();
}
