// Playing the main window by keyboard and screen reader: after every node the focus lands on
// its first action, whose accessible name and description carry the node's text and actions,
// as a new accessible object when the focus was there already; Tab's round; every control's
// role and Polish name; the inventory's descriptions; banners as notifications; F2 and F3;
// the texts as a screen reader should say them.
#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <algorithm>
#include <vector>

#include "app/app_test_support.h"
#include "app/main_window/main_window.h"
#include "app/main_window/node_announcement.h"
#include "app/main_window/player_aids.h"
#include "app/speech/notifier.h"
#include "app/widgets/animated_image.h"
#include "app/widgets/image_button.h"
#include "app/widgets/still_image.h"
#include "engine/game.h"

namespace tw::app {
namespace {

// Reads one text of an object's accessible interface; an object Qt gives no interface for yields
// an empty QString, so the check fails as a plain mismatch and never dereferences null.
QString Accessible(QObject* object, QAccessible::Text kind) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  return face == nullptr ? QString() : face->text(kind);
}

// Like Accessible, but for the role; an object without an accessible interface reports NoRole.
QAccessible::Role Role(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  return face == nullptr ? QAccessible::NoRole : face->role();
}

// Each test gets a new window that has loaded the playthrough fixture, written into its own
// temporary folder, and is shown and active, since keyboard focus only exists in an active window.
class PlayerAidsTest : public ::testing::Test {
 protected:
  // The steps depend on each other: the folder must be valid before the game is written into it,
  // and the game must be loaded before the window is shown and activated, so the tests start on
  // the first node with the focus already placed.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    game_path = folder.filePath("proba.mud");
    test::WriteGame(test::ReadFixture("playthrough.ini"), game_path);
    window = std::make_unique<MainWindow>(test::DefaultSkin());
    // Quitting is set to do nothing, so a quit the window asks for cannot end the test run.
    window->OnQuit = [] {};
    ASSERT_TRUE(window->LoadGame(game_path.toStdString()));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Events left over from showing and activating are handled here, so each test starts from the
    // settled focus.
    QCoreApplication::processEvents();
  }

  // A key as the player presses it: to the control that has the focus.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // With nothing focused, the key goes to the window itself, so a key is never lost.
    QWidget* target =
        QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    // The key's effects, such as a new node, a focus move or an announcement, are handled before
    // the caller checks anything.
    QCoreApplication::processEvents();
  }
  QWidget* Focused() const { return QApplication::focusWidget(); }

  test::ModalScript boxes;
  QTemporaryDir folder;
  QString game_path;
  std::unique_ptr<MainWindow> window;
};

// The table is walked in order, and each key acts on the node the previous step left, so the rows
// cannot be reordered. The expected name is the node text, a newline, then the button's own
// caption: for "start" that is "Stoisz przed domem.\nZażółć gęślą jaźń.\n1. Wejdź do sieni". The
// row "same_page_again" lands on the Up button, which had the focus two nodes earlier.
TEST_F(PlayerAidsTest, FocusLandsOnEachNodesFirstActionWithItsText) {
  const struct {
    const char* name;
    int key;
    skin::Control focused;
    const char* text;
    const char* own_name;
    const char* summary;
  } steps[] = {
      {"start", 0, skin::Control::Choice1, "Stoisz przed domem.\nZażółć gęślą jaźń.",
       "1. Wejdź do sieni", "Do wyboru 1. Wejdź do sieni, 2. Odejdź."},
      {"directions", Qt::Key_1, skin::Control::Up, "Sień.", "W górę",
       "Możesz iść w górę, w prawo."},
      {"item_with_its_banner", Qt::Key_Up, skin::Control::ItemButton,
       "Leży tu klucz.\nDodano przedmot, Klucz", "Dalej", "Enter, dalej."},
      {"same_page_again", Qt::Key_Return, skin::Control::Up, "Zamknięte drzwi.", "W górę",
       "Możesz iść w górę."},
      {"end", Qt::Key_Up, skin::Control::EndButton, "Koniec drogi.", "Koniec gry",
       "Enter, koniec gry."},
  };
  for (const auto& step : steps) {
    // Key 0 marks the starting node, which is checked as SetUp left it, with no key pressed.
    if (step.key != 0) {
      Key(step.key);
    }
    ImageButton* expected = window->Button(step.focused);
    EXPECT_EQ(Focused(), expected) << step.name;
    EXPECT_EQ(Role(expected), QAccessible::Button) << step.name;
    EXPECT_EQ(Accessible(expected, QAccessible::Name),
              QString::fromUtf8(step.text) + "\n" + QString::fromUtf8(step.own_name))
        << step.name;
    EXPECT_EQ(Accessible(expected, QAccessible::Description), QString::fromUtf8(step.summary))
        << step.name;
  }
}

TEST_F(PlayerAidsTest, TabGoesRoundTheActionsInventoryAndMenuOnly) {
  ASSERT_EQ(Focused(), window->Button(skin::Control::Choice1));
  Key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), window->Button(skin::Control::Choice2));
  // Once the focus leaves, the node text is dropped from the first action's name, and only its
  // caption is left.
  EXPECT_EQ(Accessible(window->Button(skin::Control::Choice1), QAccessible::Name),
            "1. Wejdź do sieni")
      << "once left, the first action has its own name again";
  Key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), window->InventoryList());
  Key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), window->Button(skin::Control::MenuButton));
  Key(Qt::Key_Tab);
  // The object name of whatever holds the focus is added to the message, so a failure shows where
  // the Tab went.
  EXPECT_EQ(Focused(), window->Button(skin::Control::Choice1))
      << "round again; the hidden choices are passed over: "
      << (Focused() ? Focused()->objectName().toStdString() : "none");
  Key(Qt::Key_Backtab);
  EXPECT_EQ(Focused(), window->Button(skin::Control::MenuButton));

  // Keys still act on the node wherever the focus is: Enter presses the focused button,
  // digits reach the window from the inventory too.
  Key(Qt::Key_Backtab);
  ASSERT_EQ(Focused(), window->InventoryList());
  Key(Qt::Key_1);
  // Choosing with a digit moves to "Sień."; its first action, the Up button, takes the focus, so
  // the next Tab reaches Right.
  EXPECT_EQ(window->NodeText()->toPlainText(), "Sień.");
  Key(Qt::Key_Tab);  // the right button, after the up button
  ASSERT_EQ(Focused(), window->Button(skin::Control::Right));
  Key(Qt::Key_Return);
  // Pressing Right on "Sień." leads back to the node named "Start".
  EXPECT_EQ(window->GameSession().CurrentNode(), "Start") << "Enter pressed the focused arrow";
}

TEST_F(PlayerAidsTest, ControlsHaveRolesAndPolishNames) {
  EXPECT_EQ(Accessible(window->NodeText(), QAccessible::Name), "Opis miejsca");
  EXPECT_EQ(Accessible(window->InventoryList(), QAccessible::Name), "Inwentarz");
  EXPECT_EQ(Role(window->InventoryList()), QAccessible::List);
  EXPECT_EQ(Accessible(window->MainMenu(), QAccessible::Name), "Menu");
  EXPECT_EQ(Role(window->StillPicture()), QAccessible::Graphic);
  EXPECT_EQ(Role(window->Animation()), QAccessible::Graphic);
  // Before any picture is loaded, the still picture has this generic name; once a file is loaded,
  // the file name replaces it.
  EXPECT_EQ(Accessible(window->StillPicture(), QAccessible::Name), "Obraz") << "no picture yet";
  for (ImageButton* button :
       {window->Button(skin::Control::CloseButton), window->Button(skin::Control::MinimiseButton),
        window->Button(skin::Control::MenuButton)}) {
    EXPECT_EQ(Role(button), QAccessible::Button);
    // Only a non-empty name is required for the window's own buttons, not a particular wording.
    EXPECT_FALSE(Accessible(button, QAccessible::Name).isEmpty());
  }
  // The menu's items are named by their captions.
  QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(window->MainMenu());
  ASSERT_NE(menu, nullptr);
  ASSERT_GE(menu->childCount(), 1);
  // The menu's first accessible child carries the caption of its first item.
  EXPECT_TRUE(menu->child(0)->text(QAccessible::Name).contains("Otwórz plik z grą"));

  // The stack of action pages is only layout: nothing of it is read before an action.
  EXPECT_EQ(Role(window->ActionPanel()), QAccessible::Client);
  EXPECT_EQ(Accessible(window->ActionPanel(), QAccessible::Name), "");
  // "1" and then Up reach the node that adds the key to the inventory, as in the focus table
  // above.
  Key(Qt::Key_1);
  Key(Qt::Key_Up);

  // The inventory entry carries the item's description, also as its tooltip.
  ASSERT_EQ(window->InventoryList()->count(), 1);
  QListWidgetItem* item = window->InventoryList()->item(0);
  EXPECT_EQ(item->toolTip(), "Stary klucz");
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window->InventoryList());
  ASSERT_NE(list, nullptr);
  bool found = false;
  // The entry is looked up by its name among all accessible children, whatever its index.
  for (int i = 0; i < list->childCount(); ++i) {
    QAccessibleInterface* child = list->child(i);
    if (child->text(QAccessible::Name) == "Klucz") {
      found = true;
      EXPECT_EQ(child->text(QAccessible::Description), "Stary klucz");
    }
  }
  EXPECT_TRUE(found) << "the entry is in the list's accessible children";
  // The list's description joins "Inwentarz", each item's name and its description; with the
  // single key this gives "Inwentarz: Klucz: Stary klucz."
  EXPECT_EQ(Accessible(window->InventoryList(), QAccessible::Description),
            "Inwentarz: Klucz: Stary klucz.");
}

TEST_F(PlayerAidsTest, PictureIsNamedByItsFile) {
  const QString picture = folder.filePath("obrazek.bmp");
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(picture));
  window->LoadStillPicture(picture.toStdString());
  // Only the file name is expected, without the folder part of the path.
  EXPECT_EQ(Accessible(window->StillPicture(), QAccessible::Name), "obrazek.bmp");
}

TEST_F(PlayerAidsTest, F2RepeatsTheNodeF3ReadsTheInventory) {
  // Two Tabs from Choice1 pass Choice2 and land on the inventory, as in the Tab round test.
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  ASSERT_EQ(Focused(), window->InventoryList());
  Key(Qt::Key_F2);
  EXPECT_EQ(Focused(), window->Button(skin::Control::Choice1))
      << "F2 goes back to the node's first action";
  EXPECT_TRUE(Accessible(window->Button(skin::Control::Choice1), QAccessible::Name)
                  .startsWith("Stoisz przed domem."));

  Key(Qt::Key_F3);
  EXPECT_EQ(Focused(), window->InventoryList());
  // An empty inventory gets a sentence of its own instead of an empty list.
  EXPECT_EQ(Accessible(window->InventoryList(), QAccessible::Description), "Inwentarz jest pusty.");
  Key(Qt::Key_1);
  Key(Qt::Key_Up);
  // F3 is pressed again after the key is picked up, so the description now lists it.
  Key(Qt::Key_F3);
  EXPECT_EQ(Accessible(window->InventoryList(), QAccessible::Description),
            "Inwentarz: Klucz: Stary klucz.");
  EXPECT_TRUE(window->InventoryList()->selectedItems().isEmpty())
      << "reading selects nothing on screen";
}

// Gives the id Qt registered for the object's current accessible interface; two different ids mean
// two different accessible objects.
QAccessible::Id AccessibleId(QObject* object) {
  return QAccessible::uniqueId(QAccessible::queryAccessibleInterface(object));
}

TEST_F(PlayerAidsTest, F2WhereTheFocusStaysGivesTheActionANewAccessibleObjectEachTime) {
  ASSERT_EQ(Focused(), window->Button(skin::Control::Choice1));
  // The id before any F2 plus one after each of three presses makes four ids, and all four must
  // differ.
  std::vector<QAccessible::Id> ids{AccessibleId(window->Button(skin::Control::Choice1))};
  for (int press = 0; press < 3; ++press) {
    Key(Qt::Key_F2);
    ids.push_back(AccessibleId(window->Button(skin::Control::Choice1)));
  }
  std::sort(ids.begin(), ids.end());
  // After sorting, std::unique returns end() only when no two neighbours are equal, which means no
  // id repeats.
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end())
      << "a screen reader ignores a focus event for the object it takes as focused";
  EXPECT_EQ(Focused(), window->Button(skin::Control::Choice1));
  EXPECT_EQ(Role(window->Button(skin::Control::Choice1)), QAccessible::Button);
  EXPECT_TRUE(Accessible(window->Button(skin::Control::Choice1), QAccessible::Name)
                  .startsWith("Stoisz przed domem."));
}

TEST_F(PlayerAidsTest, BannerOnItsOwnIsANotificationAndWithANodePartOfIt) {
  const Notifier& notifier = window->Aids().BannerNotifier();
  // queryAccessibleInterface takes a non-const QObject*, hence the const_cast; the interface is
  // only read from.
  QAccessibleInterface* face =
      QAccessible::queryAccessibleInterface(const_cast<Notifier*>(&notifier));
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::Notification);
  // The notification's accessible parent is the main window itself.
  EXPECT_EQ(face->parent()->object(), window.get());

  window->ShowBanner(QStringLiteral("Nie ma - jeszcze - zapisanej gry: spróbuj F5"));
  // Spaced dashes and the colon become commas: "Nie ma - jeszcze - zapisanej gry: spróbuj F5" is
  // read as "Nie ma, jeszcze, zapisanej gry, spróbuj F5".
  EXPECT_EQ(face->text(QAccessible::Name), "Nie ma, jeszcze, zapisanej gry, spróbuj F5");

  // The item's banner comes with its node, whose announcement says it after the text: a
  // notification of its own would cut the node off or be cut off.
  Key(Qt::Key_1);
  Key(Qt::Key_Up);
  // The notifier still holds the earlier banner, which shows that the item's banner never went to
  // it.
  EXPECT_EQ(notifier.Text(), "Nie ma, jeszcze, zapisanej gry, spróbuj F5");
  EXPECT_TRUE(Accessible(window->Button(skin::Control::ItemButton), QAccessible::Name)
                  .contains("Dodano przedmot, Klucz"));
}

// Per the cases below, a dash that opens a line or follows "?" or "." is dropped, and other spaced
// dashes, the en dash and em dash, colons and semicolons become commas. A hyphen inside a word
// ("biało-czerwony"), a minus before a digit ("-5") and a colon between digits ("10:30") stay, and
// a dash that ends the text ("koniec -") becomes a comma.
TEST(SpokenText, PunctuationThatAScreenReaderWouldSayBecomesPauses) {
  const struct {
    const char* text;
    const char* spoken;
  } cases[] = {
      {"- Młyn? - karczmarz ścisza głos. - Stary młynarz",
       "Młyn? karczmarz ścisza głos. Stary młynarz"},
      {"Idź – szybko — teraz", "Idź, szybko, teraz"},
      {"Wiersz\n- Tak -\nNie", "Wiersz\nTak,\nNie"},
      {"Dodano przedmot: Klucz; stary", "Dodano przedmot, Klucz, stary"},
      {"biało-czerwony -5 zł, godz. 10:30", "biało-czerwony -5 zł, godz. 10:30"},
      {"koniec -", "koniec,"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpokenText(QString::fromUtf8(c.text)), QString::fromUtf8(c.spoken)) << c.text;
  }
}

TEST_F(PlayerAidsTest, NodeWithoutAnyActionGivesTheFocusToTheMenu) {
  // Both choices are hidden and the text is set directly, then the node is announced at once, so a
  // node with no visible action is built without a game step.
  window->SetButtonVisible(engine::ActionButton::Choice1, false);
  window->SetButtonVisible(engine::ActionButton::Choice2, false);
  window->SetText({"Pusto."});
  window->Aids().AnnouncePendingNode();
  EXPECT_EQ(Focused(), window->Button(skin::Control::MenuButton));
  EXPECT_EQ(Accessible(window->Button(skin::Control::MenuButton), QAccessible::Name),
            "Pusto.\nMenu");
  EXPECT_EQ(Accessible(window->Button(skin::Control::MenuButton), QAccessible::Description),
            "Nie ma tu żadnego ruchu.");
  // Leaving the menu button removes the node text from its name, as with an action button.
  Key(Qt::Key_Tab);
  EXPECT_EQ(Accessible(window->Button(skin::Control::MenuButton), QAccessible::Name), "Menu");
}

}  // namespace
}  // namespace tw::app
