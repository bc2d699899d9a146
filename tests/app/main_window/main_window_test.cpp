// The main window MainWindow on the offscreen platform: its design state, the stage calls landing
// on the named controls, the banner timer, the menu and its position, the drag strip, keys and
// shortcuts, the error guard.
#include <sys/stat.h>

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "app/app_test_support.h"
#include "app/core/dialogs.h"
#include "app/core/error_guard.h"
#include "app/main_window/item_icon.h"
#include "app/main_window/main_window.h"
#include "app/main_window/window_mask.h"
#include "app/program/screenshot.h"
#include "app/widgets/drag_strip.h"
#include "app/widgets/image_button.h"
#include "app/windows/readme_viewer.h"
#include "base/error.h"

namespace tw::app {
namespace {

using engine::ActionButton;
using engine::ActionPage;
using engine::PicturePage;
using test::ModalScript;

// A solid-colour RGB32 image, used below as button pictures, as an ICO source and as a screenshot
// test subject.
QImage Picture(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Fixture rebuilt for every test: a window with the default skin whose OnQuit only counts calls in
// quits, so tests can check how often the program would end.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<MainWindow>(test::DefaultSkin());
    window->OnQuit = [this] { ++quits; };
  }

  // Every box is answered at once, so that no handler waits for a person.
  ModalScript boxes_answered;
  std::unique_ptr<MainWindow> window;
  int quits = 0;
};

TEST_F(MainWindowTest, DesignStateAfterCreation) {
  EXPECT_EQ(window->objectName(), "MainWindow");
  // The window starts at the kFirstLeft, kFirstTop position.
  EXPECT_EQ(window->pos(), QPoint(kFirstLeft, kFirstTop));
  EXPECT_EQ(window->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(window->font().family(), "Tahoma");
  EXPECT_EQ(window->font().pointSize(), 8);
  EXPECT_FALSE(window->Outline()->Active());
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::FramelessWindowHint)) << "title bar at start";
  // Before any node is shown, the action panel is on its Blank page and the picture stack on its
  // None page.
  EXPECT_EQ(window->ActionPanel()->currentWidget(),
            window->ActionPageWidget(engine::ActionPage::Blank));
  EXPECT_EQ(window->PicturePages()->currentWidget(),
            window->PicturePageWidget(engine::PicturePage::None));
  EXPECT_TRUE(window->Label(skin::Control::BannerText)->isHidden());
  EXPECT_TRUE(window->Label(skin::Control::BannerIcon)->isHidden());
  // The banner timer is set to 3000 ms but does not run until a banner is shown.
  EXPECT_FALSE(window->BannerTimer()->isActive());
  EXPECT_EQ(window->BannerTimer()->interval(), 3000);
  EXPECT_EQ(window->Label(skin::Control::BannerIcon)->size(), QSize(25, 25));
  EXPECT_TRUE(window->NodeText()->isReadOnly());
  EXPECT_EQ(window->NodeText()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(window->InventoryList()->viewMode(), QListView::IconMode);
  EXPECT_EQ(window->InventoryList()->iconSize(), QSize(32, 32));
  EXPECT_EQ(window->ItemPlaceholder().size(), QSize(32, 32));

  // The pages in their stacks, with their layout names.
  const std::vector<std::pair<QStackedWidget*, std::vector<QWidget*>>> stacks = {
      {window->ActionPanel(),
       {window->ActionPageWidget(engine::ActionPage::Directions),
        window->ActionPageWidget(engine::ActionPage::Choices),
        window->ActionPageWidget(engine::ActionPage::End),
        window->ActionPageWidget(engine::ActionPage::Item),
        window->ActionPageWidget(engine::ActionPage::Blank)}},
      {window->PicturePages(),
       {window->PicturePageWidget(engine::PicturePage::Animation),
        window->PicturePageWidget(engine::PicturePage::Still),
        window->PicturePageWidget(engine::PicturePage::None)}}};
  // Each stack must hold exactly its listed pages; indexOf only checks membership, not order.
  for (const auto& [stack, pages] : stacks) {
    EXPECT_EQ(stack->count(), static_cast<int>(pages.size()));
    for (QWidget* page : pages) {
      EXPECT_GE(stack->indexOf(page), 0) << page->objectName().toStdString();
    }
  }
  // Buttons sit on their pages, and each has a name for screen readers.
  const std::vector<std::pair<ImageButton*, QWidget*>> buttons = {
      {window->Button(skin::Control::Up), window->ActionPageWidget(engine::ActionPage::Directions)},
      {window->Button(skin::Control::Down),
       window->ActionPageWidget(engine::ActionPage::Directions)},
      {window->Button(skin::Control::Left),
       window->ActionPageWidget(engine::ActionPage::Directions)},
      {window->Button(skin::Control::Right),
       window->ActionPageWidget(engine::ActionPage::Directions)},
      {window->Button(skin::Control::Choice1),
       window->ActionPageWidget(engine::ActionPage::Choices)},
      {window->Button(skin::Control::Choice2),
       window->ActionPageWidget(engine::ActionPage::Choices)},
      {window->Button(skin::Control::Choice3),
       window->ActionPageWidget(engine::ActionPage::Choices)},
      {window->Button(skin::Control::Choice4),
       window->ActionPageWidget(engine::ActionPage::Choices)},
      {window->Button(skin::Control::EndButton), window->ActionPageWidget(engine::ActionPage::End)},
      {window->Button(skin::Control::ItemButton),
       window->ActionPageWidget(engine::ActionPage::Item)},
      {window->Button(skin::Control::CloseButton), window.get()},
      {window->Button(skin::Control::MinimiseButton), window.get()},
      {window->Button(skin::Control::MenuButton), window.get()}};
  // Page buttons must be direct children of their page, and the close, minimise and menu buttons
  // direct children of the window.
  for (const auto& [button, parent] : buttons) {
    EXPECT_EQ(button->parentWidget(), parent) << button->objectName().toStdString();
    EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
  }
  EXPECT_EQ(window->PicturePages()->parentWidget(), window->PictureFrame());
}

TEST_F(MainWindowTest, MenuHasNineItemsInOrderAndKoniecQuits) {
  const QList<QAction*> actions = window->MainMenu()->actions();
  const std::vector<QAction*> expected = {window->MenuItems().open_game,
                                          window->MenuItems().play_again,
                                          window->MenuItems().end_game,
                                          window->MenuItems().first_separator,
                                          window->MenuItems().game_info,
                                          window->MenuItems().readme,
                                          window->MenuItems().second_separator,
                                          window->MenuItems().about,
                                          window->MenuItems().quit};
  // Nine actions, two of them separators, compared by pointer at each index, so both order and
  // identity count.
  ASSERT_EQ(actions.size(), 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(actions[i], expected[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_TRUE(window->MenuItems().first_separator->isSeparator());
  EXPECT_TRUE(window->MenuItems().second_separator->isSeparator());
  EXPECT_TRUE(
      window->MenuItems().open_game->text().startsWith(QStringLiteral("&Otwórz plik z grą")));
  EXPECT_TRUE(window->MenuItems().quit->text().startsWith(QStringLiteral("&Koniec")));
  // trigger runs the quit action at once, so quits is already 1 on the next line.
  window->MenuItems().quit->trigger();
  EXPECT_EQ(quits, 1);
}

TEST_F(MainWindowTest, StageCallsLandOnNamedControls) {
  // All calls go through the engine::Stage interface.
  engine::Stage& stage = *window;
  const struct {
    PicturePage page;
    QWidget* widget;
  } picture_pages[] = {
      {PicturePage::Still, window->PicturePageWidget(engine::PicturePage::Still)},
      {PicturePage::Animation, window->PicturePageWidget(engine::PicturePage::Animation)},
      {PicturePage::None, window->PicturePageWidget(engine::PicturePage::None)}};
  // The table order differs from the stack's page order, so picking pages by position would fail
  // these checks.
  for (const auto& row : picture_pages) {
    stage.SelectPicturePage(row.page);
    EXPECT_EQ(window->PicturePages()->currentWidget(), row.widget);
  }
  const struct {
    ActionPage page;
    QWidget* widget;
  } action_pages[] = {
      {ActionPage::Choices, window->ActionPageWidget(engine::ActionPage::Choices)},
      {ActionPage::Directions, window->ActionPageWidget(engine::ActionPage::Directions)},
      {ActionPage::Item, window->ActionPageWidget(engine::ActionPage::Item)},
      {ActionPage::End, window->ActionPageWidget(engine::ActionPage::End)},
      {ActionPage::Blank, window->ActionPageWidget(engine::ActionPage::Blank)}};
  for (const auto& row : action_pages) {
    stage.SelectActionPage(row.page);
    EXPECT_EQ(window->ActionPanel()->currentWidget(), row.widget);
  }
  const struct {
    ActionButton button;
    ImageButton* widget;
  } buttons[] = {{ActionButton::Choice1, window->Button(skin::Control::Choice1)},
                 {ActionButton::Choice2, window->Button(skin::Control::Choice2)},
                 {ActionButton::Choice3, window->Button(skin::Control::Choice3)},
                 {ActionButton::Choice4, window->Button(skin::Control::Choice4)},
                 {ActionButton::Up, window->Button(skin::Control::Up)},
                 {ActionButton::Down, window->Button(skin::Control::Down)},
                 {ActionButton::Left, window->Button(skin::Control::Left)},
                 {ActionButton::Right, window->Button(skin::Control::Right)}};
  // isHidden reflects an explicit hide even though the window itself is never shown in this test.
  for (const auto& row : buttons) {
    stage.SetButtonVisible(row.button, false);
    EXPECT_TRUE(row.widget->isHidden()) << row.widget->objectName().toStdString();
    stage.SetButtonVisible(row.button, true);
    EXPECT_FALSE(row.widget->isHidden()) << row.widget->objectName().toStdString();
  }

  // Windows-1250 texts arrive as Unicode.
  stage.SetText({"Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1.", "", "Trzecia"});
  EXPECT_EQ(window->NodeText()->toPlainText(), QStringLiteral("Zażółć gęślą jaźń.\n\nTrzecia"));
  // An empty list of lines leaves the box empty.
  stage.SetText({});
  EXPECT_TRUE(window->NodeText()->toPlainText().isEmpty());
  // The literal is split because a hex escape takes every following hex digit: without the split,
  // the 'c' after the escape would become part of it. The same holds for the 'b' in the caption
  // below.
  stage.SetChoiceLabel(3,
                       "W\xB3\xF3"
                       "cz si\xEA");
  EXPECT_EQ(window->Label(skin::Control::ChoiceLabel3)->text(), QStringLiteral("Włócz się"));
  // The label is resized to its size hint each time its text is set.
  EXPECT_EQ(window->Label(skin::Control::ChoiceLabel3)->size(),
            window->Label(skin::Control::ChoiceLabel3)->sizeHint())
      << "labels size to their text";
  // The choice button's accessible name carries its label's text, so a screen reader can announce
  // the choice.
  EXPECT_TRUE(window->Button(skin::Control::Choice3)
                  ->accessibleName()
                  .contains(QStringLiteral("Włócz się")));
  stage.SetCaption(
      "Pr\xF3"
      "ba by Tester");
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Próba by Tester"));
  stage.SetReadmeEnabled(false);
  EXPECT_FALSE(window->MenuItems().readme->isEnabled());
  stage.SetReadmeEnabled(true);
  EXPECT_TRUE(window->MenuItems().readme->isEnabled());
  stage.SetMainWindowVisible(true);
  EXPECT_TRUE(window->isVisible());
  stage.SetMainWindowVisible(false);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, InventoryEntriesIconsAndPlaceholder) {
  QTemporaryDir folder;
  const QString icon_path = folder.filePath("gem.ico");
  // Saves through Qt's ICO image writer; the test stops if the writer is unavailable.
  ASSERT_TRUE(Picture(32, 32, qRgb(0, 0, 200)).save(icon_path, "ICO"));
  const QString not_icon = folder.filePath("gem_not.ico");
  test::WriteFile(not_icon, "this is no icon");

  const QString fifo = folder.filePath("pipe.ico");
  // A named pipe with no writer: a blocking open for reading would not return, so the entry added
  // below checks that the icon loader gives up instead of hanging.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

  engine::Stage& stage = *window;
  // An empty icon path gives the placeholder, and the third argument is stored under Qt::UserRole,
  // as checked below.
  stage.AddInventoryEntry("Klucz", "", "Stary");
  stage.AddInventoryEntry("Kamie\xF1", icon_path.toStdString(), "");
  stage.AddInventoryEntry("Lina", not_icon.toStdString(), "");
  stage.AddInventoryEntry("Rura", fifo.toStdString(), "");  // never waited on
  ASSERT_EQ(window->InventoryList()->count(), 4);
  // One image is kept for each entry added.
  ASSERT_EQ(window->InventoryImages().size(), 4u);
  EXPECT_EQ(window->InventoryList()->item(1)->text(), QStringLiteral("Kamień"));
  EXPECT_EQ(window->InventoryList()->item(0)->data(Qt::UserRole).toString(), "Stary");
  // The placeholder's white background is transparent; its drawing is not.
  const QImage placeholder = window->InventoryImages()[0];
  EXPECT_EQ(placeholder.size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(placeholder.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(placeholder.pixel(16, 16)), 255);
  EXPECT_EQ(window->InventoryImages()[1].pixel(5, 5), qRgb(0, 0, 200));
  // Image equality compares pixels; the cacheKey check further shows the FIFO entry holds the very
  // same shared picture.
  EXPECT_EQ(window->InventoryImages()[2], placeholder)
      << "a file that is no icon gives the placeholder";
  EXPECT_EQ(window->InventoryImages()[3], placeholder) << "so does a FIFO";
  EXPECT_EQ(window->InventoryImages()[3].cacheKey(), placeholder.cacheKey())
      << "one picture, shared";

  // After entry 0 is removed the list has three items but the images stay four. The new first
  // item's UserRole + 1 value is 1, its index into InventoryImages, which stays valid because no
  // image is removed.
  stage.RemoveInventoryEntry(0);
  EXPECT_EQ(window->InventoryList()->count(), 3);
  EXPECT_EQ(window->InventoryImages().size(), 4u) << "removing an entry keeps its icon";
  EXPECT_EQ(window->InventoryList()->item(0)->data(Qt::UserRole + 1).toInt(), 1);
  // Clearing empties both the list and the image store.
  stage.ClearInventory();
  EXPECT_EQ(window->InventoryList()->count(), 0);
  EXPECT_TRUE(window->InventoryImages().empty());
}

TEST_F(MainWindowTest, SecondBannerKeepsFirstTimerThenBothHide) {
  window->show();
  window->ShowBanner(QStringLiteral("Pierwszy"));
  EXPECT_TRUE(window->Label(skin::Control::BannerText)->isVisible());
  EXPECT_TRUE(window->Label(skin::Control::BannerIcon)->isVisible());
  ASSERT_TRUE(window->BannerTimer()->isActive());
  const int first_timer = window->BannerTimer()->timerId();
  // After 300 ms a restarted timer would show close to 3000 ms left; under 2900 shows the first
  // timer kept running.
  QTest::qWait(300);
  window->ShowBanner(std::string("Drugi \xB9"));
  EXPECT_EQ(window->Label(skin::Control::BannerText)->text(), QStringLiteral("Drugi ą"));
  EXPECT_EQ(window->BannerTimer()->timerId(), first_timer) << "a running timer is not restarted";
  EXPECT_LT(window->BannerTimer()->remainingTime(), 2900);

  // Waits up to 6000 ms, twice the interval, for the banner to hide.
  ASSERT_TRUE(
      test::WaitFor([&] { return window->Label(skin::Control::BannerText)->isHidden(); }, 6000));
  EXPECT_TRUE(window->Label(skin::Control::BannerIcon)->isHidden());
  EXPECT_FALSE(window->BannerTimer()->isActive());

  window->ShowBanner(QStringLiteral("Trzeci"));
  EXPECT_TRUE(window->BannerTimer()->isActive());
  // A banner after the hide starts a fresh 3000 ms; 2700 leaves room for slow runs.
  EXPECT_GT(window->BannerTimer()->remainingTime(), 2700) << "a new banner gets the full time";
}

TEST_F(MainWindowTest, MenuOpensAtMenuButtonBottomLeft) {
  // An active outline with an empty 400 by 300 shape makes the window frameless, so the button's
  // offset adds directly to the window's geometry.
  window->Outline()->SetShape(skin::WindowShape::Empty(400, 300));
  window->Outline()->SetActive(true);
  window->move(20, 30);
  // 34 by 34 pictures make the button 34 high, the height used in the expected position.
  window->Button(skin::Control::MenuButton)
      ->SetPictures(Picture(34, 34, qRgb(1, 2, 3)), Picture(34, 34, qRgb(4, 5, 6)),
                    Picture(34, 34, qRgb(4, 5, 6)));
  window->Button(skin::Control::MenuButton)->move(100, 10);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // Worked numbers: window at (20, 30), button at (100, 10), height 34, so x = 20 + 100 = 120 and
  // y = 30 + 10 + 34 = 74.
  const QPoint expected(window->geometry().left() + 100, window->geometry().top() + 10 + 34);
  EXPECT_EQ(expected, QPoint(120, 74));
  EXPECT_EQ(window->MenuPosition(), expected);

  QTest::mouseClick(window->Button(skin::Control::MenuButton), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(test::WaitFor([&] { return window->MainMenu()->isVisible(); }));
  EXPECT_EQ(window->MainMenu()->geometry().topLeft(), expected);
  window->MainMenu()->hide();

  // Moving the window moves the menu with it.
  window->move(60, 45);
  // After move(60, 45): x = 60 + 100 = 160 and y = 45 + 10 + 34 = 89. The position follows the
  // current geometry.
  EXPECT_EQ(window->MenuPosition(), QPoint(160, 89));
}

TEST_F(MainWindowTest, CloseAndMinimiseButtons) {
  // Only the normal picture, 20 by 20, is set; the other two states are left empty.
  window->Button(skin::Control::CloseButton)
      ->SetPictures(Picture(20, 20, qRgb(9, 9, 9)), QImage(), QImage());
  window->show();
  QTest::mouseClick(window->Button(skin::Control::CloseButton), Qt::LeftButton);
  EXPECT_EQ(quits, 1);
  window->PressMinimise();
  EXPECT_TRUE(test::WaitFor([&] { return window->isMinimized(); }));
  window->close();
  // Both the close button and closing the window call OnQuit, one call each.
  EXPECT_EQ(quits, 2) << "closing the main window ends the program";
}

TEST_F(MainWindowTest, DragStripMovesOnLeftButtonOnly) {
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QTest::mousePress(window->WindowDragStrip(), Qt::RightButton, {}, QPoint(5, 5));
  QTest::mouseRelease(window->WindowDragStrip(), Qt::RightButton, {}, QPoint(5, 5));
  // Right-button presses and releases are not counted as move requests.
  EXPECT_EQ(window->WindowDragStrip()->MoveRequests(), 0);
  QTest::mousePress(window->WindowDragStrip(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(window->WindowDragStrip(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(window->WindowDragStrip()->MoveRequests(), 1);
  // It paints nothing: the window's background shows through it.
  EXPECT_FALSE(window->WindowDragStrip()->autoFillBackground());
}

TEST_F(MainWindowTest, KeysPressTheVisibleButtonOfTheSelectedPage) {
  std::vector<std::string> pressed;
  for (ImageButton* button :
       {window->Button(skin::Control::Choice1), window->Button(skin::Control::Choice2),
        window->Button(skin::Control::Choice3), window->Button(skin::Control::Choice4),
        window->Button(skin::Control::Up), window->Button(skin::Control::Down),
        window->Button(skin::Control::Left), window->Button(skin::Control::Right),
        window->Button(skin::Control::EndButton), window->Button(skin::Control::ItemButton)}) {
    // Each click records the button's object name; these are the names in the expected column
    // below.
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [&pressed, button] { pressed.push_back(button->objectName().toStdString()); });
  }
  const struct {
    const char* name;
    ActionPage page;
    int key;
    const char* expected;  // nullptr: nothing is pressed
  } cases[] = {
      {"digit_on_choice_page", ActionPage::Choices, Qt::Key_2, "b2"},
      {"hidden_choice_is_not_pressed", ActionPage::Choices, Qt::Key_3, nullptr},
      {"arrow_on_choice_page_does_nothing", ActionPage::Choices, Qt::Key_Up, nullptr},
      {"up_on_direction_page", ActionPage::Directions, Qt::Key_Up, "BG"},
      {"right_on_direction_page", ActionPage::Directions, Qt::Key_Right, "BP"},
      {"digit_on_direction_page_does_nothing", ActionPage::Directions, Qt::Key_1, nullptr},
      {"enter_on_end_page", ActionPage::End, Qt::Key_Return, "BEnd"},
      {"keypad_enter_on_item_page", ActionPage::Item, Qt::Key_Enter, "BItem"},
      {"enter_before_first_node_does_nothing", ActionPage::Blank, Qt::Key_Return, nullptr},
  };
  // Choice3 is hidden before the cases run, so key 3 on the choice page presses nothing.
  window->SetButtonVisible(ActionButton::Choice3, false);
  for (const auto& c : cases) {
    // Cleared for each case so only that case's clicks are checked.
    pressed.clear();
    window->SelectActionPage(c.page);
    QTest::keyClick(window.get(), static_cast<Qt::Key>(c.key));
    if (c.expected == nullptr) {
      EXPECT_TRUE(pressed.empty()) << c.name;
    } else {
      ASSERT_EQ(pressed.size(), 1u) << c.name;
      EXPECT_EQ(pressed[0], c.expected) << c.name;
    }
  }
}

TEST_F(MainWindowTest, MenuShortcutsWorkWhileWindowIsActive) {
  window->show();
  window->activateWindow();
  // The shortcuts below are only tried once the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  ModalScript boxes;
  QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
  // Exactly one box, the file dialog, is recorded by this script.
  ASSERT_EQ(boxes.Records().size(), 1u) << "Ctrl+O runs the open command's dialog";
  EXPECT_EQ(boxes.Records()[0].class_name, "QFileDialog");

  window->SetReadmeEnabled(false);
  QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
  // No readme viewer was opened, since the disabled command's shortcut did nothing.
  EXPECT_EQ(window->Readme(), nullptr) << "a disabled command has no working shortcut";
}

TEST(ErrorGuard, ReportsFailureInATitledCriticalBox) {
  ModalScript boxes;
  const struct {
    const char* name;
    std::string message;
    QString shown;
  } cases[] = {
      {"full_stop_added", "Nie mo\xBFna otworzy\xE6 pliku",
       QStringLiteral("Nie można otworzyć pliku.")},
      {"full_stop_kept", "Failed.", QStringLiteral("Failed.")},
      {"sorting_below_full_stop_kept", "Data-", QStringLiteral("Data-")},
  };
  for (const auto& c : cases) {
    // Guarded runs the function, reports the thrown tw::Error in a box and returns false.
    const bool finished = Guarded(nullptr, [&] { throw tw::Error(c.message); });
    EXPECT_FALSE(finished) << c.name;
    ASSERT_FALSE(boxes.Records().empty());
    const test::ModalRecord& box = boxes.Records().back();
    EXPECT_EQ(box.title, "Talewright Reader") << c.name;
    EXPECT_EQ(box.icon, QMessageBox::Critical) << c.name;
    EXPECT_EQ(box.buttons, QMessageBox::Ok) << c.name;
    EXPECT_EQ(box.text, c.shown) << c.name;
  }
  // A function that returns normally gives true and raises no box, so the count stays 3.
  EXPECT_TRUE(Guarded(nullptr, [] {}));
  EXPECT_EQ(boxes.Records().size(), 3u);
  // A failed allocation says so in words, not as "std::bad_alloc.".
  EXPECT_FALSE(Guarded(nullptr, [] { throw std::bad_alloc(); }));
  ASSERT_EQ(boxes.Records().size(), 4u);
  EXPECT_EQ(boxes.Records().back().text, QStringLiteral("Out of memory."));
}

TEST_F(MainWindowTest, FailingStageCallInAHandlerIsReportedNotThrown) {
  ModalScript boxes;
  // A still picture that does not exist: the stage throws, the guard reports.
  EXPECT_FALSE(Guarded(window.get(), [&] { window->LoadStillPicture("/nonexistent/x.bmp"); }));
  ASSERT_EQ(boxes.Records().size(), 1u);
  EXPECT_TRUE(boxes.Records()[0].text.endsWith('.'));
}

TEST(ReadmeViewer, DecodesWindows1250) {
  QTemporaryDir folder;
  const QString path = folder.filePath("Readme.txt");
  // The explicit length keeps the NUL and the bytes after it in the file; a plain C string would
  // stop at the NUL.
  test::WriteFile(path, QByteArray("Za\xBF\xF3\xB3\xE6\r\ng\xEA\x9Cl\xB9\0ukryte", 19));
  ReadmeViewer viewer;
  ASSERT_TRUE(viewer.Open(path.toStdString()));
  // The expected text also shows CR LF arriving as a single newline.
  EXPECT_EQ(viewer.Text(), QStringLiteral("Zażółć\ngęślą")) << "a NUL byte ends the text";
  EXPECT_FALSE(viewer.Open(folder.filePath("missing.txt").toStdString()));
  // A FIFO in the readme's place is refused, not waited on.
  const QString fifo = folder.filePath("pipe.txt");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_FALSE(viewer.Open(fifo.toStdString()));
  // The failed opens leave the text of the last successful open in place.
  EXPECT_EQ(viewer.Text(), QStringLiteral("Zażółć\ngęślą"));
}

TEST_F(MainWindowTest, ScreenshotIsTransparentOutsideTheMask) {
  skin::WindowShape outline = skin::WindowShape::Empty(200, 120);
  // Marks the rectangle x 10 to 189, y 10 to 109 as inside. The corners fall outside and must be
  // transparent, while the centre, (100, 60), lies inside and must be opaque.
  for (int y = 10; y < 110; ++y) {
    for (int x = 10; x < 190; ++x) {
      outline.SetInside(x, y);
    }
  }
  window->Outline()->SetShape(outline);
  window->Outline()->SetActive(true);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  EXPECT_EQ(VisibleTopLevelWindow(), window.get());
  const QImage picture = WindowPicture(window.get());
  EXPECT_EQ(picture.size(), QSize(200, 120));
  EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(picture.pixel(199, 119)), 0);
  EXPECT_EQ(qAlpha(picture.pixel(100, 60)), 255);
}

}  // namespace
}  // namespace tw::app
