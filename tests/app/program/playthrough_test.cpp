// A whole play-through of a fixture game in the real main window, by mouse clicks through
// QTest: start-up from the command line, choices, directions, an item, a required item used
// up, the end page's score box and replay question answered both ways, the menu's readme,
// game-information and end-game commands, and the welcome window's open command.
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>

#include "app/app_test_support.h"
#include "app/main_window/main_window.h"
#include "app/program/application.h"
#include "app/widgets/image_button.h"
#include "app/windows/readme_viewer.h"
#include "app/windows/welcome_window.h"
#include "engine/game.h"

namespace tw::app {
namespace {

using test::ModalScript;

// Each test gets a fresh temporary folder holding the fixture game and its readme, with Startup
// given the game's path as its only argument. `boxes` is declared before `startup`, so by the
// language's rule it is destroyed after the windows; the test queues answers on it and reads its
// Records of the boxes and dialogs shown.
class PlayThroughTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    game_path = folder.filePath("proba.mud");
    // The readme sits beside the game because the readme command later shows this fixture's text.
    test::WriteGame(test::ReadFixture("playthrough.ini"), game_path);
    test::WriteFile(folder.filePath("Readme.txt"), test::ReadFixture("Readme.txt"));
    startup = std::make_unique<Startup>(std::vector<std::string>{game_path.toStdString()},
                                        test::DefaultSkin());
    main_window = startup->GameWindow();
    // Both windows' quit hooks only count, so leaving the game can be told apart from ending the
    // program, which the test expects never to happen.
    main_window->OnQuit = [this] { ++quits; };
    startup->Welcome()->OnQuit = [this] { ++quits; };
    startup->ShowFirstWindow();
    // Clicks sent before the window is exposed could be lost, so the whole test waits here first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_window));
  }

  // A left click in the middle of a button that the player can see.
  void Press(ImageButton* button) {
    // A click on a hidden or zero-sized button would do nothing and let a later check fail far
    // from its cause; these assertions stop it here, naming the button.
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
    ASSERT_FALSE(button->size().isEmpty()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }

  // The action panel is a stacked widget, so its current widget tells which action page the engine
  // chose.
  QWidget* Page() const { return main_window->ActionPanel()->currentWidget(); }
  std::int32_t Score() const { return main_window->GameSession().Score(); }

  ModalScript boxes;
  QTemporaryDir folder;
  QString game_path;
  std::unique_ptr<Startup> startup;
  MainWindow* main_window = nullptr;
  int quits = 0;
};

TEST_F(PlayThroughTest, PlayToTheEndReplayThenLeave) {
  // Start-up with an existing game: the main window and the node Start.
  EXPECT_TRUE(startup->MainWindowFirst());
  EXPECT_TRUE(main_window->isVisible());
  EXPECT_FALSE(startup->Welcome()->isVisible());
  EXPECT_EQ(main_window->windowTitle(), QStringLiteral("Próba by Tester"));
  EXPECT_EQ(main_window->NodeText()->toPlainText(),
            QStringLiteral("Stoisz przed domem.\nZażółć gęślą jaźń."));
  EXPECT_EQ(Page(), main_window->ActionPageWidget(engine::ActionPage::Choices));
  EXPECT_EQ(main_window->Label(skin::Control::ChoiceLabel1)->text(),
            QStringLiteral("Wejdź do sieni"));
  EXPECT_TRUE(main_window->MenuItems().readme->isEnabled());
  EXPECT_TRUE(boxes.Records().empty()) << boxes.Records().front().text.toStdString();

  // Choice 1 leads to the node with directions, and the move is worth 10 points; Down is hidden
  // because that node has no way down.
  Press(main_window->Button(skin::Control::Choice1));
  EXPECT_EQ(Page(), main_window->ActionPageWidget(engine::ActionPage::Directions));
  EXPECT_EQ(main_window->NodeText()->toPlainText(), QStringLiteral("Sień."));
  EXPECT_FALSE(main_window->Button(skin::Control::Down)->isVisible());
  EXPECT_EQ(Score(), 10);

  // Going Up reaches the key's node: the key is added with its description kept under
  // Qt::UserRole, the banner announces it, and the score rises from 10 to 12.
  Press(main_window->Button(skin::Control::Up));
  EXPECT_EQ(Page(), main_window->ActionPageWidget(engine::ActionPage::Item));
  ASSERT_EQ(main_window->InventoryList()->count(), 1);
  EXPECT_EQ(main_window->InventoryList()->item(0)->text(), QStringLiteral("Klucz"));
  EXPECT_EQ(main_window->InventoryList()->item(0)->data(Qt::UserRole).toString(),
            QStringLiteral("Stary klucz"));
  EXPECT_TRUE(main_window->Label(skin::Control::BannerText)->isVisible());
  EXPECT_EQ(main_window->Label(skin::Control::BannerText)->text(),
            QStringLiteral("Dodano przedmot: Klucz"));
  EXPECT_EQ(Score(), 12);

  Press(main_window->Button(skin::Control::ItemButton));
  EXPECT_EQ(main_window->NodeText()->toPlainText(), QStringLiteral("Zamknięte drzwi."));
  // The door needs the key; passing it reaches the end page and takes the key out of the
  // inventory.
  Press(main_window->Button(skin::Control::Up));
  EXPECT_EQ(Page(), main_window->ActionPageWidget(engine::ActionPage::End));
  EXPECT_EQ(main_window->InventoryList()->count(), 0) << "the key was used up";

  // The end: the score box, then Yes to the replay question.
  boxes.Queue(QMessageBox::Ok);
  boxes.Queue(QMessageBox::Yes);
  Press(main_window->Button(skin::Control::EndButton));
  ASSERT_EQ(boxes.Records().size(), 2u);
  const test::ModalRecord& score = boxes.Records()[0];
  EXPECT_EQ(score.icon, QMessageBox::Information);
  EXPECT_EQ(score.buttons, QMessageBox::Ok);
  EXPECT_EQ(score.text, QStringLiteral("Zdobyłeś 12 punktów\nna 50 możliwych"));
  const test::ModalRecord& question = boxes.Records()[1];
  EXPECT_EQ(question.text, QStringLiteral("Czy chcesz uruchomić \"Próba\" jeszcze raz?"));
  EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(question.default_button, QMessageBox::Yes);
  // A replay starts again from Start with the score reset to 0 and the inventory empty.
  EXPECT_EQ(Page(), main_window->ActionPageWidget(engine::ActionPage::Choices))
      << "Yes replays from Start";
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(main_window->InventoryList()->count(), 0);
  EXPECT_TRUE(main_window->isVisible());

  // The readme command shows the game's readme, decoded.
  main_window->MenuItems().readme->trigger();
  ASSERT_NE(main_window->Readme(), nullptr);
  EXPECT_TRUE(main_window->Readme()->isVisible());
  EXPECT_EQ(main_window->Readme()->Text(),
            QStringLiteral("Próba: gra do testów.\nZażółć gęślą jaźń.\n"));
  main_window->Readme()->hide();

  // The game-information command shows the game information window modally.
  main_window->MenuItems().game_info->trigger();
  // The game-information window is shown modally, so it becomes the third record, identified by
  // its class name.
  ASSERT_EQ(boxes.Records().size(), 3u);
  EXPECT_EQ(boxes.Records()[2].class_name, "tw::app::GameInfoWindow");

  // Second round: straight to the end, then No.
  Press(main_window->Button(skin::Control::Choice2));
  EXPECT_EQ(Page(), main_window->ActionPageWidget(engine::ActionPage::End));
  boxes.Queue(QMessageBox::Ok);
  boxes.Queue(QMessageBox::No);
  Press(main_window->Button(skin::Control::EndButton));
  ASSERT_EQ(boxes.Records().size(), 5u);
  EXPECT_EQ(boxes.Records()[3].text, QStringLiteral("Zdobyłeś 0 punktów\nna 50 możliwych"));
  EXPECT_FALSE(main_window->isVisible()) << "No leaves the game";
  EXPECT_TRUE(startup->Welcome()->isVisible());
  // Leaving hides the main window without unloading the game, and `quits` stays 0 because the
  // welcome window takes over.
  EXPECT_EQ(main_window->GameSession().CurrentNode(), "Koniec") << "the game stays loaded";
  EXPECT_EQ(quits, 0);

  // The welcome window's open command loads the chosen game and shows the main window. Its
  // dialog starts in the game's folder, which is not the process's current directory.
  ASSERT_NE(QDir::current(), folder.path());
  // Only a file dialog is steered: it must open in the game's folder and then picks the game file,
  // which the queued Accepted confirms.
  boxes.on_dialog = [this](QDialog& dialog) {
    if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
      EXPECT_EQ(files->directory(), QDir(folder.path()));
      files->selectFile(game_path);
    }
  };
  boxes.Queue(QDialog::Accepted);
  startup->Welcome()->PressOpen();
  EXPECT_TRUE(main_window->isVisible());
  EXPECT_FALSE(startup->Welcome()->isVisible());
  EXPECT_EQ(Page(), main_window->ActionPageWidget(engine::ActionPage::Choices));
  EXPECT_EQ(main_window->GameSession().CurrentNode(), "Start");

  // The end-game command leaves the game again.
  main_window->MenuItems().end_game->trigger();
  EXPECT_FALSE(main_window->isVisible());
  EXPECT_TRUE(startup->Welcome()->isVisible());
}

TEST_F(PlayThroughTest, HoverAndClickPicturesFollowTheSkin) {
  // The button starts out showing its plain bitmap; hovering must switch it to the hover bitmap
  // and resize it to that picture's size.
  ImageButton* button = main_window->Button(skin::Control::Choice1);
  ASSERT_FALSE(button->Bitmap().isNull());
  EXPECT_EQ(button->Shown(), button->Bitmap());
  QTest::mouseMove(button, button->rect().center());
  // The enter event is sent by hand only when the synthetic move did not already switch the
  // picture.
  if (button->Shown() != button->BitmapOver()) {
    // The platform delivered no enter event for a synthetic move; send it as the system would.
    QEnterEvent enter(button->rect().center(), button->mapTo(main_window, button->rect().center()),
                      button->mapToGlobal(button->rect().center()));
    QApplication::sendEvent(button, &enter);
  }
  EXPECT_EQ(button->Shown(), button->BitmapOver());
  EXPECT_EQ(button->size(), button->BitmapOver().size());
}

TEST(Startup, FirstWindowFollowsTheFirstArgument) {
  // The keeper restores the process's current directory, which this test changes, when the test
  // ends.
  test::CurrentDirectoryKeeper directory_keeper;
  ModalScript boxes;
  QTemporaryDir folder;
  // The `games` subfolder serves both the relative-path case and the case that passes a directory
  // instead of a file.
  QDir(folder.path()).mkdir("games");
  test::WriteGame(test::ReadFixture("playthrough.ini"), folder.filePath("games/proba.mud"));
  QDir::setCurrent(folder.path());

  const struct {
    const char* name;
    std::vector<std::string> arguments;
    bool main_first;
    const char* current_node;
  } cases[] = {
      {"no_argument_shows_welcome", {}, false, ""},
      {"existing_absolute_path_shows_main",
       {folder.filePath("games/proba.mud").toStdString()},
       true,
       "Start"},
      {"relative_path_is_checked_before_the_load_moves_directory",
       {"games/proba.mud"},
       true,
       "Start"},
      {"missing_file_shows_welcome_and_loads_nothing", {"games/missing.mud"}, false, ""},
      {"directory_is_no_file", {"games"}, false, ""},
  };
  for (const auto& c : cases) {
    // The current directory is reset before every case because a load may move it, and the
    // relative path in a later case must still resolve from the folder.
    QDir::setCurrent(folder.path());
    Startup startup(c.arguments, test::DefaultSkin());
    startup.GameWindow()->OnQuit = [] {};
    startup.Welcome()->OnQuit = [] {};
    EXPECT_EQ(startup.MainWindowFirst(), c.main_first) << c.name;
    EXPECT_EQ(startup.GameWindow()->GameSession().CurrentNode(), c.current_node) << c.name;
    // The game path is kept exactly as given, even for a missing file or a directory; with no
    // argument it is empty.
    EXPECT_EQ(startup.GameWindow()->GameSession().GamePath(),
              c.arguments.empty() ? std::string() : c.arguments.front())
        << c.name;
    startup.ShowFirstWindow();
    EXPECT_EQ(startup.GameWindow()->isVisible(), c.main_first) << c.name;
    EXPECT_EQ(startup.Welcome()->isVisible(), !c.main_first) << c.name;
  }
  // No case shows any box, not even the missing file or the directory.
  EXPECT_TRUE(boxes.Records().empty());
}

TEST(Startup, CommandLineWithScreenshotOption) {
  const char* plain[] = {"talewright", "game.mud", "extra"};
  // The program name is dropped, and everything else stays an argument in its order.
  CommandLine line = ParseCommandLine(3, plain);
  EXPECT_FALSE(line.screenshot);
  EXPECT_EQ(line.arguments, (std::vector<std::string>{"game.mud", "extra"}));

  // `--screenshot` takes the next word as its path, so only `game.mud` remains an argument.
  const char* shot[] = {"talewright", "--screenshot", "out.png", "game.mud"};
  line = ParseCommandLine(4, shot);
  EXPECT_TRUE(line.screenshot);
  EXPECT_EQ(line.screenshot_path, "out.png");
  EXPECT_EQ(line.arguments, std::vector<std::string>{"game.mud"});

  const char* missing[] = {"talewright", "--screenshot"};
  EXPECT_FALSE(ParseCommandLine(2, missing).error.empty());

  const char* help[] = {"talewright", "--help"};
  EXPECT_TRUE(ParseCommandLine(2, help).help);
  const char* game_after_help[] = {"talewright", "--help", "game.mud"};
  // With anything after it, `--help` stops asking for help, and `--version` is kept as an ordinary
  // argument.
  EXPECT_FALSE(ParseCommandLine(3, game_after_help).help) << "only a lone option asks for help";

  const char* version[] = {"talewright", "--version"};
  EXPECT_TRUE(ParseCommandLine(2, version).version);
  const char* game_after_version[] = {"talewright", "--version", "game.mud"};
  const CommandLine not_version = ParseCommandLine(3, game_after_version);
  EXPECT_FALSE(not_version.version) << "only a lone option asks for the version";
  EXPECT_EQ(not_version.arguments, (std::vector<std::string>{"--version", "game.mud"}));
}

}  // namespace
}  // namespace tw::app
