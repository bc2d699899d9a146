#pragma once

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <vector>

#include "skin/skin_schema.h"

class QIcon;
class QWidget;

namespace tw::app {

class MainWindow;

// Shows the main window larger than its skin made it: every control's place and size, the
// frames' borders, the fonts (so text is laid out and drawn at the new size, not enlarged
// afterwards), the pictures (scaled smoothly) and the outline (scaled pixel by pixel) grow
// together. Capture records the window as a skin has just left it, at 100 %; Apply shows it
// at a step, either as a window of that size or, in full screen, inside the screen at an
// offset. At 100 % outside full screen every recorded value is put back as it was.
class WindowZoom {
 public:
  explicit WindowZoom(MainWindow& window);

  // Records the window's state at 100 %; call it only while Applied() is false.
  void Capture();
  // Shows the window at `percent`. Without a `content` rectangle the window is resized to the
  // zoomed size; with one (full screen) the window keeps its size and the skin's content is
  // laid out inside that rectangle of it.
  void Apply(int percent, const QRect* content = nullptr);
  // Back to the recorded state (100 %, no full-screen offset).
  void Restore() { Apply(100); }

  // Whether a zoom or a full-screen layout is applied now.
  bool Applied() const { return m_applied; }
  int Percent() const { return m_percent; }
  // The size of the window's content at 100 % (the skin's size).
  QSize DesignSize() const { return m_design_size; }
  // Where the skin's content lies in the window: the whole window, or the full-screen area.
  QRect ContentRect() const;

  // The icon of an inventory item with `picture`, at the zoom; the same icon again for the
  // same picture (its QImage::cacheKey) at the same zoom.
  QIcon ItemIcon(const QImage& picture) const;

 private:
  struct Recorded {
    QPointer<QWidget> widget;
    skin::Control control = skin::Control::Window;
    QRect geometry;
    QMargins margins;
    bool own_font = false;
    QFont font;
  };

  void ApplyFonts();
  void ApplyGeometry(QPoint offset);
  void ApplyPictures();

  MainWindow& m_window;
  std::vector<Recorded> m_recorded;
  QFont m_window_font;
  QSize m_design_size;
  QPixmap m_background;
  QPixmap m_banner_icon;
  qreal m_document_margin = 0;
  QSize m_icon_size;
  int m_percent = 100;
  bool m_picture_stack_fills_frame = false;
  bool m_applied = false;
  QRect m_content;
  // The last item icon made, for the picture and zoom it was made for.
  mutable qint64 m_last_item_picture = -1;
  mutable int m_last_item_percent = 0;
  mutable QIcon m_last_item_icon;
};

}  // namespace tw::app
