#pragma once

#include <QImage>
#include <QRegion>

class QWidget;

namespace tw::app {

// The outline region of a mask bitmap: the colour of pixel (0, 0) is transparent, every pixel
// of any other colour (compared exactly) belongs to the region, gathered as one rectangle per
// run of such pixels in each row. An empty bitmap, or one of a single colour, gives an empty
// region, which means "no clipping".
QRegion RegionFromBitmap(const QImage& bitmap);

// The window mask component of a top-level window: a bitmap and a switch `Active`. On: no
// title bar, the region of the bitmap as the window's mask, and the window sized to the bitmap
// (`AutoSize` is always on). Off: a standard title bar and no mask. Switching keeps the
// window visible when it was visible. The window must outlive the component.
class WindowMask {
 public:
  explicit WindowMask(QWidget* window);

  // The bitmap; when the component is on, the outline is computed again from it at once.
  void SetMask(const QImage& bitmap);
  const QImage& Mask() const { return m_bitmap; }

  void SetActive(bool active);
  bool Active() const { return m_active; }

  // The region applied while on (empty while off, or when the bitmap gives none).
  const QRegion& Region() const { return m_region; }

 private:
  void Apply();
  void SetTitleBar(bool title_bar);

  QWidget* m_window;
  QImage m_bitmap;
  QRegion m_region;
  bool m_active = false;
};

}  // namespace tw::app
