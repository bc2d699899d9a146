/*
 * Scales the main window's layout from a recorded design state to a zoom percentage. Capture
 * records each control's geometry, margins and font, plus the pictures and sizes. It must run
 * before Apply. Apply always scales from those recorded values, so repeated zooms never compound
 * rounding. It sets the fonts first, then the outline's zoom, the window size, the geometry and
 * finally the pictures. ContentRect reports where the zoomed design sits, and ItemIcon scales
 * inventory pictures with a one-entry cache.
 */
#include "app/main_window/window_zoom.h"

#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextDocument>
#include <algorithm>

#include "app/main_window/main_window.h"
#include "app/main_window/window_mask.h"
#include "app/widgets/animated_image.h"
#include "app/widgets/image_button.h"
#include "app/widgets/still_image.h"
#include "app/widgets/zoom_steps.h"

namespace tw::app {
namespace {

using skin::Control;

// Pixel-sized fonts go through Zoomed and are kept at least 1 pixel. Point-sized fonts scale
// fractionally, so 9 pt at 150 becomes 13.5 pt.
QFont ZoomedFont(const QFont& font, int percent) {
  QFont zoomed = font;
  if (font.pixelSize() > 0) {
    zoomed.setPixelSize(std::max(1, Zoomed(font.pixelSize(), percent)));
  } else {
    zoomed.setPointSizeF(font.pointSizeF() * percent / 100.0);
  }
  return zoomed;
}

// A picture at `percent`, smoothed, with as many pixels as the screen has there.
QPixmap ZoomedPixmap(const QPixmap& pixmap, int percent, qreal device_ratio) {
  // At the design zoom the recorded picture is returned as it is, with its own device ratio.
  if (pixmap.isNull() || percent == kNoZoom) {
    return pixmap;
  }
  const QSize size = Zoomed(pixmap.size(), percent);
  // The picture gets device pixels for its zoomed logical size: at a ratio of 1.5, a logical size
  // of W×H gets 1.5W×1.5H pixels and is drawn at W×H.
  QPixmap zoomed =
      pixmap.scaled(size * device_ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  zoomed.setDevicePixelRatio(device_ratio);
  return zoomed;
}

}  // namespace

WindowZoom::WindowZoom(MainWindow& window) : m_window(window) {}

void WindowZoom::Capture() {
  m_recorded.clear();
  m_design_size = m_window.size();
  m_window_font = m_window.font();
  for (std::size_t i = 0; i < skin::kControlCount; ++i) {
    const auto control = static_cast<Control>(i);
    QWidget* widget = m_window.ControlWidget(control);
    // The window itself is not recorded; Apply sizes it separately.
    if (control == Control::Window || widget == nullptr) {
      continue;
    }
    Recorded recorded;
    recorded.widget = widget;
    recorded.control = control;
    recorded.geometry = widget->geometry();
    recorded.margins = widget->contentsMargins();
    // Only widgets with a font of their own are refit later; the others inherit the window's
    // zoomed font.
    recorded.own_font = widget->testAttribute(Qt::WA_SetFont);
    recorded.font = widget->font();
    m_recorded.push_back(recorded);
  }
  m_background = m_window.Background()->pixmap();
  m_banner_icon = m_window.Label(skin::Control::BannerIcon)->pixmap();
  m_document_margin = m_window.NodeText()->document()->documentMargin();
  m_icon_size = m_window.InventoryList()->iconSize();
  // Recorded so the picture stack can be fitted to the frame's zoomed contents rectangle instead
  // of being scaled by itself.
  m_picture_stack_fills_frame =
      m_window.PicturePages()->geometry() == m_window.PictureFrame()->contentsRect();
  m_percent = kNoZoom;
  m_applied = false;
  m_content = QRect(QPoint(0, 0), m_design_size);
}

void WindowZoom::Apply(int percent, const QRect* content) {
  m_percent = percent;
  // A content area marks the zoom as applied even at the design zoom. ContentRect then gives the
  // centred rectangle instead of the window's rectangle.
  m_applied = percent != kNoZoom || content != nullptr;
  const QSize size = Zoomed(m_design_size, percent);
  if (content != nullptr) {
    // Centred in the area; an area too small shows the top-left part.
    m_content =
        QRect(content->topLeft() + QPoint(std::max(0, (content->width() - size.width()) / 2),
                                          std::max(0, (content->height() - size.height()) / 2)),
              size);
  } else {
    m_content = QRect(QPoint(0, 0), size);
  }
  ApplyFonts();
  // The outline first: while it is on, it sizes the window.
  m_window.Outline()->SetZoom(percent);
  // With a content area the window keeps its size, and only the content is placed inside it.
  if (content == nullptr && m_window.size() != size) {
    m_window.resize(size);
  }
  // This runs after ApplyFonts, so labels that follow their text size themselves with the zoomed
  // fonts.
  ApplyGeometry(m_content.topLeft());
  ApplyPictures();
}

QRect WindowZoom::ContentRect() const {
  return m_applied ? m_content : m_window.rect();
}

QIcon WindowZoom::ItemIcon(const QImage& picture) const {
  // Rows of one picture (the placeholder of every item without an icon) share one icon.
  if (picture.cacheKey() == m_last_item_picture && m_percent == m_last_item_percent) {
    return m_last_item_icon;
  }
  m_last_item_picture = picture.cacheKey();
  m_last_item_percent = m_percent;
  if (m_percent == kNoZoom || picture.isNull()) {
    m_last_item_icon = QIcon(QPixmap::fromImage(picture));
  } else {
    m_last_item_icon = QIcon(QPixmap::fromImage(picture.scaled(
        Zoomed(picture.size(), m_percent), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  }
  return m_last_item_icon;
}

void WindowZoom::ApplyFonts() {
  const bool design = m_percent == kNoZoom;
  m_window.setFont(design ? m_window_font : ZoomedFont(m_window_font, m_percent));
  for (const Recorded& recorded : m_recorded) {
    if (recorded.widget != nullptr && recorded.own_font) {
      recorded.widget->setFont(design ? recorded.font : ZoomedFont(recorded.font, m_percent));
    }
  }
}

void WindowZoom::ApplyGeometry(QPoint offset) {
  for (const Recorded& recorded : m_recorded) {
    QWidget* widget = recorded.widget;
    if (widget == nullptr) {
      continue;
    }
    // Controls inside the page stacks and the frame are placed in their parent's coordinates.
    const QPoint shift = widget->parentWidget() == &m_window ? offset : QPoint();
    // Null margins are left untouched, so controls without margins are not given any.
    if (!recorded.margins.isNull()) {
      widget->setContentsMargins(Zoomed(recorded.margins.left(), m_percent),
                                 Zoomed(recorded.margins.top(), m_percent),
                                 Zoomed(recorded.margins.right(), m_percent),
                                 Zoomed(recorded.margins.bottom(), m_percent));
    }
    const QPoint place = Zoomed(recorded.geometry.topLeft(), m_percent) + shift;
    // Image buttons size themselves from the zoom, so they are only moved.
    if (auto* button = qobject_cast<ImageButton*>(widget)) {
      button->SetZoom(m_percent);
      button->move(place);
    } else if (skin::InfoOf(recorded.control).sizing == skin::Sizing::FollowsText) {
      widget->move(place);
      qobject_cast<QLabel*>(widget)->adjustSize();
    } else {
      widget->setGeometry(Zoomed(recorded.geometry, m_percent).translated(shift));
    }
  }
  if (m_picture_stack_fills_frame) {
    m_window.PicturePages()->setGeometry(m_window.PictureFrame()->contentsRect());
  }
  // The background covers the whole zoomed content rectangle, centred or not.
  m_window.Background()->setGeometry(m_content);
}

void WindowZoom::ApplyPictures() {
  const qreal ratio = m_window.devicePixelRatioF();
  m_window.Background()->setPixmap(ZoomedPixmap(m_background, m_percent, ratio));
  if (!m_banner_icon.isNull()) {
    m_window.Label(skin::Control::BannerIcon)
        ->setPixmap(ZoomedPixmap(m_banner_icon, m_percent, ratio));
  }
  m_window.StillPicture()->SetZoom(m_percent);
  m_window.Animation()->SetZoom(m_percent);
  m_window.NodeText()->document()->setDocumentMargin(m_document_margin * m_percent / 100.0);
  m_window.InventoryList()->setIconSize(Zoomed(m_icon_size, m_percent));
  // Each row stores its picture's index at Qt::UserRole + 1. A row whose index is outside
  // InventoryImages keeps the icon it had.
  for (int row = 0; row < m_window.InventoryList()->count(); ++row) {
    QListWidgetItem* item = m_window.InventoryList()->item(row);
    const int index = item->data(Qt::UserRole + 1).toInt();
    if (index >= 0 && index < static_cast<int>(m_window.InventoryImages().size())) {
      item->setIcon(ItemIcon(m_window.InventoryImages()[static_cast<std::size_t>(index)]));
    }
  }
}

}  // namespace tw::app
