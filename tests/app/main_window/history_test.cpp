// The text history of a play-through: what it lists after a play with an item and a replay,
// and its window (live contents, copy, save as UTF-8, larger font, Escape).
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "app/app_test_support.h"
#include "app/main_window/main_window.h"
#include "app/main_window/player_aids.h"
#include "app/windows/history_window.h"
#include "app/windows/play_history.h"

namespace tw::app {
namespace {

// Fixture that writes the playthrough fixture as a game into a fresh temporary folder and loads it
// into a main window with the default skin, so each test starts at the game's first node. Members
// are built in declaration order and destroyed in reverse, so boxes exists before the window and
// outlives it.
class HistoryTest : public ::testing::Test {
 protected:
  // A fatal assertion here makes gtest skip the test body, so no test runs on a folder that could
  // not be made or a game that did not load.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    game_path = folder.filePath("proba.mud");
    test::WriteGame(test::ReadFixture("playthrough.ini"), game_path);
    window = std::make_unique<MainWindow>(test::DefaultSkin());
    // OnQuit is set to do nothing, so ending or closing during a test only calls this empty
    // function.
    window->OnQuit = [] {};
    ASSERT_TRUE(window->LoadGame(game_path.toStdString()));
    // Lets any work queued while loading run before a test reads the history.
    QCoreApplication::processEvents();
  }

  // Takes an int so callers can pass Qt key constants directly, and drains the event queue after
  // the click so the play has advanced before the next check.
  void Key(int key) {
    QTest::keyClick(window.get(), static_cast<Qt::Key>(key));
    QCoreApplication::processEvents();
  }
  // The same text the history window shows, as the second test checks with view->Text().
  QString History() const { return window->Aids().History().Text(); }

  test::ModalScript boxes;
  QTemporaryDir folder;
  QString game_path;
  std::unique_ptr<MainWindow> window;
};

// Expected history just before the replay question: the title, the first node's text, then each
// action as a "> " line, each node's text, and item and score notes as "* " lines. Entries are
// separated by one blank line and the whole ends in a single newline.
constexpr const char* kWholePlay =
    "Próba by Tester\n\n"
    "Stoisz przed domem.\nZażółć gęślą jaźń.\n\n"
    "> Wejdź do sieni\n\n"
    "Sień.\n\n"
    "> W górę\n\n"
    "Leży tu klucz.\n\n"
    "* Dodano przedmot: Klucz\n\n"
    "> Dalej\n\n"
    "Zamknięte drzwi.\n\n"
    "> W górę\n\n"
    "Koniec drogi.\n\n"
    "> Koniec gry\n\n"
    "* Zdobyłeś 12 punktów na 50 możliwych\n";

// Each of the five keys below produces one "> " action line of kWholePlay, in order; the final
// Return is the action that ends the game.
TEST_F(HistoryTest, ListsNodesActionsItemAndScoreAndAReplayStartsAnew) {
  Key(Qt::Key_1);
  Key(Qt::Key_Up);
  Key(Qt::Key_Return);
  Key(Qt::Key_Up);
  QString at_question;
  // The history is read inside the dialog callback because answering Yes starts a new play and a
  // new history. Read after Key, it would show only the replay's first node.
  boxes.on_dialog = [&](QDialog& dialog) {
    if (dialog.windowTitle() == "Confirm") {
      at_question = History();
    }
  };
  // Answers are used in the order queued: Ok for the first box the end raises, Yes for the replay
  // question.
  boxes.Queue(QMessageBox::Ok);
  boxes.Queue(QMessageBox::Yes);
  Key(Qt::Key_Return);
  EXPECT_EQ(at_question, QString::fromUtf8(kWholePlay));
  EXPECT_EQ(History(), "Próba by Tester\n\nStoisz przed domem.\nZażółć gęślą jaźń.\n")
      << "the replay starts a new history";

  // A missing item's banner is listed after the action that met it.
  window->ShowBanner(std::string("Brakuje ci klucza"));
  // A banner shown after the replay lands as a "* " entry after the first node's text.
  EXPECT_TRUE(History().endsWith("Zażółć gęślą jaźń.\n\n* Brakuje ci klucza\n"));
}

TEST_F(HistoryTest, WindowFollowsThePlayAndSavesWhatItShows) {
  window->show();
  window->activateWindow();
  // The Ctrl+H shortcut below only reaches an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier);
  // Null here would mean the shortcut never opened the history window.
  HistoryWindow* view = window->Aids().HistoryView();
  ASSERT_NE(view, nullptr) << "Ctrl+H opens the history";
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->Text(), History());
  EXPECT_EQ(view->TextBox()->accessibleName(), "Historia gry");
  EXPECT_TRUE(view->TextBox()->isReadOnly());
  EXPECT_EQ(view->focusWidget(), view->TextBox()) << "the text is read at once";
  QTest::keyClick(view->TextBox(), Qt::Key_Escape);
  EXPECT_FALSE(view->isVisible()) << "Escape closes it";
  // The test goes on using view, so reopening after Escape has to show the same object.
  window->Aids().ShowHistory();

  // It follows the play while open.
  Key(Qt::Key_1);
  EXPECT_TRUE(view->Text().contains("> Wejdź do sieni\n\nSień."));

  view->CopyAll();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), view->Text());

  // A step of 2 must grow the font; a hundred steps of -1 would go far below zero without a floor,
  // and the check asks for at least 6 points.
  const int points = view->FontPointSize();
  view->ChangeFontSize(2);
  EXPECT_GT(view->FontPointSize(), points);
  for (int i = 0; i < 100; ++i) {
    view->ChangeFontSize(-1);
  }
  EXPECT_GE(view->FontPointSize(), 6) << "never too small to read";

  // Saved through the file dialog, as UTF-8, exactly the text shown.
  const QString saved = folder.filePath("historia.txt");
  // Inside the save dialog the callback picks the target file; the queued Accepted then confirms
  // it.
  boxes.on_dialog = [&](QDialog& dialog) {
    if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
      EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
      files->selectFile(saved);
    }
  };
  boxes.Queue(QDialog::Accepted);
  ASSERT_TRUE(view->SaveAs());
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Compares raw bytes, so any other encoding or a changed line ending would fail.
  EXPECT_EQ(file.readAll(), view->Text().toUtf8());

  // A place that cannot be written is reported, saying why, and nothing is saved.
  boxes.on_dialog = [&](QDialog& dialog) {
    if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
      files->selectFile(folder.filePath("no-such-folder/historia.txt"));
    }
  };
  boxes.Queue(QDialog::Accepted);
  // Records already holds the earlier boxes; a failed save adds two, the file dialog and the
  // warning.
  const std::size_t before = boxes.Records().size();
  EXPECT_FALSE(view->SaveAs());
  ASSERT_EQ(boxes.Records().size(), before + 2);
  EXPECT_EQ(boxes.Records().back().icon, QMessageBox::Warning);
  const QString told = boxes.Records().back().text;
  // Only the start and end of the message are fixed, because the absolute path of the temporary
  // folder differs between runs.
  EXPECT_TRUE(told.startsWith(QStringLiteral("Nie można zapisać pliku \"/")) &&
              told.endsWith(QStringLiteral("/historia.txt\": nie ma takiego folderu.")))
      << told.toStdString();
}

TEST(PlayHistory, KeepsTheNewestEntriesOfAVeryLongPlay) {
  PlayHistory history;
  history.Start("Gra");
  // Adds kMaxEntries + 5 actions, numbered 0 to kMaxEntries + 4. Keeping only kMaxEntries drops 0
  // to 4, so "> 5" follows the title and the last number is the final action.
  for (std::size_t i = 0; i < PlayHistory::kMaxEntries + 5; ++i) {
    history.AddAction(QString::number(i));
  }
  const QString text = history.Text();
  EXPECT_TRUE(text.startsWith("Gra\n\n> 5\n\n")) << "the five oldest are gone";
  EXPECT_TRUE(text.endsWith(QStringLiteral("> %1\n").arg(PlayHistory::kMaxEntries + 4)));
}

// Nodes of a megabyte of text each: the history keeps the newest that fit its size, far fewer
// than its count of entries, and drops the oldest.
TEST(PlayHistory, KeepsTheNewestEntriesThatFitItsSize) {
  PlayHistory history;
  history.Start("Gra");
  const QString megabyte(1 << 20, QLatin1Char('x'));
  // Each node is its number, a colon and 1 << 20 'x' characters. Seven such nodes plus prefixes
  // and separators fit under 8 << 20 characters; an eighth would not. So 33 to 39 stay.
  for (int i = 0; i < 40; ++i) {
    history.AddNode(QStringLiteral("%1:").arg(i) + megabyte);
  }
  const QString text = history.Text();
  // QString size counts UTF-16 units of two bytes, so 8 << 20 units is the 16 MB of the message.
  EXPECT_LE(text.size(), 8 << 20) << "16 MB of text at most";
  EXPECT_TRUE(text.startsWith("Gra\n\n")) << "the title stays";
  // The leading newline keeps "10:x", "20:x" and "30:x" from matching.
  EXPECT_FALSE(text.contains("\n0:x")) << "the oldest are gone";
  EXPECT_TRUE(text.contains("\n39:x")) << "the newest is there";
  EXPECT_TRUE(text.contains("\n33:x")) << "and as many before it as fit";
}

}  // namespace
}  // namespace tw::app
