// TFGra::ApplySkin on the real widgets (offscreen): defaults of the empty skin, the window's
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

#include "app/drag_strip.h"
#include "app/image_button.h"
#include "app/tfgra.h"
#include "app/window_mask.h"
#include "app_test_support.h"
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

// Copies the built-in skin archive into the vector that TFGra's constructor takes, so each fixture
// window starts from the same default skin.
std::vector<std::uint8_t> DefaultSkinBytes() {
  const auto bytes = DefaultSkinArchive();
  return {bytes.begin(), bytes.end()};
}

// Decodes a fixture as JPEG so a test can compare a button's pictures with the image the skin
// named; a fixture that fails to decode gives a null QImage, which would not match.
QImage Jpeg(std::string_view fixture) {
  const auto bytes = Fixture(fixture);
  return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "JPEG");
}

// Each test gets a fresh TFGra from SetUp, so no skin carries over between tests; within one test,
// successive Apply calls act on the state the previous call left, which several tests rely on.
class ApplySkinTest : public ::testing::Test {
 protected:
  void SetUp() override { window = std::make_unique<TFGra>(DefaultSkinBytes()); }

  // Parses the INI text with SkinModel and applies it; a failure thrown by ApplySkin reaches the
  // test, as EmptyColourStopsTheSkinAtThatKey expects.
  void Apply(const std::string& text) { window->ApplySkin(SkinModel(text)); }

  // The thirteen ImageButtons of the window, as many as the sections AllButtons writes, so a skin
  // from AllButtons can be checked on every one.
  std::vector<ImageButton*> Buttons() const {
    TFGra& w = *window;
    return {w.BClose, w.BMsk, w.BMenu, w.b1, w.b2,   w.b3,   w.b4,
            w.BG,     w.BD,   w.BL,    w.BP, w.BEnd, w.BItem};
  }

  // A skin giving every button the pictures of `normal` and `highlight`.
  static std::string AllButtons(std::string_view normal, std::string_view highlight) {
    // Each section gets an MP1 line with `normal` and an MP2 line with `highlight`, so the text
    // for "PClose" begins "[PClose]\n" followed by the two picture lines.
    std::string text;
    for (const char* section : {"PClose", "PMini", "PMenu", "P1", "P2", "P3", "P4", "PG", "PD",
                                "Pl", "PP", "PEnd", "PItem"}) {
      text += std::string("[") + section + "]\n" + PictureLine("MP1", normal) +
              PictureLine("MP2", highlight);
    }
    return text;
  }

  std::unique_ptr<TFGra> window;
};

// A hostile skin's window size: 100000 pixels a side took gigabytes, 0 or less gave a window
// that never showed. Sizes within what a screen shows stay as the skin says.
TEST_F(ApplySkinTest, WindowSizeIsBoundedToWhatAScreenShows) {
  // Every case is applied to the same window in turn; each must set the size itself. W=0 and H=-5
  // give 623 by 364, the same size the empty skin gives in EmptySkinGivesTheBuiltInLayout, and
  // 2147483647 is the largest int.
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

// A mask first sets the window to its 400 by 300; a second mask one pixel wider than
// skin::kMaxWindowSide must then be no mask at all, leaving the size from the first.
TEST_F(ApplySkinTest, MaskLargerThanAScreenIsNoUsableMask) {
  Apply("[Skin]\nEn=1\n" + PictureLine("Maska", "mask_400x300.bmp"));
  ASSERT_EQ(window->size(), QSize(400, 300));
  // A two-row monochrome picture, filled and saved as BMP into memory, then written upper-case hex
  // as the Maska value.
  QImage wide(skin::kMaxWindowSide + 1, 2, QImage::Format_Mono);
  wide.fill(1);
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(wide.save(&buffer, "BMP"));
  Apply("[Skin]\nEn=1\nMaska=" + bmp.toHex().toUpper().toStdString() + "\n");
  EXPECT_FALSE(window->Mask->Active());
  EXPECT_EQ(window->size(), QSize(400, 300)) << "the window keeps its size";
}

// The window is resized to 300 by 200 first, so the 623 by 364 checked below shows that the empty
// skin sets the size rather than leaving it.
TEST_F(ApplySkinTest, EmptySkinGivesTheBuiltInLayout) {
  window->resize(300, 200);
  Apply("");
  TFGra& w = *window;
  EXPECT_EQ(w.size(), QSize(623, 364));
  EXPECT_FALSE(w.Mask->Active());
  EXPECT_FALSE(w.windowFlags().testFlag(Qt::FramelessWindowHint)) << "title bar";
  EXPECT_EQ(w.PC1->geometry(), QRect(24, 144, 209, 153));
  EXPECT_EQ(w.PC1->palette().color(QPalette::Window), QColor(0xDF, 0xDF, 0xDF));
  EXPECT_EQ(w.Op1->geometry(), QRect(24, 49, 209, 88));
  EXPECT_NE(w.Op1->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(w.Op1->palette().color(QPalette::Base), QColor(255, 255, 255));
  EXPECT_EQ(w.PRys->geometry(), QRect(248, 48, 241, 249));
  // The picture sits 4 pixels inside its panel on each side: 241 − 8 = 233 wide and 249 − 8 = 241
  // high.
  EXPECT_EQ(w.Rys->geometry(), QRect(4, 4, 233, 241)) << "inside the 4-pixel margin";
  EXPECT_EQ(w.Rys->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(w.PRys->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(w.PMove->geometry(), QRect(24, 16, 361, 25));
  EXPECT_EQ(w.LP->geometry(), QRect(504, 48, 97, 249));
  EXPECT_EQ(w.LP->font().pointSize(), 10);
  EXPECT_EQ(w.s1->pos(), QPoint(42, 12));
  EXPECT_EQ(w.s4->pos(), QPoint(42, 102));
  EXPECT_EQ(w.LM->pos(), QPoint(64, 312));
  EXPECT_EQ(w.BUwaga->pos(), QPoint(25, 305));

  const QImage face = skin::BuiltinPicture("BUTC");
  for (ImageButton* button : Buttons()) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_EQ(button->Bitmap(), face);
    EXPECT_EQ(button->BitmapOver(), face);
    EXPECT_EQ(button->BitmapUp(), face);
    EXPECT_EQ(button->Shown(), face);
    EXPECT_EQ(button->size(), QSize(27, 25));
    // BMsk and BMenu sit left of the other eleven buttons, which all share the position x = 464.
    const int left = button == w.BMsk ? 430 : button == w.BMenu ? 396 : 464;
    EXPECT_EQ(button->pos(), QPoint(left, 16));
  }
}

// The mask's 400 by 300 wins over the W=900 and H=700 the skin asks for; the mask's region leaves
// out the corner (0, 0) and holds the centre.
TEST_F(ApplySkinTest, MaskShapesTheWindowWhateverWAndHSay) {
  Apply("[Skin]\nEn=1\nW=900\nH=700\n" + PictureLine("Maska", "mask_400x300.bmp") +
        PictureLine("Skin", "background_200x150.jpg"));
  TFGra& w = *window;
  EXPECT_EQ(w.size(), QSize(400, 300));
  EXPECT_TRUE(w.Mask->Active());
  EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint)) << "no title bar";
  EXPECT_FALSE(w.Mask->Region().contains(QPoint(0, 0)));
  EXPECT_TRUE(w.Mask->Region().contains(QPoint(200, 150)));
  EXPECT_EQ(w.Skin->pixmap().size(), QSize(200, 150));
  // The background label covers the whole window while its pixmap keeps the picture's own 200 by
  // 150.
  EXPECT_EQ(w.Skin->geometry(), QRect(0, 0, 400, 300));
}

// A JPEG named as the mask turns the mask off and gives back the title bar, yet the window keeps
// the 400 by 300 of the mask before and the new background still loads.
TEST_F(ApplySkinTest, MaskThatIsNoBmpGivesTitleBarAndKeepsSizeAndBackground) {
  Apply("[Skin]\nEn=1\n" + PictureLine("Maska", "mask_400x300.bmp"));
  ASSERT_TRUE(window->Mask->Active());
  Apply("[Skin]\nEn=1\n" + PictureLine("Maska", "button_blue_30x20.jpg") +
        PictureLine("Skin", "background_200x150.jpg"));
  EXPECT_FALSE(window->Mask->Active());
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(window->size(), QSize(400, 300));
  EXPECT_EQ(window->Skin->pixmap().size(), QSize(200, 150));
}

// Neither a damaged background picture nor a skin without one replaces the background that an
// earlier skin loaded.
TEST_F(ApplySkinTest, BackgroundStaysWhenASkinHasNoneOrADamagedOne) {
  Apply("[Skin]\nEn=1\n" + PictureLine("Skin", "background_200x150.jpg"));
  const QImage before = window->Skin->pixmap().toImage();
  ASSERT_FALSE(before.isNull());
  Apply("[Skin]\nEn=1\n" + PictureLine("Skin", "truncated.jpg"));
  EXPECT_EQ(window->Skin->pixmap().toImage(), before) << "damaged picture";
  Apply("");
  EXPECT_EQ(window->Skin->pixmap().toImage(), before) << "En false";
}

// The same key W sets the page stack's height (209 wide stays, 500 high) but the window's width;
// the window's height stays at the built-in 364.
TEST_F(ApplySkinTest, WMeansHeightInPC1AndWidthInSkin) {
  Apply("[PC1]\nW=500\n[Skin]\nW=500\n");
  EXPECT_EQ(window->PC1->size(), QSize(209, 500));
  EXPECT_EQ(window->width(), 500);
  EXPECT_EQ(window->height(), 364);
}

// T=0x20 is read as hex, 32; L=abc is unparsable and the left edge stays at the built-in 24.
TEST_F(ApplySkinTest, HexAndUnparsablePositions) {
  Apply("[PC1]\nT=0x20\nL=abc\n");
  EXPECT_EQ(window->PC1->pos(), QPoint(24, 32));
}

struct ColourCase {
  const char* name;
  const char* text;
  QColor expected;
};

// Lets GoogleTest print a case by its name rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const ColourCase& c) {
  return os << c.name;
}

class ApplySkinColour : public ApplySkinTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ApplySkinColour, PageStackColour) {
  Apply(std::string("[PC1]\nColor=") + GetParam().text + "\n");
  EXPECT_EQ(window->PC1->palette().color(QPalette::Window), GetParam().expected);
  // The pages take the stack's colour.
  EXPECT_EQ(window->Syt->palette().color(QPalette::Window), GetParam().expected);
}

// Names match without regard to case; in the number form the lowest byte is red, so $FF gives
// (255, 0, 0), as FColor=$0000FF does in FontsColoursAndMarginsLandOnTheirControls.
const ColourCase kColourCases[] = {
    {"name", "clSkyBlue", QColor(0xA6, 0xCA, 0xF0)},
    {"name_in_lower_case", "clskyblue", QColor(0xA6, 0xCA, 0xF0)},
    {"dollar_FF_is_red", "$FF", QColor(255, 0, 0)},
};

// Each row's test name is its case name, for example
// Rows/ApplySkinColour.PageStackColour/dollar_FF_is_red.
INSTANTIATE_TEST_SUITE_P(Rows, ApplySkinColour, ::testing::ValuesIn(kColourCases),
                         [](const auto& info) { return std::string(info.param.name); });

// clBtnFace follows the application palette's Button colour and clWindow its Base colour, so the
// expected values come from the palette the test runs with.
TEST_F(ApplySkinTest, SystemColourComesFromThePalette) {
  Apply("[PC1]\nColor=clBtnFace\n[OP1]\nColor=clWindow\n");
  EXPECT_EQ(window->PC1->palette().color(QPalette::Window),
            QGuiApplication::palette().color(QPalette::Button));
  EXPECT_EQ(window->Op1->palette().color(QPalette::Base),
            QGuiApplication::palette().color(QPalette::Base));
}

// Keys before the empty Color= in the text (the window's W, PC1's T and Border) take effect; the
// failing colour and every later key (OP1's T, PMove's S) do not.
TEST_F(ApplySkinTest, EmptyColourStopsTheSkinAtThatKey) {
  Apply("[OP1]\nT=7\n");  // an earlier state that the stopped skin must not touch
  ASSERT_EQ(window->Op1->y(), 7);
  try {
    Apply("[Skin]\nW=500\n[PC1]\nT=100\nBorder=3\nColor=\n[OP1]\nT=60\n[PMove]\nS=10\n");
    FAIL() << "no failure";
  } catch (const tw::Error& e) {
    // The message names the empty value as it appeared in the skin, between quotes.
    EXPECT_STREQ(e.what(), "'' is not a valid integer value");
  }
  EXPECT_EQ(window->width(), 500) << "before the key";
  EXPECT_EQ(window->PC1->y(), 100) << "before the key";
  EXPECT_EQ(window->PC1->contentsMargins().left(), 3) << "before the key";
  // DFDFDF is the page stack's built-in colour from the empty skin.
  EXPECT_EQ(window->PC1->palette().color(QPalette::Window), QColor(0xDF, 0xDF, 0xDF))
      << "the colour of the previous skin stays";
  EXPECT_EQ(window->Op1->y(), 7) << "after the key";
  EXPECT_EQ(window->PMove->width(), 361) << "after the key";
}

// With only MP1 given, the highlight and pressed pictures fall back to the built-in BUT12, and the
// button's size follows whichever picture it shows.
TEST_F(ApplySkinTest, ButtonWithOnlyItsNormalPicture) {
  Apply("[P1]\n" + PictureLine("MP1", "button_blue_30x20.jpg"));
  const QImage blue = Jpeg("button_blue_30x20.jpg");
  EXPECT_EQ(window->b1->Bitmap(), blue);
  EXPECT_EQ(window->b1->Shown(), blue);
  EXPECT_EQ(window->b1->size(), QSize(30, 20));
  EXPECT_EQ(window->b1->BitmapOver(), skin::BuiltinPicture("BUT12"));
  EXPECT_EQ(window->b1->BitmapUp(), skin::BuiltinPicture("BUT12"));

  // The mouse over the button shows the built-in face, leaving it the skin's picture.
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), window->b1->mapToGlobal(QPointF(2, 2)));
  QApplication::sendEvent(window->b1, &enter);
  EXPECT_EQ(window->b1->Shown(), skin::BuiltinPicture("BUT12"));
  // Hovering shows BUT12 at the built-in 27 by 25; leaving shows the blue picture at 30 by 20
  // again.
  EXPECT_EQ(window->b1->size(), QSize(27, 25));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(window->b1, &leave);
  EXPECT_EQ(window->b1->Shown(), blue);
}

// A damaged MP1 and an MP2 that is no picture fall back to BUTC and BUTC2 without stopping the
// skin: PC1's later T=90 still applies, unlike an empty colour.
TEST_F(ApplySkinTest, DamagedButtonPictureFallsBackWithoutStopping) {
  Apply("[PClose]\n" + PictureLine("MP1", "truncated.jpg") + "MP2=ZZZZ\n[PC1]\nT=90\n");
  EXPECT_EQ(window->BClose->Bitmap(), skin::BuiltinPicture("BUTC"));
  EXPECT_EQ(window->BClose->BitmapOver(), skin::BuiltinPicture("BUTC2"));
  EXPECT_EQ(window->PC1->y(), 90);
}

// Without MP1 the warning icon is the built-in 17 by 17 picture, transparent at its corner and
// opaque at its centre; its area stays 25 by 25 at the given L and T.
TEST_F(ApplySkinTest, WarningIconFallsBackToTheTransparentTriangle) {
  Apply("[PUwaga]\nT=340\nL=48\n");
  const QImage icon = window->BUwaga->pixmap().toImage();
  ASSERT_EQ(icon.size(), QSize(17, 17));
  EXPECT_EQ(qAlpha(icon.pixel(0, 16)), 0) << "red background not drawn";
  EXPECT_EQ(qAlpha(icon.pixel(8, 8)), 255);
  EXPECT_EQ(window->BUwaga->geometry(), QRect(48, 340, 25, 25)) << "fixed area";

  Apply("[PUwaga]\n" + PictureLine("MP1", "warning_21x19.jpg"));
  EXPECT_EQ(window->BUwaga->pixmap().size(), QSize(21, 19));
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

// The same Flat line goes to both the text (OP1) and the inventory (LB), and both must agree.
TEST_P(ApplySkinFlat, BorderOfTextAndInventory) {
  Apply(std::string("[OP1]\n") + GetParam().line + "[LB]\n" + GetParam().line);
  EXPECT_EQ(window->Op1->frameShape() == QFrame::NoFrame, GetParam().flat);
  EXPECT_EQ(window->LP->frameShape() == QFrame::NoFrame, GetParam().flat);
}

// Flat=1 and Flat=7 remove the frame; 0, yes and a missing line keep it.
const FlatCase kFlatCases[] = {
    {"one_removes_border", "Flat=1\n", true}, {"seven_removes_border", "Flat=7\n", true},
    {"zero_keeps_border", "Flat=0\n", false}, {"yes_keeps_border", "Flat=yes\n", false},
    {"missing_keeps_border", "", false},
};

INSTANTIATE_TEST_SUITE_P(Rows, ApplySkinFlat, ::testing::ValuesIn(kFlatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys of OP1 land on the text, L2 on the second choice label, PRys on the picture panel and PC1
// on the page stack.
TEST_F(ApplySkinTest, FontsColoursAndMarginsLandOnTheirControls) {
  Apply(
      "[OP1]\nFName=Verdana\nFSize=12\nFColor=clNavy\nColor=clCream\n"
      "[L2]\nFName=Courier\nFSize=14\nFColor=$0000FF\n"
      "[PRys]\nS=200\nW=100\nBorder=6\nRColor=clBlack\nColor=clWhite\n"
      "[PC1]\nBorder=5\n");
  TFGra& w = *window;
  EXPECT_EQ(w.Op1->font().family(), "Verdana");
  EXPECT_EQ(w.Op1->font().pointSize(), 12);
  EXPECT_EQ(w.Op1->palette().color(QPalette::Text), QColor(0, 0, 0x80));
  EXPECT_EQ(w.Op1->palette().color(QPalette::Base), QColor(0xFF, 0xFB, 0xF0));
  EXPECT_EQ(w.s2->font().family(), "Courier");
  EXPECT_EQ(w.s2->font().pointSize(), 14);
  EXPECT_EQ(w.s2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // With Border=6 the picture sits inside the border on each side: 200 − 12 = 188 wide and 100 −
  // 12 = 88 high.
  EXPECT_EQ(w.Rys->geometry(), QRect(6, 6, 188, 88));
  EXPECT_EQ(w.Rys->palette().color(QPalette::Window), QColor(0, 0, 0));
  EXPECT_EQ(w.PRys->palette().color(QPalette::Window), QColor(255, 255, 255));
  // Border=5 shrinks the built-in 209 by 153 stack to a 199 by 143 content area at (5, 5).
  EXPECT_EQ(w.PC1->contentsRect(), QRect(5, 5, 199, 143));
}

// Every button first gets blue pictures, then green ones of another size; all thirteen must show
// green at 44 by 26, none left with the first skin's picture or size.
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
  // Zazud.ski is removed before each load, so the file read afterwards is the one this load wrote.
  const std::string zazud = platform::UserTempDirectory() + "Zazud.ski";
  // Both a game with no Skin line and one naming a file that does not exist must fall back to the
  // default archive.
  for (const char* skin_line : {"", "Skin=missing.ski\r\n"}) {
    SCOPED_TRACE(skin_line);
    QFile::remove(QString::fromStdString(zazud));
    const QString game = dir.filePath("game.mud");
    // The game is written with CRLF lines and enciphered by WriteGame, as an authored .mud file
    // would be.
    test::WriteGame(QByteArray("[Projekt]\r\nNazwa=Test\r\n") + skin_line +
                        "[Start]\r\nTyp=E\r\nOC=1\r\nO_0=Koniec\r\n",
                    game);
    window->GameSession().Load(game.toStdString());

    QFile written(QString::fromStdString(zazud));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    const auto archive = DefaultSkinArchive();
    EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(archive.data()),
                                static_cast<qsizetype>(archive.size())));
    EXPECT_TRUE(window->Mask->Active());
    // 685 by 381 is the default skin's own size, set by its mask and matching its background
    // picture.
    EXPECT_EQ(window->size(), QSize(685, 381));
    EXPECT_EQ(window->Skin->pixmap().size(), QSize(685, 381));
    EXPECT_EQ(window->BMenu->size(), QSize(34, 34));
    EXPECT_EQ(window->PC1->geometry(), QRect(38, 217, 209, 93));
    EXPECT_EQ(window->Op1->font().family(), "Verdana");
  }
}

// Positions at the ends of the int range would overflow the widget's rectangle; they stay
// within skin::kMaxControlOffset of the window's corner.
TEST_F(ApplySkinTest, PositionsAtTheIntLimitsAreKeptInRange) {
  // L and T are the int minimum and maximum; each is held to skin::kMaxControlOffset from the
  // window's corner, with its sign kept.
  Apply("[PRys]\nL=-2147483648\nT=2147483647\nW=2147483647\nH=-5\n");
  EXPECT_EQ(window->PRys->pos(), QPoint(-skin::kMaxControlOffset, skin::kMaxControlOffset));
}

}  // namespace
}  // namespace tw::app
