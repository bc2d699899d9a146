// Keeping a play-through in the real main window: kept after every move and closed midway,
// and opening the game again asks whether to go on from there; F5, F9 and Ctrl+Z save,
// restore and undo through the window's keys, and a save that cannot be used changes nothing.
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>

#include "app/app_test_support.h"
#include "app/main_window/main_window.h"
#include "app/program/application.h"
#include "app/windows/help_window.h"
#include "app/windows/welcome_window.h"
#include "engine/game.h"

namespace tw::app {
namespace {

using test::ModalScript;
using Slot = engine::Game::SaveSlot;

class SaveRestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
    test::WriteGame(test::ReadFixture(QStringLiteral("playthrough.ini")), GamePath());
  }
  void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

  QString GamePath() const { return folder.filePath(QStringLiteral("proba.mud")); }

  // The program's start with the game on its command line, as RunApplication makes it.
  void Start() {
    startup.reset();
    startup = std::make_unique<Startup>(std::vector<std::string>{GamePath().toStdString()},
                                        test::DefaultSkin());
    main_window = startup->GameWindow();
    main_window->OnQuit = [this] { ++quits; };
    startup->Welcome()->OnQuit = [this] { ++quits; };
    startup->ShowFirstWindow();
    startup->KeepPlayThroughs();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_window));
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (!main_window->isActiveWindow()) {
      main_window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(main_window));
    }
    QTest::keyClick(main_window, key, modifiers);
  }
  engine::Game& Game() { return main_window->GameSession(); }
  // Start, to the key's page: the key is held, the score 12.
  void PlayToTheKey() {
    Key(Qt::Key_1);
    Key(Qt::Key_Up);
    ASSERT_EQ(Game().CurrentNode(), "Klucz");
    ASSERT_EQ(Game().Score(), 12);
  }
  QString Banner() const {
    return main_window->Label(skin::Control::BannerText)->isVisible()
               ? main_window->Label(skin::Control::BannerText)->text()
               : QString();
  }
  bool SlotExists(Slot slot) { return std::filesystem::exists(Game().SaveSlotPath(slot)); }

  QTemporaryDir folder;
  std::unique_ptr<Startup> startup;
  MainWindow* main_window = nullptr;
  int quits = 0;
};

TEST_F(SaveRestoreTest, ClosedMidwayTheGameIsOfferedAgainAsItWas) {
  ModalScript boxes;
  Start();
  EXPECT_TRUE(boxes.Records().empty()) << "nothing to go on with yet";
  PlayToTheKey();
  const std::string autosave = Game().SaveSlotPath(Slot::kAutosave);
  main_window->close();
  EXPECT_EQ(quits, 1);
  ASSERT_TRUE(std::filesystem::exists(autosave));

  boxes.Queue(QMessageBox::Yes);
  Start();
  ASSERT_EQ(boxes.Records().size(), 1u);
  const test::ModalRecord& question = boxes.Records()[0];
  EXPECT_EQ(question.text,
            QStringLiteral("Czy chcesz wrócić do gry \"Próba\" tam, gdzie ją przerwano?"));
  EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(question.default_button, QMessageBox::Yes);
  // The key's page as it was left: its text, the item page, the key once in the inventory,
  // the score; the banner says the game came back.
  EXPECT_EQ(Game().CurrentNode(), "Klucz");
  EXPECT_EQ(Game().Score(), 12);
  EXPECT_EQ(main_window->NodeText()->toPlainText(), QStringLiteral("Leży tu klucz."));
  EXPECT_EQ(main_window->ActionPanel()->currentWidget(),
            main_window->ActionPageWidget(engine::ActionPage::Item));
  ASSERT_EQ(main_window->InventoryList()->count(), 1);
  EXPECT_EQ(main_window->InventoryList()->item(0)->text(), QStringLiteral("Klucz"));
  EXPECT_EQ(main_window->InventoryList()->item(0)->data(Qt::UserRole).toString(),
            QStringLiteral("Stary klucz"));
  EXPECT_EQ(Banner(), QStringLiteral("Wczytano zapisaną grę"));
  EXPECT_TRUE(std::filesystem::exists(autosave)) << "there until the next move keeps another";
  // The game goes on from there: the item page's button, then the door that wants the key.
  Key(Qt::Key_Return);
  EXPECT_EQ(Game().CurrentNode(), "Drzwi");
  Key(Qt::Key_Up);
  EXPECT_EQ(Game().CurrentNode(), "Koniec");
  EXPECT_EQ(main_window->InventoryList()->count(), 0);
}

TEST_F(SaveRestoreTest, NoStartsAfresh) {
  ModalScript boxes;
  Start();
  PlayToTheKey();
  main_window->close();
  boxes.Queue(QMessageBox::No);
  Start();
  ASSERT_EQ(boxes.Records().size(), 1u);
  EXPECT_EQ(Game().CurrentNode(), "Start");
  EXPECT_EQ(main_window->InventoryList()->count(), 0);
  EXPECT_FALSE(SlotExists(Slot::kAutosave));
  // Closed again at once, nothing has happened: the next start asks nothing.
  main_window->close();
  Start();
  EXPECT_EQ(boxes.Records().size(), 1u);
}

// Ctrl+S, pressed by habit to save, ends the game: the play-through stays kept all the same.
TEST_F(SaveRestoreTest, LeftGameIsKept) {
  ModalScript boxes;
  Start();
  PlayToTheKey();
  Key(Qt::Key_S, Qt::ControlModifier);  // "Koniec gry": the welcome window comes back
  ASSERT_FALSE(main_window->isVisible());
  startup->Welcome()->close();
  EXPECT_EQ(quits, 1);
  boxes.Queue(QMessageBox::Yes);
  Start();
  EXPECT_EQ(boxes.Records().size(), 1u);
  EXPECT_EQ(Game().CurrentNode(), "Klucz");
}

TEST_F(SaveRestoreTest, KeysSaveRestoreAndUndo) {
  ModalScript boxes;
  Start();
  PlayToTheKey();
  Key(Qt::Key_F5);
  EXPECT_EQ(Banner(), QStringLiteral("Zapisano grę"));
  EXPECT_TRUE(SlotExists(Slot::kPlayer));
  main_window->HideBanner();
  Key(Qt::Key_Return);
  Key(Qt::Key_Up);
  ASSERT_EQ(Game().CurrentNode(), "Koniec");

  Key(Qt::Key_F9);
  EXPECT_EQ(Game().CurrentNode(), "Klucz");
  EXPECT_EQ(Game().Score(), 12);
  EXPECT_EQ(main_window->ActionPanel()->currentWidget(),
            main_window->ActionPageWidget(engine::ActionPage::Item));
  EXPECT_EQ(main_window->InventoryList()->count(), 1);
  EXPECT_EQ(Banner(), QStringLiteral("Wczytano zapisaną grę"));
  main_window->HideBanner();

  // Undo steps back over the restore, then over each move.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Game().CurrentNode(), "Koniec");
  EXPECT_EQ(main_window->ActionPanel()->currentWidget(),
            main_window->ActionPageWidget(engine::ActionPage::End));
  EXPECT_EQ(Banner(), QStringLiteral("Cofnięto ruch"));
  for (const char* node : {"Drzwi", "Klucz", "Sien", "Start"}) {
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Game().CurrentNode(), node);
  }
  EXPECT_EQ(Game().Score(), 0);
  EXPECT_EQ(main_window->InventoryList()->count(), 0);
  EXPECT_EQ(main_window->NodeText()->toPlainText(),
            QStringLiteral("Stoisz przed domem.\nZażółć gęślą jaźń."));
  main_window->HideBanner();
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Banner(), QStringLiteral("Nie ma ruchu do cofnięcia"));
  EXPECT_TRUE(boxes.Records().empty());

  // The help window lists the keys and says where saves live.
  const QString guide = startup->Help()->Text->toPlainText();
  EXPECT_TRUE(guide.contains(QStringLiteral("Zapis gry")));
  for (const char* key : {"F5", "F9", "Ctrl+Z"})
    EXPECT_TRUE(guide.contains(QString::fromLatin1(key))) << key;
}

// F5's save and the autosave cannot be written: the box says why, in Polish, with the file's
// path; the autosave's failure once, the game going on.
TEST_F(SaveRestoreTest, SaveThatCannotBeWrittenSaysWhy) {
  ModalScript boxes;
  Start();
  PlayToTheKey();
  const QString saves = folder.filePath(QStringLiteral("data/talewright/saves"));
  ASSERT_TRUE(QDir().mkpath(saves));
  ASSERT_TRUE(QFile::setPermissions(saves, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::WriteOther |
                                               QFileDevice::ExeOther));
  const auto message = [](const std::string& path) {
    return QStringLiteral(
               "Nie można zapisać pliku \"%1\": folder nie należy do ciebie albo "
               "mogą w nim pisać inni.")
        .arg(QString::fromStdString(path));
  };
  Key(Qt::Key_F5);
  ASSERT_EQ(boxes.Records().size(), 1u);
  EXPECT_EQ(boxes.Records()[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes.Records()[0].text, message(Game().SaveSlotPath(Slot::kPlayer)));
  EXPECT_NE(Banner(), QStringLiteral("Zapisano grę"));
  EXPECT_FALSE(SlotExists(Slot::kPlayer));

  Key(Qt::Key_Return);
  ASSERT_EQ(boxes.Records().size(), 2u);
  EXPECT_EQ(boxes.Records()[1].text, message(Game().SaveSlotPath(Slot::kAutosave)));
  Key(Qt::Key_Up);
  EXPECT_EQ(Game().CurrentNode(), "Koniec");
  main_window->close();
  EXPECT_EQ(boxes.Records().size(), 2u) << "told once";
  EXPECT_EQ(quits, 1) << "the program still ends";
}

TEST_F(SaveRestoreTest, DamagedSaveIsRefusedWithNothingChanged) {
  ModalScript boxes;
  Start();
  PlayToTheKey();
  Key(Qt::Key_F5);
  test::WriteFile(QString::fromStdString(Game().SaveSlotPath(Slot::kPlayer)),
                  "Talewright Reader save 1\ngame /gry/proba.mud\n");
  Key(Qt::Key_Return);
  Key(Qt::Key_F9);
  ASSERT_EQ(boxes.Records().size(), 1u);
  EXPECT_EQ(boxes.Records()[0].title, QStringLiteral("Talewright Reader"));
  EXPECT_EQ(boxes.Records()[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes.Records()[0].text,
            QStringLiteral("Zapisana gra jest uszkodzona i nie została wczytana (wiersz 3)"));
  EXPECT_EQ(Game().CurrentNode(), "Drzwi");
  EXPECT_EQ(Game().Score(), 12);
  EXPECT_EQ(main_window->ActionPanel()->currentWidget(),
            main_window->ActionPageWidget(engine::ActionPage::Directions));
  EXPECT_EQ(main_window->InventoryList()->count(), 1);
  // The step back still goes where it went.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Game().CurrentNode(), "Klucz");
}

}  // namespace
}  // namespace tw::app
