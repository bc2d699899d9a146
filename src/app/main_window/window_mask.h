#pragma once

#include <QImage>
#include <QRegion>

#include "skin/window_shape.h"

class QWidget;

namespace tw::app {

// The region of an outline: one rectangle for each run of inside pixels (skin::ForEachRun).
// An outline without inside pixels gives an empty region, which means "no clipping".
QRegion RegionOf(const skin::WindowShape& shape);

// The window mask component of a top-level window: an outline and a switch `Active`. On: no
// title bar, the outline's region as the window's mask, and the window sized to the outline
// (`AutoSize` is always on). Off: a standard title bar and no mask. Switching keeps the
// window visible when it was visible. The window must outlive the component.
class WindowMask {
 public:
  explicit WindowMask(QWidget* window);

  // The outline; when the component is on, it is applied at once.
  void SetShape(skin::WindowShape shape);
  // The outline as a picture of its size: black inside, white outside (null before any).
  const QImage& Mask() const { return m_picture; }

  void SetActive(bool active);
  bool Active() const { return m_active; }

  // The region applied while on (empty while off, or when the outline gives none), at the
  // zoom.
  const QRegion& Region() const { return m_region; }

  // The window's zoom in percent: the outline is scaled to it with each of its pixels a block
  // (no smoothing), and the window is sized to match.
  void SetZoom(int percent);
  // While suspended (full screen) the window is neither shaped nor sized by the outline;
  // Region() still gives it. Resuming applies the component's state again.
  void SetSuspended(bool suspended);

 private:
  void Apply();
  void SetTitleBar(bool title_bar);

  QWidget* m_window;
  skin::WindowShape m_shape;
  QImage m_picture;
  QRegion m_region;
  bool m_active = false;
  bool m_suspended = false;
  int m_zoom = 100;
};

}  // namespace tw::app
