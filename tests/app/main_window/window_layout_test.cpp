// The main window on the offscreen platform shows exactly the layout that tw::skin works out:
// every widget's place, size, frame, colours, font and pictures, and the window's size and
// outline, before any skin and after the built-in and the demo's skins.
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>

#include "app/app_test_support.h"
#include "app/main_window/main_window.h"
#include "app/widgets/image_button.h"
#include "skin/builtin_pictures.h"
#include "skin/skin_pictures.h"
#include "skin/window_layout.h"
#include "skin_layout/layout_text.h"
#include "skin_layout/skin_model.h"

namespace tw::app {
namespace {

using skin::Control;
using skin::Sizing;

// Gives the colour a widget's palette should hold for a resolved skin colour: explicit RGB is
// taken as it is.
QColor Expected(const skin::ResolvedColour& colour) {
  if (colour.kind == skin::ResolvedColour::Kind::Rgb) {
    return QColor(colour.red, colour.green, colour.blue);
  }
  // The platform's colours: the palette decides, as for the widgets.
  return skin::ResolveColour(colour.value, QGuiApplication::palette());
}

// Gives the picture a control should show: the built-in picture when the skin gives no JPEG data,
// the decoded JPEG otherwise, and either one passed through TransparentWarning when its
// bottom-left colour is marked as transparent.
QImage Expected(const skin::Picture& picture) {
  QImage image = picture.jpeg.empty() ? skin::BuiltinPicture(picture.builtin)
                                      : skin::DecodeSkinJpeg(picture.jpeg);
  return picture.bottom_left_colour_transparent ? skin::TransparentWarning(image) : image;
}

// Builds the window mask from the shape's runs, each one pixel high: a run at left 3, top 7, width
// 5 adds QRect(3, 7, 5, 1).
QRegion Outline(const skin::WindowShape& shape) {
  QRegion region;
  skin::ForEachRun(shape,
                   [&](int left, int top, int width) { region += QRect(left, top, width, 1); });
  return region;
}

// Both sides of a comparison are brought to one format, so two images with the same pixels do not
// differ by format alone.
QImage Pixels(const QImage& image) {
  return image.convertToFormat(QImage::Format_ARGB32);
}

void ExpectControlShows(const MainWindow& window, Control control,
                        const skin::ControlLayout& state) {
  // The control's name is added to every failure below, because the checks are shared by all
  // controls.
  SCOPED_TRACE(std::string(skin::ControlName(control)));
  QWidget* widget = window.ControlWidget(control);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->pos(), QPoint(state.rect.left, state.rect.top));
  // Size is checked three ways. A label that follows its text must equal its size hint, once a
  // skin has reached it; a control that follows its picture is checked only when it has a picture;
  // every other control must match the layout rectangle.
  if (skin::InfoOf(control).sizing == Sizing::FollowsText) {
    // Fitted to its text (in its font) once a skin has reached it.
    if (state.applied) {
      EXPECT_EQ(widget->size(), widget->sizeHint()) << "the label fits its text";
    }
  } else if (skin::InfoOf(control).sizing != Sizing::FollowsPicture || !state.picture.Empty()) {
    EXPECT_EQ(widget->size(), QSize(state.rect.width, state.rect.height));
  }
  // Border, frame, colours and font are optional in the layout, and each one is checked only when
  // it is set.
  if (state.border) {
    const int b = *state.border;
    EXPECT_EQ(widget->contentsMargins(), QMargins(b, b, b, b));
  }
  if (state.flat) {
    EXPECT_EQ(qobject_cast<QFrame*>(widget)->frameShape() == QFrame::NoFrame, *state.flat);
  }
  // The node text and the inventory take their colours from the Base and Text roles; all other
  // controls use Window and WindowText.
  const bool text_area = control == Control::NodeText || control == Control::Inventory;
  if (state.fill) {
    EXPECT_EQ(widget->palette().color(text_area ? QPalette::Base : QPalette::Window),
              Expected(*state.fill));
  }
  if (state.font_colour) {
    EXPECT_EQ(widget->palette().color(text_area ? QPalette::Text : QPalette::WindowText),
              Expected(*state.font_colour));
  }
  if (state.font_family) {
    EXPECT_EQ(widget->font().family(),
              QString::fromLatin1(state.font_family->data(),
                                  static_cast<qsizetype>(state.font_family->size())));
  }
  // A size in points is checked when it is above zero; otherwise the size is taken as pixels.
  if (state.font_size && state.font_size->points > 0) {
    EXPECT_EQ(widget->font().pointSize(), state.font_size->points);
  } else if (state.font_size) {
    EXPECT_EQ(widget->font().pixelSize(), state.font_size->pixels);
  }
  // On an image button, the normal and shown pictures must equal the control's picture, and the
  // hover and up pictures its highlight.
  if (auto* button = qobject_cast<ImageButton*>(widget); button && !state.picture.Empty()) {
    EXPECT_EQ(Pixels(button->Bitmap()), Pixels(Expected(state.picture)));
    EXPECT_EQ(Pixels(button->Shown()), Pixels(Expected(state.picture)));
    EXPECT_EQ(Pixels(button->BitmapOver()), Pixels(Expected(state.highlight)));
    EXPECT_EQ(Pixels(button->BitmapUp()), Pixels(Expected(state.highlight)));
  }
  if (control == Control::BannerIcon && !state.picture.Empty()) {
    EXPECT_EQ(Pixels(window.Label(skin::Control::BannerIcon)->pixmap().toImage()),
              Pixels(Expected(state.picture)));
  }
}

// The window's size comes from the Window entry of the layout. The frameless flag is on exactly
// when the layout is shaped, and the mask is the outline when shaped and an empty region
// otherwise.
void ExpectWindowShows(const MainWindow& window, const skin::WindowLayout& layout) {
  const skin::Rect& rect = layout[Control::Window].rect;
  EXPECT_EQ(window.size(), QSize(rect.width, rect.height));
  EXPECT_EQ(window.windowFlags().testFlag(Qt::FramelessWindowHint), layout.shaped);
  EXPECT_EQ(window.mask(), layout.shaped ? Outline(layout.shape) : QRegion());
  if (!layout.background.Empty()) {
    EXPECT_EQ(Pixels(window.Background()->pixmap().toImage()), Pixels(Expected(layout.background)));
  }
  // The per-control checks start at index 1; the window's own size, frame and mask are checked
  // above.
  for (std::size_t i = 1; i < skin::kControlCount; ++i) {
    const auto control = static_cast<Control>(i);
    ExpectControlShows(window, control, layout[control]);
  }
}

TEST(MainWindowLayout, SkinlessWindowShowsTheDesignLayout) {
  const MainWindow window(test::DefaultSkin());
  // Each control is the widget of its layout name, found by that name.
  for (std::size_t i = 0; i < skin::kControlCount; ++i) {
    const auto control = static_cast<Control>(i);
    const QString name = QString::fromLatin1(skin::ControlName(control));
    QWidget* widget = window.ControlWidget(control);
    ASSERT_NE(widget, nullptr) << name.toStdString();
    // The Window control maps to the main window itself, whose object name is not checked.
    if (control == Control::Window) {
      EXPECT_EQ(widget, &window);
      continue;
    }
    EXPECT_EQ(widget->objectName(), name);
    // findChild returns the first widget it finds with the name, so this holds only when no other
    // widget with that name is found first.
    EXPECT_EQ(window.findChild<QWidget*>(name), widget) << name.toStdString();
  }
  const skin::WindowLayout design = skin::DesignLayout();
  // The layouts are compared as their text forms, so a failure prints both layouts side by side.
  EXPECT_EQ(skin::testing::LayoutText(window.Layout()), skin::testing::LayoutText(design));
  ExpectWindowShows(window, design);
}

struct SkinCase {
  const char* name;
  const char* archive;  // in the source tree; nullptr: an empty skin
};

// Lets gtest print a row by its name.
std::ostream& operator<<(std::ostream& os, const SkinCase& c) {
  return os << c.name;
}

const SkinCase kSkinCases[] = {
    {"empty_skin", nullptr},
    {"default_skin", "resources/zazud.ski"},
    {"demo_jesien_skin", "demo/skin/jesien.ski"},
};

class MainWindowSkins : public ::testing::TestWithParam<SkinCase> {};

// A game load applies the skin model as it stands (empty at the first load), then the game's
// skin. The window's layout is the one its headers give, and the widgets show it.
TEST_P(MainWindowSkins, WidgetsShowTheResolvedLayout) {
  const formats::IniFile empty = skin::testing::SkinModel("");
  // A null archive means an empty skin model, so the "empty_skin" row applies the empty model
  // twice.
  const formats::IniFile model = GetParam().archive == nullptr
                                     ? skin::testing::SkinModel("")
                                     : skin::testing::ArchiveSkinModel(GetParam().archive);
  MainWindow window(test::DefaultSkin());
  window.ApplySkin(empty);
  window.ApplySkin(model);

  // The design layout is resolved with the empty model first and the row's model second, in the
  // same order as the two ApplySkin calls above.
  const skin::WindowLayout expected =
      skin::ResolveLayout(skin::ResolveLayout(skin::DesignLayout(), empty), model);
  EXPECT_EQ(skin::testing::LayoutText(window.Layout()), skin::testing::LayoutText(expected))
      << "the picture decoder and the header reader agree on this skin";
  ExpectWindowShows(window, expected);
}

// Each row's name becomes the suffix of its test's name.
INSTANTIATE_TEST_SUITE_P(Rows, MainWindowSkins, ::testing::ValuesIn(kSkinCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tw::app
