// The picture button: which picture it shows and how big it is on enter, leave, press, click
// and release, on real widgets; with a focus policy, its keys and its focus ring.
#include <QSignalSpy>
#include <QTest>

#include "app/app_test_support.h"
#include "app/widgets/focus_visibility.h"
#include "app/widgets/image_button.h"

namespace tw::app {
namespace {

// A single colour lets one sampled pixel tell which picture is painted.
QImage Picture(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

class ImageButtonTest : public ::testing::Test {
 protected:
  // The window owns the button and deletes it. Waiting for exposure gives grab and the mouse
  // events a real window to work on.
  void SetUp() override {
    window.resize(200, 100);
    button = new ImageButton(&window);
    button->move(10, 10);
    button->SetPictures(normal, over, up);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // The enter event is sent directly, with the same point (2,2) in button, window and global
  // coordinates, so no real cursor is needed.
  void Enter() {
    QEnterEvent event(QPointF(2, 2), button->mapTo(&window, QPointF(2, 2)),
                      button->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(button, &event);
  }
  void Leave() {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(button, &event);
  }

  // The three sizes (30x20, 40x25, 35x22) all differ, so size() alone tells which picture the
  // button took.
  const QImage normal = Picture(30, 20, qRgb(255, 0, 0));
  const QImage over = Picture(40, 25, qRgb(0, 255, 0));
  const QImage up = Picture(35, 22, qRgb(0, 0, 255));
  QWidget window;
  ImageButton* button = nullptr;
};

TEST_F(ImageButtonTest, NewPicturesShowTheNormalOneAtItsSize) {
  EXPECT_EQ(button->Shown(), normal);
  EXPECT_EQ(button->size(), normal.size());
  EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(button->text().isEmpty());
  EXPECT_TRUE(button->toolTip().isEmpty());
  // The drawing is the picture itself.
  EXPECT_EQ(button->grab().toImage().pixel(5, 5), qRgb(255, 0, 0));
}

TEST_F(ImageButtonTest, EnterShowsHoverLeaveRestoresNormal) {
  Enter();
  EXPECT_EQ(button->Shown(), over);
  EXPECT_EQ(button->size(), over.size());
  Leave();
  EXPECT_EQ(button->Shown(), normal);
  EXPECT_EQ(button->size(), normal.size());
}

// Drawn is what gets painted and Shown is the state picture. After the release, Drawn is up at
// 35x22 while Shown stays over until Leave.
TEST_F(ImageButtonTest, ClickRunsHandlerAndKeepsHoverLookUntilLeave) {
  QSignalSpy clicked(button, &QAbstractButton::clicked);
  Enter();
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(button->Drawn(), over) << "a press changes no picture";
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(button->Drawn(), up) << "release over the button draws the release picture";
  EXPECT_EQ(button->size(), up.size());
  EXPECT_EQ(button->Shown(), over) << "the release drawing does not change the shown picture";
  Leave();
  EXPECT_EQ(button->Drawn(), normal);
}

// The point (150,80) lies outside the 30x20 button, so the release gives no click and the normal
// drawing.
TEST_F(ImageButtonTest, ReleaseOutsideDrawsNormalWithoutClick) {
  QSignalSpy clicked(button, &QAbstractButton::clicked);
  Enter();
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(150, 80));
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_EQ(button->Drawn(), normal);
}

// The handler hides the button during the click, and it must then draw the normal picture, not the
// release one.
TEST_F(ImageButtonTest, HandlerThatHidesButtonGetsNormalDrawing) {
  QObject::connect(button, &QAbstractButton::clicked, button, [this] { button->hide(); });
  Enter();
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(button->Drawn(), normal);
}

TEST_F(ImageButtonTest, RightButtonNeitherClicksNorRedraws) {
  QSignalSpy clicked(button, &QAbstractButton::clicked);
  Enter();
  QTest::mouseClick(button, Qt::RightButton, {}, QPoint(3, 3));
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_EQ(button->Drawn(), over);
}

TEST_F(ImageButtonTest, DisabledButtonKeepsItsPictureAndDoesNotClick) {
  QSignalSpy clicked(button, &QAbstractButton::clicked);
  button->setEnabled(false);
  Enter();
  EXPECT_EQ(button->Shown(), normal);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_EQ(button->Drawn(), normal);
}

// An empty hover picture leaves the normal one on enter. With an empty normal picture, leave keeps
// the hover picture it was showing.
TEST_F(ImageButtonTest, EmptyHoverPictureKeepsShownPicture) {
  button->SetPictures(normal, QImage(), up);
  Enter();
  EXPECT_EQ(button->Shown(), normal);
  button->SetPictures(QImage(), over, up);
  Enter();
  Leave();
  EXPECT_EQ(button->Shown(), over) << "an empty normal picture keeps the shown one on leave";
}

// Setting pictures while the pointer is over the button drops the hover look and takes the new
// normal picture's 12x12 size.
TEST_F(ImageButtonTest, NewSkinPicturesReplaceHoverLook) {
  Enter();
  const QImage other = Picture(12, 12, qRgb(9, 9, 9));
  button->SetPictures(other, over, up);
  EXPECT_EQ(button->Shown(), other);
  EXPECT_EQ(button->size(), other.size());
}

// Counts the keys that reach the button's parent.
class KeyCounter : public QObject {
 public:
  // The key is only recorded. The base result is returned, so the filter never swallows the event.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      keys.push_back(static_cast<QKeyEvent*>(event)->key());
    }
    return QObject::eventFilter(watched, event);
  }
  std::vector<int> keys;
};

// Return and Space each click once, giving 2 clicks. The other keys go on to the window, and the
// button keeps the focus.
TEST_F(ImageButtonTest, FocusedButtonTakesEnterAndSpaceAndPassesOtherKeysOn) {
  button->setFocusPolicy(Qt::TabFocus);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  button->setFocus();
  ASSERT_TRUE(button->hasFocus());
  QSignalSpy clicked(button, &QAbstractButton::clicked);
  KeyCounter parent_keys;
  window.installEventFilter(&parent_keys);
  QTest::keyClick(button, Qt::Key_Return);
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(clicked.count(), 2);
  for (Qt::Key key : {Qt::Key_1, Qt::Key_Up, Qt::Key_Left, Qt::Key_F2}) {
    QTest::keyClick(button, key);
  }
  EXPECT_EQ(parent_keys.keys, std::vector<int>({Qt::Key_1, Qt::Key_Up, Qt::Key_Left, Qt::Key_F2}))
      << "digits and arrows go on to the window, which presses its buttons by them";
  EXPECT_TRUE(button->hasFocus()) << "arrows do not move the focus";
}

// A click at (150,80) hits the window outside the button, which switches to mouse use. The grab is
// compared after converting normal to the grab's format, because QImage equality also compares
// formats.
TEST_F(ImageButtonTest, FocusRingOnlyWhileTheKeyboardIsInUse) {
  FocusVisibility::Install();
  button->setFocusPolicy(Qt::TabFocus);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  button->setFocus();
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(150, 80));
  EXPECT_FALSE(FocusVisibility::KeyboardInUse());
  EXPECT_EQ(button->grab().toImage(), normal.convertToFormat(button->grab().toImage().format()))
      << "with the mouse the button is drawn as the skin draws it";

  // Shift alone leaves keyboard use off; A turns it on. The ring is black at (0,0), white at
  // (1,1), and the red picture shows again at (10,10).
  QTest::keyClick(&window, Qt::Key_Shift);
  EXPECT_FALSE(FocusVisibility::KeyboardInUse()) << "a modifier alone is no keyboard use";
  QTest::keyClick(&window, Qt::Key_A);
  EXPECT_TRUE(FocusVisibility::KeyboardInUse());
  const QImage ring = button->grab().toImage();
  EXPECT_EQ(ring.pixel(0, 0), qRgb(0, 0, 0)) << "the ring is drawn inside the button";
  EXPECT_EQ(ring.pixel(1, 1), qRgb(255, 255, 255));
  EXPECT_EQ(ring.pixel(10, 10), qRgb(255, 0, 0)) << "and only at its edge";

  button->clearFocus();
  EXPECT_EQ(button->grab().toImage().pixel(0, 0), qRgb(255, 0, 0)) << "no focus, no ring";
  button->setFocus();
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(150, 80));
  EXPECT_EQ(button->grab().toImage().pixel(0, 0), qRgb(255, 0, 0));
}

}  // namespace
}  // namespace tw::app
