// The player's game is kept: closing small windows never ends the program, failed loads leave
// the welcome window or the running game as they were, missing media never strand the player,
// every command can be reached by keys, and the windows open on the screen.
#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <filesystem>

#include "app/app_test_support.h"
#include "app/main_window/main_window.h"
#include "app/program/application.h"
#include "app/widgets/image_button.h"
#include "app/widgets/screen_fit.h"
#include "app/windows/about_window.h"
#include "app/windows/game_info_window.h"
#include "app/windows/help_window.h"
#include "app/windows/key_help.h"
#include "app/windows/readme_viewer.h"
#include "app/windows/welcome_window.h"
#include "engine/game.h"
#include "formats/ini_file.h"
#include "media/media_player.h"

namespace tw::app {
namespace {

using test::ModalScript;

const QString kSourceDir = QStringLiteral(TW_SOURCE_DIR);

// A folder with the fixture game "proba.mud" (with music and a readme) and the files that do
// not load: a text file, the game enciphered under another key, a file cut short, a folder.
class KeepGameFiles {
 public:
  KeepGameFiles() {
    EXPECT_TRUE(folder.isValid());
    QByteArray game = test::ReadFixture("playthrough.ini");
    game.replace("[Projekt]\r\n", "[Projekt]\r\nMIDI=tune.mid\r\n");
    test::WriteGame(game, Path("proba.mud"));
    QFile::copy(kSourceDir + "/demo/media/melodia.mid", Path("tune.mid"));
    test::WriteFile(Path("Readme.txt"), test::ReadFixture("Readme.txt"));
    test::WriteFile(Path("lista.mud"), "Lista zakup\xF3w:\r\nchleb, mleko, trzy jab\xB3ka\r\n");
    test::WriteFile(Path("krotki.mud"), "abc");
    formats::GameCipher other_key;
    other_key.DeriveKey("inne haslo");
    std::vector<std::uint8_t> wrong;
    other_key.EncipherStream(std::span(reinterpret_cast<const std::uint8_t*>(game.constData()),
                                       static_cast<std::size_t>(game.size())),
                             wrong);
    test::WriteFile(Path("obcy.mud"), QByteArray(reinterpret_cast<const char*>(wrong.data()),
                                                 static_cast<qsizetype>(wrong.size())));
    QDir(folder.path()).mkdir(QStringLiteral("katalog.mud"));
  }
  QString Path(const QString& name) const { return folder.filePath(name); }

  QTemporaryDir folder;
};

// One file that does not load, and what the user is told.
struct FailedLoad {
  const char* name;
  const char* file;
  const char* error;  // the critical box's text (%1: the path), or empty
};

const FailedLoad kFailedLoads[] = {
    {"not_a_game_file", "lista.mud", "Invalid file format."},
    {"wrong_key", "obcy.mud", "Invalid file format."},
    {"cut_short", "krotki.mud", "Invalid file format."},
    {"missing_path", "brak.mud", ""},
    {"folder", "katalog.mud", ""},
};

class KeepGameTest : public ::testing::Test {
 protected:
  void Start(const QString& game_path) {
    startup = std::make_unique<Startup>(std::vector<std::string>{game_path.toStdString()},
                                        test::DefaultSkin());
    main_window = startup->GameWindow();
    main_window->OnQuit = [this] { ++quits; };
    startup->Welcome()->OnQuit = [this] { ++quits; };
    startup->ShowFirstWindow();
  }
  // A key pressed in `widget`'s window, made the active one first as a click on it would
  // (window shortcuts answer only in the active window).
  void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* window = widget->window();
    if (window->windowType() != Qt::Popup && !window->isActiveWindow()) {
      window->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
    }
    QTest::keyClick(widget, key, modifiers);
  }
  engine::Game& Game() { return main_window->GameSession(); }

  KeepGameFiles files;
  std::unique_ptr<Startup> startup;
  MainWindow* main_window = nullptr;
  int quits = 0;
};

// Qt's own rule ends the program when its last counted window closes; the main window is not
// counted (it ends the program by its own handler), so closing a small window above it would
// end the game. Each small window is closed here under the real event loop, by Escape and by
// the window system's close, and the loop must still be running afterwards.
TEST_F(KeepGameTest, ClosingSmallWindowsNeverEndsTheProgram) {
  Start(files.Path("proba.mud"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main_window));
  Key(main_window, Qt::Key_1);
  Key(main_window, Qt::Key_Up);
  ASSERT_EQ(Game().CurrentNode(), "Klucz");
  ASSERT_EQ(Game().Score(), 12);

  // The top modal dialog, or the named window: what the player sees on top.
  const auto escape_on = [](QWidget* window) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
  };
  const auto close_box_on = [](QWidget* window) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    window->close();  // as Alt+F4 or the close box ask the window to close
  };
  struct Step {
    const char* name;
    std::function<void()> open;
    std::function<QWidget*()> window;
  };
  const Step steps[] = {
      {"game_information", [this] { Key(main_window, Qt::Key_A, Qt::ControlModifier); },
       [this] { return static_cast<QWidget*>(startup->GameInfo()); }},
      {"about",
       [this] {
         Key(main_window, Qt::Key_F10);
         Key(main_window->MainMenu(), Qt::Key_M);
       },
       [this] { return static_cast<QWidget*>(startup->About()); }},
      {"readme", [this] { Key(main_window, Qt::Key_R, Qt::ControlModifier); },
       [this] { return static_cast<QWidget*>(main_window->Readme()); }},
      {"help", [this] { Key(main_window, Qt::Key_F1); },
       [this] { return static_cast<QWidget*>(startup->Help()); }},
  };
  // Each window is opened (a modal one runs its own loop inside `open`), closed as soon as it
  // is up, and then the next one is opened; the test ends the loop itself after the last.
  std::vector<std::string> closed;
  std::size_t index = 0;
  std::function<void()> next = [&] {
    if (index == 2 * std::size(steps)) {
      QCoreApplication::exit(7);
      return;
    }
    const Step& step = steps[index / 2];
    const bool by_escape = index % 2 == 0;
    auto* poll = new QTimer(main_window);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, main_window, [&, poll, by_escape] {
      QWidget* window = step.window();
      if (window == nullptr || !window->isVisible()) {
        return;
      }
      poll->stop();
      poll->deleteLater();
      if (by_escape) {
        escape_on(window);
      } else {
        close_box_on(window);
      }
      closed.push_back(std::string(step.name) + (by_escape ? "/escape" : "/close"));
      ++index;
      QTimer::singleShot(0, main_window, next);
    });
    poll->start();
    step.open();
  };
  QTimer::singleShot(0, main_window, next);
  QTimer::singleShot(60000, main_window, [] { QCoreApplication::exit(8); });  // never hang
  EXPECT_EQ(QApplication::exec(), 7) << "the event loop ended before the test ended it";
  EXPECT_EQ(closed.size(), 8u);
  for (const Step& step : steps) {
    ASSERT_NE(step.window(), nullptr) << step.name;
    EXPECT_FALSE(step.window()->isVisible()) << step.name;
  }
  EXPECT_EQ(quits, 0);
  EXPECT_TRUE(main_window->isVisible());
  EXPECT_EQ(Game().CurrentNode(), "Klucz");
  EXPECT_EQ(Game().Score(), 12);
  EXPECT_EQ(main_window->InventoryList()->count(), 1);
}

TEST_F(KeepGameTest, FailedLoadFromTheCommandLineShowsItsErrorThenTheWelcomeWindow) {
  for (const FailedLoad& c : kFailedLoads) {
    ModalScript boxes;
    const QString path = files.Path(QString::fromLatin1(c.file));
    Start(path);
    EXPECT_FALSE(startup->MainWindowFirst()) << c.name;
    EXPECT_FALSE(main_window->isVisible()) << c.name;
    EXPECT_TRUE(startup->Welcome()->isVisible()) << c.name;
    EXPECT_EQ(Game().CurrentNode(), "") << c.name;
    if (*c.error != '\0') {
      ASSERT_EQ(boxes.Records().size(), 1u) << c.name;
      EXPECT_EQ(boxes.Records()[0].icon, QMessageBox::Critical) << c.name;
      EXPECT_EQ(boxes.Records()[0].title, QStringLiteral("Talewright Reader")) << c.name;
      EXPECT_EQ(boxes.Records()[0].text, QString::fromLatin1(c.error)) << c.name;
    } else {
      // Which path could not be opened, in a box over the welcome window once it is up.
      EXPECT_TRUE(test::WaitFor([&] { return !boxes.Records().empty(); })) << c.name;
      ASSERT_EQ(boxes.Records().size(), 1u) << c.name;
      EXPECT_EQ(boxes.Records()[0].icon, QMessageBox::Warning) << c.name;
      EXPECT_TRUE(boxes.Records()[0].text.endsWith(path)) << c.name;
      EXPECT_EQ(boxes.Records()[0].text, startup->UnopenedPathMessage()) << c.name;
    }
    startup.reset();
  }
  EXPECT_EQ(quits, 0);
}

TEST_F(KeepGameTest, FailedOpenLeavesTheRunningGameExactlyAsItWas) {
  Start(files.Path("proba.mud"));
  ASSERT_TRUE(main_window->isVisible());
  Key(main_window, Qt::Key_1);
  Key(main_window, Qt::Key_Up);
  ASSERT_EQ(main_window->InventoryList()->count(), 1);
  const std::string node = Game().CurrentNode();
  const int score = Game().Score();
  const QString directory = QDir::currentPath();
  const QSize size = main_window->size();
  const QString caption = main_window->windowTitle();
  const QString text = main_window->NodeText()->toPlainText();
  QWidget* page = main_window->ActionPanel()->currentWidget();
  const std::string music = main_window->MusicPlayer()->FileName();
  const std::size_t skin_sections = Game().SkinModel().Sections().size();
  ASSERT_FALSE(music.empty());

  for (const FailedLoad& c : kFailedLoads) {
    ModalScript boxes;
    const QString path = files.Path(QString::fromLatin1(c.file));
    boxes.on_dialog = [&](QDialog& dialog) {
      if (auto* chooser = qobject_cast<QFileDialog*>(&dialog)) {
        chooser->selectFile(path);
      }
    };
    boxes.Queue(QDialog::Accepted);
    Key(main_window, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(boxes.Records().size(), 2u) << c.name;
    const test::ModalRecord& error = boxes.Records()[1];
    EXPECT_EQ(error.icon, QMessageBox::Critical) << c.name;
    const QString expected = *c.error != '\0' ? QString::fromLatin1(c.error)
                                              : QStringLiteral("Cannot open file ") + path + ".";
    EXPECT_EQ(error.text, expected) << c.name;

    EXPECT_TRUE(main_window->isVisible()) << c.name;
    EXPECT_FALSE(startup->Welcome()->isVisible()) << c.name;
    EXPECT_EQ(Game().CurrentNode(), node) << c.name;
    EXPECT_EQ(Game().Score(), score) << c.name;
    EXPECT_EQ(Game().Inventory().size(), 1u) << c.name;
    EXPECT_EQ(main_window->InventoryList()->count(), 1) << c.name;
    EXPECT_EQ(QDir::currentPath(), directory) << c.name;
    EXPECT_EQ(main_window->size(), size) << c.name;
    EXPECT_EQ(Game().SkinModel().Sections().size(), skin_sections) << c.name;
    EXPECT_EQ(main_window->windowTitle(), caption) << c.name;
    EXPECT_EQ(main_window->NodeText()->toPlainText(), text) << c.name;
    EXPECT_EQ(main_window->ActionPanel()->currentWidget(), page) << c.name;
    EXPECT_EQ(main_window->MusicPlayer()->FileName(), music) << c.name;
    EXPECT_EQ(Game().GamePath(), files.Path("proba.mud").toStdString()) << c.name;
  }
  // The game goes on: the key opens the door.
  Key(main_window, Qt::Key_Return);
  Key(main_window, Qt::Key_Up);
  EXPECT_EQ(Game().CurrentNode(), "Koniec");
  EXPECT_EQ(quits, 0);
}

// The demo with one picture and one sound removed: each failure is reported, and the game is
// played through to its best ending by keys alone.
TEST_F(KeepGameTest, DemoWithoutAPictureAndASoundPlaysToItsEndingByKeys) {
  const std::filesystem::path demo = files.Path("demo").toStdString();
  std::filesystem::create_directory(demo);
  const std::filesystem::path source = kSourceDir.toStdString() + "/demo";
  ASSERT_TRUE(std::filesystem::exists(source / "demo.mud")) << "the demo is built with the tests";
  std::filesystem::copy_file(source / "demo.mud", demo / "demo.mud");
  std::filesystem::copy(source / "media", demo / "media");
  ASSERT_TRUE(std::filesystem::remove(demo / "media" / "karczma.jpg"));
  ASSERT_TRUE(std::filesystem::remove(demo / "media" / "kufel.wav"));

  ModalScript boxes;
  Start(QString::fromStdString((demo / "demo.mud").string()));
  ASSERT_TRUE(main_window->isVisible());
  // The moves of the golden play-through to the best ending.
  const Qt::Key moves[] = {Qt::Key_2,      Qt::Key_1,     Qt::Key_1,    Qt::Key_Return, Qt::Key_1,
                           Qt::Key_Up,     Qt::Key_Up,    Qt::Key_Down, Qt::Key_Left,   Qt::Key_1,
                           Qt::Key_Left,   Qt::Key_1,     Qt::Key_1,    Qt::Key_Up,     Qt::Key_1,
                           Qt::Key_Return, Qt::Key_Right, Qt::Key_4,    Qt::Key_Up,     Qt::Key_Up,
                           Qt::Key_3,      Qt::Key_1,     Qt::Key_1,    Qt::Key_1};
  for (Qt::Key key : moves) {
    Key(main_window, key);
  }
  ASSERT_EQ(main_window->ActionPanel()->currentWidget(),
            main_window->ActionPageWidget(engine::ActionPage::End))
      << Game().CurrentNode();
  EXPECT_EQ(Game().CurrentNode(), "Wyjscie");
  EXPECT_EQ(Game().Score(), 50);
  // The inn shows its text and buttons although its picture and its sound are missing (and
  // the talk after it, whose picture is the same).
  QStringList errors;
  for (const test::ModalRecord& record : boxes.Records()) {
    if (record.icon == QMessageBox::Critical) {
      errors << record.text;
    }
  }
  ASSERT_EQ(errors.size(), 3) << errors.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(errors[0].contains(QStringLiteral("karczma.jpg")));
  EXPECT_TRUE(errors[1].contains(QStringLiteral("kufel.wav")));
  EXPECT_TRUE(errors[2].contains(QStringLiteral("karczma.jpg")));

  boxes.Queue(QMessageBox::Ok);
  boxes.Queue(QMessageBox::No);
  Key(main_window, Qt::Key_Return);
  EXPECT_EQ(boxes.Records().back().text,
            QStringLiteral("Czy chcesz uruchomić \"Tajemnica starego młyna\" jeszcze raz?"));
  EXPECT_TRUE(startup->Welcome()->isVisible());
  EXPECT_FALSE(main_window->isVisible());
}

TEST_F(KeepGameTest, MenuKeysOpenTheMenuWithItsFirstEnabledItemActive) {
  ModalScript boxes;
  Start(files.Path("proba.mud"));
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {{"f10", Qt::Key_F10, Qt::NoModifier},
               {"shift_f10", Qt::Key_F10, Qt::ShiftModifier},
               {"menu_key", Qt::Key_Menu, Qt::NoModifier}};
  // Where the menu button opens it (Qt keeps it on the screen, as the platform would).
  main_window->Button(skin::Control::MenuButton)->click();
  ASSERT_TRUE(main_window->MainMenu()->isVisible());
  const QPoint position = main_window->MainMenu()->pos();
  main_window->MainMenu()->hide();
  for (const auto& c : cases) {
    Key(main_window, c.key, c.modifiers);
    ASSERT_TRUE(main_window->MainMenu()->isVisible()) << c.name;
    EXPECT_EQ(main_window->MainMenu()->pos(), position) << c.name;
    EXPECT_EQ(main_window->MainMenu()->activeAction(), main_window->MenuItems().open_game)
        << c.name;
    Key(main_window->MainMenu(), Qt::Key_Escape);
    EXPECT_FALSE(main_window->MainMenu()->isVisible()) << c.name;
  }
  // The access letter of "O progra&mie" reaches the about window.
  Key(main_window, Qt::Key_F10);
  Key(main_window->MainMenu(), Qt::Key_M);
  ASSERT_EQ(boxes.Records().size(), 1u);
  EXPECT_EQ(boxes.Records()[0].class_name, "tw::app::AboutWindow");
  EXPECT_EQ(quits, 0);
}

TEST_F(KeepGameTest, EscapeClosesTheReadmeViewerAndTheInfoWindows) {
  Start(files.Path("proba.mud"));
  main_window->MenuItems().readme->trigger();
  ASSERT_NE(main_window->Readme(), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main_window->Readme()));
  QTest::keyClick(main_window->Readme()->focusWidget() != nullptr
                      ? main_window->Readme()->focusWidget()
                      : main_window->Readme(),
                  Qt::Key_Escape);
  EXPECT_FALSE(main_window->Readme()->isVisible());

  for (QDialog* window :
       {static_cast<QDialog*>(startup->GameInfo()), static_cast<QDialog*>(startup->About())}) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
  }
  EXPECT_TRUE(main_window->isVisible());
  EXPECT_EQ(quits, 0);
}

TEST_F(KeepGameTest, HelpWindowOpensFromWelcomeAndF1AndListsEveryKey) {
  ModalScript boxes;
  Start(files.Path("brak.mud"));
  WelcomeWindow* welcome = startup->Welcome();
  HelpWindow* help = startup->Help();
  welcome->help_button->click();
  ASSERT_TRUE(help->isVisible());
  EXPECT_EQ(help->windowTitle(), QStringLiteral("System Pomocy"));
  EXPECT_FALSE(help->isModal());
  const QString guide = help->Text->toPlainText();
  for (const char* heading : {"Jak grać", "Klawisze", "Polecenia menu", "Skąd dźwięk"}) {
    EXPECT_TRUE(guide.contains(QString::fromUtf8(heading))) << heading;
  }
  for (const KeyHelp& row : KeyTable()) {
    EXPECT_TRUE(guide.contains(QString::fromUtf8(row.keys))) << row.keys;
    EXPECT_TRUE(guide.contains(QString::fromUtf8(row.action))) << row.action;
  }
  QTest::keyClick(help, Qt::Key_Escape);
  EXPECT_FALSE(help->isVisible());

  Key(welcome, Qt::Key_F1);
  EXPECT_TRUE(help->isVisible());
  help->close();
  Start(files.Path("proba.mud"));
  Key(main_window, Qt::Key_F1);
  EXPECT_TRUE(startup->Help()->isVisible());
  EXPECT_EQ(quits, 0);
}

TEST_F(KeepGameTest, WelcomeWindowPutsFocusOnTheOpenButtonWithItsRing) {
  ModalScript boxes;
  Start(files.Path("proba.mud"));
  WelcomeWindow* welcome = startup->Welcome();
  // Focus left on the exit button, then the game is left: the welcome window comes back.
  welcome->show();
  welcome->quit_button->setFocus();
  welcome->hide();
  main_window->MenuItems().end_game->trigger();
  ASSERT_TRUE(welcome->isVisible());
  EXPECT_EQ(welcome->focusWidget(), welcome->open_button);
  EXPECT_TRUE(welcome->testAttribute(Qt::WA_KeyboardFocusChange));
  int opened = 0;
  welcome->OnOpen = [&opened] { ++opened; };
  Key(welcome->open_button, Qt::Key_Return);
  EXPECT_EQ(opened, 1) << "Enter presses the focused button";
  EXPECT_EQ(quits, 0);
}

TEST_F(KeepGameTest, WindowsOpenWhollyInsideTheAvailableArea) {
  ModalScript boxes;
  Start(files.Path("proba.mud"));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const auto inside = [&](QWidget* window) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << window->objectName().toStdString() << " at " << window->frameGeometry().x() << ","
        << window->frameGeometry().y() << " " << window->frameGeometry().width() << "x"
        << window->frameGeometry().height() << " in " << area.width() << "x" << area.height();
  };
  ASSERT_LT(area.width(), kFirstLeft + main_window->width()) << "this test needs a small screen";
  inside(main_window);
  for (QWidget* window : std::initializer_list<QWidget*>{startup->GameInfo(), startup->About()}) {
    window->show();
    inside(window);
    window->hide();
  }
  // A window that fits is not moved; a window larger than the area starts at its corner.
  QWidget small(nullptr, Qt::Window);
  small.resize(100, 100);
  small.move(area.left() + 50, area.top() + 60);
  KeepInsideScreen(small);
  EXPECT_EQ(small.pos(), QPoint(area.left() + 50, area.top() + 60));
  QWidget huge(nullptr, Qt::Window | Qt::FramelessWindowHint);
  huge.resize(area.width() + 300, area.height() + 300);
  huge.move(area.left() + 50, area.top() + 60);
  KeepInsideScreen(huge);
  EXPECT_EQ(huge.pos(), area.topLeft());
}

}  // namespace
}  // namespace tw::app
