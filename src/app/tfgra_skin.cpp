// TFGra::ApplySkin: pushes the skin model onto the window's controls. The skin is first read
// into plain settings (tw::skin::ReadSkin, in the order they apply); they are then applied one
// after the other, and an invalid colour, which ends the reading, is thrown once every
// setting before it has been applied, so the earlier keys stay applied and the later ones
// keep their previous state.

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/drag_strip.h"
#include "app/geometry_limits.h"
#include "app/image_button.h"
#include "app/tfgra.h"
#include "app/window_mask.h"
#include "base/error.h"
#include "formats/mem_ini_file.h"
#include "skin/builtin_pictures.h"
#include "skin/skin_pictures.h"
#include "skin/skin_schema.h"

namespace tw::app {
namespace {

using skin::Control;
using skin::Property;
using skin::Setting;

// Font sizes are points; a negative size gives the character cell's height in pixels at the
// 96 dots per inch the layout assumes, and 0 keeps the size the control has.
constexpr int kLayoutDotsPerInch = 96;
constexpr int kPointsPerInch = 72;

void SetColourRoles(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles,
                    const QColor& colour) {
  QPalette palette = widget->palette();
  for (QPalette::ColorRole role : roles) {
    palette.setColor(role, colour);
  }
  widget->setPalette(palette);
}

void SetFontSize(QWidget* widget, int size) {
  QFont font = widget->font();
  if (size > 0) {
    font.setPointSize(size);
  } else if (size < 0) {
    // Reckoned in 64 bits: a skin may give any int, down to one whose negation overflows.
    const std::int64_t pixels =
        (-static_cast<std::int64_t>(size) * kLayoutDotsPerInch + kPointsPerInch / 2) /
        kPointsPerInch;
    font.setPixelSize(static_cast<int>(std::min<std::int64_t>(pixels, INT_MAX)));
  } else {
    return;
  }
  widget->setFont(font);
}

void SetFontName(QWidget* widget, const std::string& name) {
  QFont font = widget->font();
  font.setFamily(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
  widget->setFont(font);
}

// Applies settings to one window. Holds nothing between calls but the window.
class SkinApplier {
 public:
  explicit SkinApplier(TFGra& window) : m_window(window) {}

  void Apply(const Setting& s) {
    switch (s.property) {
      case Property::Shaped:
        if (!s.flag) {
          m_window.Mask->SetActive(false);
        }
        return;
      case Property::Mask:
        ApplyMask(s.picture);
        return;
      case Property::Background:
        ApplyBackground(s.picture);
        return;
      case Property::Width:
      case Property::Height:
        ApplySize(s);
        return;
      case Property::Top:
      case Property::Left:
        ApplyPosition(s);
        return;
      case Property::Border:
        ApplyBorder(s);
        return;
      case Property::Flat:
        ApplyFlat(s);
        return;
      case Property::FillColour:
        ApplyColour(s);
        return;
      case Property::FontColour:
        SetColourRoles(Widget(s.control), {QPalette::Text, QPalette::WindowText}, Colour(s));
        return;
      case Property::FontName:
        SetFontName(Widget(s.control), s.text);
        FitLabel(s.control);
        return;
      case Property::FontSize:
        SetFontSize(Widget(s.control), s.number);
        FitLabel(s.control);
        return;
      case Property::NormalPicture:
        Button(s.control)->SetBitmap(Picture(s));
        return;
      case Property::HighlightPicture: {
        ImageButton* button = Button(s.control);
        const QImage highlight = Picture(s);
        // Sets the hover and release pictures and shows the normal one at its own size.
        button->SetPictures(button->Bitmap(), highlight, highlight);
        button->resize(button->Bitmap().size());
        return;
      }
      case Property::IconPicture: {
        QImage icon = skin::DecodeSkinJpeg(s.picture);
        if (icon.isNull()) {
          icon = skin::TransparentWarning(skin::BuiltinPicture(s.fallback));
        }
        m_window.BUwaga->setPixmap(QPixmap::fromImage(icon));
        return;
      }
    }
  }

 private:
  // Guarded: a bitmap that does not load switches the mask off and keeps the window's size;
  // so does one larger than a screen can show, which would size the window to it.
  void ApplyMask(const std::vector<std::uint8_t>& bytes) {
    const QImage bitmap = skin::DecodeSkinBmp(bytes);
    if (bitmap.isNull() || bitmap.width() > skin::kMaxWindowSide ||
        bitmap.height() > skin::kMaxWindowSide) {
      m_window.Mask->SetActive(false);
      return;
    }
    m_window.Mask->SetMask(bitmap);
    m_window.resize(bitmap.size());
    if (!m_window.Mask->Active()) {
      m_window.Mask->SetActive(true);
    }
    FitBackground();
  }

  // Guarded: a picture that does not decode leaves the previous background.
  void ApplyBackground(const std::vector<std::uint8_t>& bytes) {
    const QImage picture = skin::DecodeSkinJpeg(bytes);
    if (!picture.isNull()) {
      m_window.Skin->setPixmap(QPixmap::fromImage(picture));
    }
  }

  void ApplySize(const Setting& s) {
    QWidget* widget = Widget(s.control);
    QSize size = widget->size();
    if (s.property == Property::Width) {
      size.setWidth(s.number);
    } else {
      size.setHeight(s.number);
    }
    widget->resize(size);
    if (s.control == Control::Window) {
      FitBackground();
    } else if (s.control == Control::PRys) {
      FitPictureStack();
    }
  }

  void ApplyPosition(const Setting& s) {
    QWidget* widget = Widget(s.control);
    QPoint position = widget->pos();
    const int offset = std::clamp(s.number, -kMaxControlOffset, kMaxControlOffset);
    if (s.property == Property::Top) {
      position.setY(offset);
    } else {
      position.setX(offset);
    }
    widget->move(position);
  }

  void ApplyBorder(const Setting& s) {
    const int border = std::max(0, s.number);
    if (s.control == Control::PC1) {
      m_window.PC1->setContentsMargins(border, border, border, border);
    } else {
      m_window.PRys->setContentsMargins(border, border, border, border);
      FitPictureStack();
    }
  }

  void ApplyFlat(const Setting& s) {
    auto* frame = qobject_cast<QFrame*>(Widget(s.control));
    if (s.flag) {
      frame->setFrameStyle(QFrame::NoFrame);
    } else {
      frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
      frame->setLineWidth(1);
    }
  }

  void ApplyColour(const Setting& s) {
    const QColor colour = Colour(s);
    switch (s.control) {
      case Control::Op1:
      case Control::LP:
        SetColourRoles(Widget(s.control), {QPalette::Base, QPalette::Window}, colour);
        return;
      default:
        // Page stacks and the frame panel fill their background; their pages show through.
        SetColourRoles(Widget(s.control), {QPalette::Window}, colour);
        return;
    }
  }

  QColor Colour(const Setting& s) const {
    return skin::ResolveColour(s.colour, QGuiApplication::palette());
  }

  // The skin's picture, or the built-in one when the skin's does not decode.
  static QImage Picture(const Setting& s) {
    QImage picture = skin::DecodeSkinJpeg(s.picture);
    if (picture.isNull()) {
      picture = skin::BuiltinPicture(s.fallback);
    }
    return picture;
  }

  void FitBackground() { m_window.Skin->setGeometry(m_window.rect()); }
  void FitPictureStack() { m_window.Rys->setGeometry(m_window.PRys->contentsRect()); }

  // Labels size themselves to their text in their font.
  void FitLabel(Control control) {
    if (auto* label = qobject_cast<QLabel*>(Widget(control))) {
      label->adjustSize();
    }
  }

  ImageButton* Button(Control control) const { return qobject_cast<ImageButton*>(Widget(control)); }

  QWidget* Widget(Control control) const { return m_window.ControlWidget(control); }

  TFGra& m_window;
};

}  // namespace

void TFGra::ApplySkinAtDesignSize(const formats::TMemIniFile& skin) {
  const skin::SkinReading reading = skin::ReadSkin(skin);
  SkinApplier applier(*this);
  for (const Setting& setting : reading.settings) {
    applier.Apply(setting);
  }
  if (reading.failure) {
    throw tw::Error(reading.failure->message);
  }
}

}  // namespace tw::app
