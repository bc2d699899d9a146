// MainWindow::ApplySkin at 100 %: the skin's layout is worked out by tw::skin::ResolveLayout, which
// holds every rule of how a skin lays the window out; this file only puts each control's
// state on its widget. A colour error that stopped the skin is thrown once the layout is on
// the widgets: the controls before it show the skin, the later ones keep what they had.

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>

#include "app/main_window/main_window.h"
#include "app/main_window/window_mask.h"
#include "app/widgets/image_button.h"
#include "base/error.h"
#include "formats/ini_file.h"
#include "skin/builtin_pictures.h"
#include "skin/skin_pictures.h"
#include "skin/window_layout.h"

namespace tw::app {
namespace {

using skin::Control;
using skin::ControlLayout;

// Skin pictures are usable when the picture decoder takes them, so that what the layout
// sizes is what the window then shows. Decoded pictures are kept for a while (skin_pictures),
// so putting them on the widgets decodes nothing again.
std::optional<skin::PictureSize> MeasureDecodedJpeg(std::span<const std::uint8_t> jpeg) {
  const QImage picture = skin::DecodeSkinJpeg(jpeg);
  if (picture.isNull()) {
    return std::nullopt;
  }
  return skin::PictureSize{picture.width(), picture.height()};
}

QImage ImageOf(const skin::Picture& picture) {
  QImage image = picture.jpeg.empty() ? skin::BuiltinPicture(picture.builtin)
                                      : skin::DecodeSkinJpeg(picture.jpeg);
  if (picture.bottom_left_colour_transparent) {
    image = skin::TransparentWarning(image);
  }
  return image;
}

QColor ColourOf(const skin::ResolvedColour& colour) {
  return skin::ResolveColour(colour.value, QGuiApplication::palette());
}

void SetColourRoles(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles,
                    const QColor& colour) {
  QPalette palette = widget->palette();
  for (QPalette::ColorRole role : roles) {
    palette.setColor(role, colour);
  }
  widget->setPalette(palette);
}

// Puts a layout on one window's widgets. Holds nothing between calls but the window.
class LayoutApplier {
 public:
  explicit LayoutApplier(MainWindow& window) : m_window(window) {}

  void Apply(const skin::WindowLayout& layout) {
    for (std::size_t i = 0; i < skin::kControlCount; ++i) {
      const auto control = static_cast<Control>(i);
      if (!layout[control].applied) {
        continue;
      }
      if (control == Control::Window) {
        ApplyWindow(layout);
      } else {
        ApplyControl(control, layout[control]);
      }
    }
  }

 private:
  void ApplyWindow(const skin::WindowLayout& layout) {
    const skin::Rect& rect = layout[Control::Window].rect;
    if (layout.shaped) {
      m_window.Outline()->SetShape(layout.shape);
      m_window.resize(rect.width, rect.height);
      if (!m_window.Outline()->Active()) {
        m_window.Outline()->SetActive(true);
      }
    } else {
      m_window.Outline()->SetActive(false);
      m_window.resize(rect.width, rect.height);
    }
    m_window.Background()->setGeometry(m_window.rect());
    if (!layout.background.Empty()) {
      m_window.Background()->setPixmap(QPixmap::fromImage(ImageOf(layout.background)));
    }
  }

  void ApplyControl(Control control, const ControlLayout& state) {
    QWidget* widget = m_window.ControlWidget(control);
    const skin::Sizing sizing = skin::InfoOf(control).sizing;
    widget->move(state.rect.left, state.rect.top);
    if (sizing == skin::Sizing::Given || sizing == skin::Sizing::FillsFrame) {
      widget->resize(state.rect.width, state.rect.height);
    }
    if (state.border) {
      const int border = *state.border;
      widget->setContentsMargins(border, border, border, border);
    }
    if (state.flat) {
      auto* frame = qobject_cast<QFrame*>(widget);
      if (*state.flat) {
        frame->setFrameStyle(QFrame::NoFrame);
      } else {
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        frame->setLineWidth(1);
      }
    }
    if (state.fill) {
      // The text areas fill their text's background; page stacks and the frame fill their
      // own, which their pages show through.
      if (control == Control::NodeText || control == Control::Inventory) {
        SetColourRoles(widget, {QPalette::Base, QPalette::Window}, ColourOf(*state.fill));
      } else {
        SetColourRoles(widget, {QPalette::Window}, ColourOf(*state.fill));
      }
    }
    ApplyFont(widget, state);
    if (sizing == skin::Sizing::FollowsText) {
      qobject_cast<QLabel*>(widget)->adjustSize();
    }
    if (auto* button = qobject_cast<ImageButton*>(widget); button && !state.picture.Empty()) {
      const QImage highlight = ImageOf(state.highlight);
      // The normal picture becomes the shown one, at its own size.
      button->SetPictures(ImageOf(state.picture), highlight, highlight);
      button->resize(state.rect.width, state.rect.height);
    } else if (control == Control::BannerIcon && !state.picture.Empty()) {
      m_window.Label(skin::Control::BannerIcon)
          ->setPixmap(QPixmap::fromImage(ImageOf(state.picture)));
    }
  }

  static void ApplyFont(QWidget* widget, const ControlLayout& state) {
    if (state.font_colour) {
      SetColourRoles(widget, {QPalette::Text, QPalette::WindowText}, ColourOf(*state.font_colour));
    }
    if (state.font_family) {
      QFont font = widget->font();
      const std::string& family = *state.font_family;
      font.setFamily(QString::fromLatin1(family.data(), static_cast<qsizetype>(family.size())));
      widget->setFont(font);
    }
    if (state.font_size) {
      QFont font = widget->font();
      if (state.font_size->points > 0) {
        font.setPointSize(state.font_size->points);
      } else {
        font.setPixelSize(state.font_size->pixels);
      }
      widget->setFont(font);
    }
  }

  MainWindow& m_window;
};

}  // namespace

void MainWindow::ApplySkinAtDesignSize(const formats::IniFile& skin) {
  m_layout = skin::ResolveLayout(m_layout, skin, MeasureDecodedJpeg);
  LayoutApplier(*this).Apply(m_layout);
  if (m_layout.failure) {
    throw tw::Error(m_layout.failure->message);
  }
}

}  // namespace tw::app
