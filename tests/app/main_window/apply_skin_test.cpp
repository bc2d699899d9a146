// MainWindow::ApplySkin on the real widgets (offscreen): defaults of the empty skin, the window's
// outline and size, guarded pictures with their fallbacks, the colour rule stopping the skin
// at a key, a second skin replacing the first, and the default skin at a game load.
#include <QBuffer>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "app/app_test_support.h"
#include "app/main_window/main_window.h"
#include "app/main_window/window_mask.h"
#include "app/widgets/drag_strip.h"
#include "app/widgets/image_button.h"
#include "base/error.h"
#include "engine/game.h"
#include "platform/temp_dir.h"
#include "resources/default_skin.h"
#include "skin/builtin_pictures.h"
#include "skin/skin_schema.h"
#include "skin/window_layout.h"
#include "skin_layout/skin_model.h"

namespace tw::app {
namespace {

using skin::testing::Fixture;
using skin::testing::PictureLine;
using skin::testing::SkinModel;

// Copies the built-in skin archive into the byte vector the MainWindow constructor takes, so every
// test starts from the same default skin.
std::vector<std::uint8_t> DefaultSkinBytes() {
  const auto bytes = DefaultSkinArchive();
  return {bytes.begin(), bytes.end()};
}

// Decodes a fixture as JPEG so a test can compare a button's pictures pixel for pixel with what
// the skin file held.
QImage Jpeg(std::string_view fixture) {
  const auto bytes = Fixture(fixture);
  return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "JPEG");
}

// Each test gets a new window built from the default skin, so nothing one test applies is seen by
// another.
class ApplySkinTest : public ::testing::Test {
 protected:
  void SetUp() override { window = std::make_unique<MainWindow>(DefaultSkinBytes()); }

  // Wraps the skin text in a SkinModel and applies it to the live widgets; a skin that stops at a
  // bad key throws out of here, as the empty colour test shows.
  void Apply(const std::string& text) { window->ApplySkin(SkinModel(text)); }

  // The thirteen image buttons, one for each of the thirteen sections written by AllButtons, so a
  // loop over them checks every button a full skin sets.
  std::vector<ImageButton*> Buttons() const {
    MainWindow& w = *window;
    return {w.Button(skin::Control::CloseButton), w.Button(skin::Control::MinimiseButton),
            w.Button(skin::Control::MenuButton),  w.Button(skin::Control::Choice1),
            w.Button(skin::Control::Choice2),     w.Button(skin::Control::Choice3),
            w.Button(skin::Control::Choice4),     w.Button(skin::Control::Up),
            w.Button(skin::Control::Down),        w.Button(skin::Control::Left),
            w.Button(skin::Control::Right),       w.Button(skin::Control::EndButton),
            w.Button(skin::Control::ItemButton)};
  }

  // A skin giving every button the pictures of `normal` and `highlight`.
  static std::string AllButtons(std::string_view normal, std::string_view highlight) {
    // Each section gets a normal picture line and a highlight picture line, both taken from
    // fixtures.
    std::string text;
    for (const char* section : {"PClose", "PMini", "PMenu", "P1", "P2", "P3", "P4", "PG", "PD",
                                "Pl", "PP", "PEnd", "PItem"}) {
      text += std::string("[") + section + "]\n" + PictureLine("MP1", normal) +
              PictureLine("MP2", highlight);
    }
    return text;
  }

  std::unique_ptr<MainWindow> window;
};

// A hostile skin's window size: 100000 pixels a side took gigabytes, 0 or less gave a window
// that never showed. Sizes within what a screen shows stay as the skin says.
TEST_F(ApplySkinTest, WindowSizeIsBoundedToWhatAScreenShows) {
  // Each row pairs a skin's W and H with the size the window must end up with; sides past the
  // limit, including the int maximum, are clamped, and a side of zero or less falls back to 623 by
  // 364.
  const struct {
    const char* skin;
    QSize size;
  } cases[] = {
      {"[Skin]\nW=800\nH=600\n", QSize(800, 600)},
      {"[Skin]\nW=100000\nH=100000\n", QSize(skin::kMaxWindowSide, skin::kMaxWindowSide)},
      {"[Skin]\nW=2147483647\nH=2147483647\n", QSize(skin::kMaxWindowSide, skin::kMaxWindowSide)},
      {"[Skin]\nW=0\nH=-5\n", QSize(623, 364)},
  };
  for (const auto& c : cases) {
    Apply(c.skin);
    EXPECT_EQ(window->size(), c.size) << c.skin;
  }
}

// First a valid 400 by 300 mask sets the window's size, then a mask one pixel wider than
// skin::kMaxWindowSide is refused, leaving no outline and the earlier size.
TEST_F(ApplySkinTest, MaskLargerThanAScreenIsNoUsableMask) {
  Apply("[Skin]\nEn=1\n" + PictureLine("Maska", "mask_400x300.bmp"));
  ASSERT_EQ(window->size(), QSize(400, 300));
  // A one-bit picture filled with ones, saved as BMP into memory and written upper-case hex
  // straight into the Maska value.
  QImage wide(skin::kMaxWindowSide + 1, 2, QImage::Format_Mono);
  wide.fill(1);
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(wide.save(&buffer, "BMP"));
  Apply("[Skin]\nEn=1\nMaska=" + bmp.toHex().toUpper().toStdString() + "\n");
  EXPECT_FALSE(window->Outline()->Active());
  EXPECT_EQ(window->size(), QSize(400, 300)) << "the window keeps its size";
}

// An empty skin puts back what the skin schema gives by default, also on a window the player
// has resized: its size, no outline, every control at its default place and size.
TEST_F(ApplySkinTest, EmptySkinPutsBackTheSchemasDefaults) {
  // Resizing first shows that the empty skin puts the size back rather than keeping the player's.
  window->resize(300, 200);
  Apply("");
  MainWindow& w = *window;
  const skin::DefaultGeometry& window_size = skin::InfoOf(skin::Control::Window).defaults;
  EXPECT_EQ(w.size(), QSize(*window_size.width, *window_size.height));
  EXPECT_FALSE(w.Outline()->Active());
  EXPECT_FALSE(w.windowFlags().testFlag(Qt::FramelessWindowHint)) << "title bar";
  // Starts at 1, past control 0; a control is checked only on the coordinates its schema defaults
  // actually give, since a default may leave them unset.
  for (std::size_t i = 1; i < skin::kControlCount; ++i) {
    const auto control = static_cast<skin::Control>(i);
    SCOPED_TRACE(std::string(skin::ControlName(control)));
    const skin::DefaultGeometry& place = skin::InfoOf(control).defaults;
    const QWidget* widget = w.ControlWidget(control);
    if (place.left && place.top) {
      EXPECT_EQ(widget->pos(), QPoint(*place.left, *place.top));
    }
    if (place.width && place.height) {
      EXPECT_EQ(widget->size(), QSize(*place.width, *place.height));
    }
  }
}

// The mask decides the size: W=900 and H=700 are ignored and the window takes the mask's 400 by
// 300.
TEST_F(ApplySkinTest, MaskShapesTheWindowWhateverWAndHSay) {
  Apply("[Skin]\nEn=1\nW=900\nH=700\n" + PictureLine("Maska", "mask_400x300.bmp") +
        PictureLine("Skin", "background_200x150.jpg"));
  MainWindow& w = *window;
  EXPECT_EQ(w.size(), QSize(400, 300));
  EXPECT_TRUE(w.Outline()->Active());
  EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint)) << "no title bar";
  // The mask's corner lies outside the outline and its centre inside.
  EXPECT_FALSE(w.Outline()->Region().contains(QPoint(0, 0)));
  EXPECT_TRUE(w.Outline()->Region().contains(QPoint(200, 150)));
  // The picture keeps its own 200 by 150 while the label showing it covers the whole 400 by 300
  // window.
  EXPECT_EQ(w.Background()->pixmap().size(), QSize(200, 150));
  EXPECT_EQ(w.Background()->geometry(), QRect(0, 0, 400, 300));
}

// A JPEG given as the mask switches the outline off and brings the title bar back, yet the window
// keeps the 400 by 300 of the earlier mask and the background is still applied.
TEST_F(ApplySkinTest, MaskThatIsNoBmpGivesTitleBarAndKeepsSizeAndBackground) {
  Apply("[Skin]\nEn=1\n" + PictureLine("Maska", "mask_400x300.bmp"));
  ASSERT_TRUE(window->Outline()->Active());
  Apply("[Skin]\nEn=1\n" + PictureLine("Maska", "button_blue_30x20.jpg") +
        PictureLine("Skin", "background_200x150.jpg"));
  EXPECT_FALSE(window->Outline()->Active());
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(window->size(), QSize(400, 300));
  EXPECT_EQ(window->Background()->pixmap().size(), QSize(200, 150));
}

// A damaged picture, and a skin without En, both leave the earlier background in place.
TEST_F(ApplySkinTest, BackgroundStaysWhenASkinHasNoneOrADamagedOne) {
  Apply("[Skin]\nEn=1\n" + PictureLine("Skin", "background_200x150.jpg"));
  const QImage before = window->Background()->pixmap().toImage();
  ASSERT_FALSE(before.isNull());
  Apply("[Skin]\nEn=1\n" + PictureLine("Skin", "truncated.jpg"));
  EXPECT_EQ(window->Background()->pixmap().toImage(), before) << "damaged picture";
  Apply("");
  EXPECT_EQ(window->Background()->pixmap().toImage(), before) << "En false";
}

// The same W key means different things by section: in PC1 it sets the action panel's height, so
// the panel becomes 209 by 500, while in Skin it sets the window's width, the height staying 364.
TEST_F(ApplySkinTest, WMeansHeightInPC1AndWidthInSkin) {
  Apply("[PC1]\nW=500\n[Skin]\nW=500\n");
  EXPECT_EQ(window->ActionPanel()->size(), QSize(209, 500));
  EXPECT_EQ(window->width(), 500);
  EXPECT_EQ(window->height(), 364);
}

// T=0x20 is read as hex, giving 32; L=abc cannot be read, so the panel's x stays 24.
TEST_F(ApplySkinTest, HexAndUnparsablePositions) {
  Apply("[PC1]\nT=0x20\nL=abc\n");
  EXPECT_EQ(window->ActionPanel()->pos(), QPoint(24, 32));
}

struct ColourCase {
  const char* name;
  const char* text;
  QColor expected;
};

// Lets gtest print a row by its name in failure messages.
std::ostream& operator<<(std::ostream& os, const ColourCase& c) {
  return os << c.name;
}

class ApplySkinColour : public ApplySkinTest, public ::testing::WithParamInterface<ColourCase> {};

// Besides the stack, the Choices page must take the same colour.
TEST_P(ApplySkinColour, PageStackColour) {
  Apply(std::string("[PC1]\nColor=") + GetParam().text + "\n");
  EXPECT_EQ(window->ActionPanel()->palette().color(QPalette::Window), GetParam().expected);
  // The pages take the stack's colour.
  EXPECT_EQ(
      window->ActionPageWidget(engine::ActionPage::Choices)->palette().color(QPalette::Window),
      GetParam().expected);
}

// A colour name is matched in any case; a dollar value puts its low byte in red, so $FF gives pure
// red.
const ColourCase kColourCases[] = {
    {"name", "clSkyBlue", QColor(0xA6, 0xCA, 0xF0)},
    {"name_in_lower_case", "clskyblue", QColor(0xA6, 0xCA, 0xF0)},
    {"dollar_FF_is_red", "$FF", QColor(255, 0, 0)},
};

INSTANTIATE_TEST_SUITE_P(Rows, ApplySkinColour, ::testing::ValuesIn(kColourCases),
                         [](const auto& row) { return std::string(row.param.name); });

// System colour names follow the application palette: clBtnFace takes the Button role and clWindow
// the Base role.
TEST_F(ApplySkinTest, SystemColourComesFromThePalette) {
  Apply("[PC1]\nColor=clBtnFace\n[OP1]\nColor=clWindow\n");
  EXPECT_EQ(window->ActionPanel()->palette().color(QPalette::Window),
            QGuiApplication::palette().color(QPalette::Button));
  EXPECT_EQ(window->NodeText()->palette().color(QPalette::Base),
            QGuiApplication::palette().color(QPalette::Base));
}

// Keys before the empty colour are applied, the colour itself and every key after it are not.
TEST_F(ApplySkinTest, EmptyColourStopsTheSkinAtThatKey) {
  // NodeText at y 7 gives a prior state that proves the OP1 key after the bad one is never
  // reached.
  Apply("[OP1]\nT=7\n");  // an earlier state that the stopped skin must not touch
  ASSERT_EQ(window->NodeText()->y(), 7);
  try {
    // Color= with an empty value throws tw::Error out of Apply; if nothing throws, FAIL reports
    // it.
    Apply("[Skin]\nW=500\n[PC1]\nT=100\nBorder=3\nColor=\n[OP1]\nT=60\n[PMove]\nS=10\n");
    FAIL() << "no failure";
  } catch (const tw::Error& e) {
    EXPECT_STREQ(e.what(), "'' is not a valid integer value");
  }
  EXPECT_EQ(window->width(), 500) << "before the key";
  EXPECT_EQ(window->ActionPanel()->y(), 100) << "before the key";
  EXPECT_EQ(window->ActionPanel()->contentsMargins().left(), 3) << "before the key";
  // The panel keeps the colour the earlier skin gave it.
  EXPECT_EQ(window->ActionPanel()->palette().color(QPalette::Window), QColor(0xDF, 0xDF, 0xDF))
      << "the colour of the previous skin stays";
  EXPECT_EQ(window->NodeText()->y(), 7) << "after the key";
  // PMove S=10 comes after the bad key, so the drag strip keeps its width of 361.
  EXPECT_EQ(window->WindowDragStrip()->width(), 361) << "after the key";
}

// Only MP1 is given: the hover and pressed pictures fall back to the built-in BUT12 face.
TEST_F(ApplySkinTest, ButtonWithOnlyItsNormalPicture) {
  Apply("[P1]\n" + PictureLine("MP1", "button_blue_30x20.jpg"));
  const QImage blue = Jpeg("button_blue_30x20.jpg");
  EXPECT_EQ(window->Button(skin::Control::Choice1)->Bitmap(), blue);
  EXPECT_EQ(window->Button(skin::Control::Choice1)->Shown(), blue);
  EXPECT_EQ(window->Button(skin::Control::Choice1)->size(), QSize(30, 20));
  EXPECT_EQ(window->Button(skin::Control::Choice1)->BitmapOver(), skin::BuiltinPicture("BUT12"));
  EXPECT_EQ(window->Button(skin::Control::Choice1)->BitmapUp(), skin::BuiltinPicture("BUT12"));

  // The mouse over the button shows the built-in face, leaving it the skin's picture.
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2),
                    window->Button(skin::Control::Choice1)->mapToGlobal(QPointF(2, 2)));
  QApplication::sendEvent(window->Button(skin::Control::Choice1), &enter);
  EXPECT_EQ(window->Button(skin::Control::Choice1)->Shown(), skin::BuiltinPicture("BUT12"));
  // The button resizes to the picture it is showing, here the built-in 27 by 25.
  EXPECT_EQ(window->Button(skin::Control::Choice1)->size(), QSize(27, 25));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(window->Button(skin::Control::Choice1), &leave);
  EXPECT_EQ(window->Button(skin::Control::Choice1)->Shown(), blue);
}

// Both pictures of the close button are bad, a truncated JPEG and an unreadable hex value, yet
// each falls back to its own built-in face and the skin goes on to apply PC1 T=90.
TEST_F(ApplySkinTest, DamagedButtonPictureFallsBackWithoutStopping) {
  Apply("[PClose]\n" + PictureLine("MP1", "truncated.jpg") + "MP2=ZZZZ\n[PC1]\nT=90\n");
  EXPECT_EQ(window->Button(skin::Control::CloseButton)->Bitmap(), skin::BuiltinPicture("BUTC"));
  EXPECT_EQ(window->Button(skin::Control::CloseButton)->BitmapOver(),
            skin::BuiltinPicture("BUTC2"));
  EXPECT_EQ(window->ActionPanel()->y(), 90);
}

// With no picture, the banner icon is the built-in 17 by 17 triangle: its corner pixel is fully
// transparent and its centre fully opaque.
TEST_F(ApplySkinTest, WarningIconFallsBackToTheTransparentTriangle) {
  Apply("[PUwaga]\nT=340\nL=48\n");
  const QImage icon = window->Label(skin::Control::BannerIcon)->pixmap().toImage();
  ASSERT_EQ(icon.size(), QSize(17, 17));
  EXPECT_EQ(qAlpha(icon.pixel(0, 16)), 0) << "red background not drawn";
  EXPECT_EQ(qAlpha(icon.pixel(8, 8)), 255);
  // The label keeps a fixed 25 by 25 area at L and T, whatever size the picture is.
  EXPECT_EQ(window->Label(skin::Control::BannerIcon)->geometry(), QRect(48, 340, 25, 25))
      << "fixed area";

  // A skin picture replaces the triangle at its own size.
  Apply("[PUwaga]\n" + PictureLine("MP1", "warning_21x19.jpg"));
  EXPECT_EQ(window->Label(skin::Control::BannerIcon)->pixmap().size(), QSize(21, 19));
}

struct FlatCase {
  const char* name;
  const char* line;
  bool flat;
};

std::ostream& operator<<(std::ostream& os, const FlatCase& c) {
  return os << c.name;
}

class ApplySkinFlat : public ApplySkinTest, public ::testing::WithParamInterface<FlatCase> {};

TEST_P(ApplySkinFlat, BorderOfTextAndInventory) {
  // One Flat line is applied to both OP1 and LB, so both widgets must agree.
  Apply(std::string("[OP1]\n") + GetParam().line + "[LB]\n" + GetParam().line);
  EXPECT_EQ(window->NodeText()->frameShape() == QFrame::NoFrame, GetParam().flat);
  EXPECT_EQ(window->InventoryList()->frameShape() == QFrame::NoFrame, GetParam().flat);
}

// Any nonzero number removes the border; zero, a word that is no number, or no key keeps it.
const FlatCase kFlatCases[] = {
    {"one_removes_border", "Flat=1\n", true}, {"seven_removes_border", "Flat=7\n", true},
    {"zero_keeps_border", "Flat=0\n", false}, {"yes_keeps_border", "Flat=yes\n", false},
    {"missing_keeps_border", "", false},
};

INSTANTIATE_TEST_SUITE_P(Rows, ApplySkinFlat, ::testing::ValuesIn(kFlatCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ApplySkinTest, FontsColoursAndMarginsLandOnTheirControls) {
  Apply(
      "[OP1]\nFName=Verdana\nFSize=12\nFColor=clNavy\nColor=clCream\n"
      "[L2]\nFName=Courier\nFSize=14\nFColor=$0000FF\n"
      "[PRys]\nS=200\nW=100\nBorder=6\nRColor=clBlack\nColor=clWhite\n"
      "[PC1]\nBorder=5\n");
  MainWindow& w = *window;
  EXPECT_EQ(w.NodeText()->font().family(), "Verdana");
  EXPECT_EQ(w.NodeText()->font().pointSize(), 12);
  EXPECT_EQ(w.NodeText()->palette().color(QPalette::Text), QColor(0, 0, 0x80));
  EXPECT_EQ(w.NodeText()->palette().color(QPalette::Base), QColor(0xFF, 0xFB, 0xF0));
  EXPECT_EQ(w.Label(skin::Control::ChoiceLabel2)->font().family(), "Courier");
  EXPECT_EQ(w.Label(skin::Control::ChoiceLabel2)->font().pointSize(), 14);
  EXPECT_EQ(w.Label(skin::Control::ChoiceLabel2)->palette().color(QPalette::WindowText),
            QColor(255, 0, 0));
  // PRys S=200 and W=100 less a border of 6 on each side leave 188 by 88 at offset 6.
  EXPECT_EQ(w.PicturePages()->geometry(), QRect(6, 6, 188, 88));
  EXPECT_EQ(w.PicturePages()->palette().color(QPalette::Window), QColor(0, 0, 0));
  EXPECT_EQ(w.PictureFrame()->palette().color(QPalette::Window), QColor(255, 255, 255));
  // A border of 5 shifts the panel's contents by 5 and takes 10 from its 209 width, leaving 199.
  EXPECT_EQ(w.ActionPanel()->contentsRect(), QRect(5, 5, 199, 143));
}

// Applying the second skin over the first shows that every button takes the new picture and size,
// none keeping the blue one.
TEST_F(ApplySkinTest, SecondSkinReplacesEveryButtonPictureAtOnce) {
  Apply(AllButtons("button_blue_30x20.jpg", "button_red_30x20.jpg"));
  Apply(AllButtons("button_green_44x26.jpg", "button_red_30x20.jpg"));
  const QImage green = Jpeg("button_green_44x26.jpg");
  for (ImageButton* button : Buttons()) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_EQ(button->Bitmap(), green);
    EXPECT_EQ(button->Shown(), green);
    EXPECT_EQ(button->size(), QSize(44, 26));
  }
}

// A game without a usable skin writes the built-in archive as Zazud.ski in the user's
// temporary directory and loads it from there: the window takes the default skin's shape.
TEST_F(ApplySkinTest, GameWithoutSkinLoadsTheDefaultSkinArchive) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string zazud = platform::UserTempDirectory() + "Zazud.ski";
  // Two cases: a game with no Skin line and one whose Skin names a file that does not exist.
  for (const char* skin_line : {"", "Skin=missing.ski\r\n"}) {
    SCOPED_TRACE(skin_line);
    // Removing Zazud.ski first means the file read below must have been written by this load.
    QFile::remove(QString::fromStdString(zazud));
    const QString game = dir.filePath("game.mud");
    test::WriteGame(QByteArray("[Projekt]\r\nNazwa=Test\r\n") + skin_line +
                        "[Start]\r\nTyp=E\r\nOC=1\r\nO_0=Koniec\r\n",
                    game);
    window->GameSession().Load(game.toStdString());

    QFile written(QString::fromStdString(zazud));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    const auto archive = DefaultSkinArchive();
    // The written file must match the built-in archive byte for byte.
    EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(archive.data()),
                                static_cast<qsizetype>(archive.size())));
    // These sizes and places are those of the default skin, showing it was loaded and applied, not
    // just written.
    EXPECT_TRUE(window->Outline()->Active());
    EXPECT_EQ(window->size(), QSize(685, 381));
    EXPECT_EQ(window->Background()->pixmap().size(), QSize(685, 381));
    EXPECT_EQ(window->Button(skin::Control::MenuButton)->size(), QSize(34, 34));
    EXPECT_EQ(window->ActionPanel()->geometry(), QRect(38, 217, 209, 93));
    EXPECT_EQ(window->NodeText()->font().family(), "Verdana");
  }
}

// Positions at the ends of the int range would overflow the widget's rectangle; they stay
// within skin::kMaxControlOffset of the window's corner.
TEST_F(ApplySkinTest, PositionsAtTheIntLimitsAreKeptInRange) {
  // Left at the int minimum, top at the int maximum, width at the int maximum and a negative
  // height, all in one section.
  Apply("[PRys]\nL=-2147483648\nT=2147483647\nW=2147483647\nH=-5\n");
  EXPECT_EQ(window->PictureFrame()->pos(),
            QPoint(-skin::kMaxControlOffset, skin::kMaxControlOffset));
}

}  // namespace
}  // namespace tw::app
