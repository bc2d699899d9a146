#pragma once

#include <QAbstractButton>
#include <QImage>

namespace tw::app {

// The picture-only button of the main window: a normal picture, a hover picture and a release
// picture, and the one it shows. It has no text, carries no tooltip and shows the hand
// cursor; its size is always the size of the picture it draws. `clicked` is emitted on a left
// click of an enabled button, before the release drawing. It takes no focus unless its owner
// gives it a focus policy; then Enter, Return and Space press it, every other key goes on to
// its parent, and a ring is drawn inside it while it has the focus and the keyboard is in use
// (FocusVisibility), never for the mouse.
class ImageButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit ImageButton(QWidget* parent = nullptr);

  // Sets all three pictures at once; the normal picture becomes the shown one (a new skin).
  void SetPictures(const QImage& bitmap, const QImage& bitmap_over, const QImage& bitmap_up);
  // Single pictures; setting the normal picture also makes it the shown one.
  void SetBitmap(const QImage& bitmap);
  void SetBitmapOver(const QImage& bitmap_over);
  void SetBitmapUp(const QImage& bitmap_up);

  const QImage& Bitmap() const { return m_bitmap; }
  const QImage& BitmapOver() const { return m_bitmap_over; }
  const QImage& BitmapUp() const { return m_bitmap_up; }
  // The picture the button shows between mouse events (a copy of one of the three).
  const QImage& Shown() const { return m_shown; }
  // The picture last drawn: the shown one, or the release drawing after a left release.
  const QImage& Drawn() const;

  QSize sizeHint() const override;

  // Shows the pictures at `percent` of their size, scaled smoothly (the window's zoom); the
  // button's size follows.
  void SetZoom(int percent);
  int Zoom() const { return m_zoom; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Makes `picture` the drawn one and resizes the button to it.
  void DrawPicture(const QImage& picture);
  void ShowPicture(const QImage& picture);
  // The size a picture of `size` takes on the screen at the zoom.
  QSize OnScreen(QSize size) const;

  QImage m_bitmap;
  QImage m_bitmap_over;
  QImage m_bitmap_up;
  QImage m_shown;
  QImage m_release;  // set by a left release, dropped when the shown picture changes
  bool m_release_drawn = false;
  int m_zoom = 100;
};

}  // namespace tw::app
