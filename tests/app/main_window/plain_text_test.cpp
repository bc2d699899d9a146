// Texts that games, saves and file names bring reach the screen as plain text wherever they are
// shown: a text that looks like markup shows its own characters, and the file that an <img>
// tag in it names is never opened (as rich text it would be: "/dev/zero" read without end).
#include <sys/inotify.h>
#include <unistd.h>

#include <QAccessible>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QWindow>
#include <functional>

#include "app/app_test_support.h"
#include "app/core/dialogs.h"
#include "app/main_window/main_window.h"
#include "app/main_window/player_aids.h"
#include "app/widgets/image_button.h"
#include "app/windows/history_window.h"
#include "engine/game.h"

namespace tw::app {
namespace {

// A small real picture that tells, through inotify, whenever anything opens or reads it: the
// file that the texts' <img> tags name.
class ProbePicture {
 public:
  ProbePicture() {
    EXPECT_TRUE(m_folder.isValid());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    EXPECT_TRUE(picture.save(Path(), "PNG"));
    m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(
        inotify_add_watch(m_watch, QFile::encodeName(Path()).constData(), IN_OPEN | IN_ACCESS), 0);
  }
  ~ProbePicture() { close(m_watch); }
  ProbePicture(const ProbePicture&) = delete;
  ProbePicture& operator=(const ProbePicture&) = delete;

  QString Path() const { return m_folder.filePath(QStringLiteral("probe.png")); }
  // Whether anything has opened or read the picture since the last call.
  bool Opened() const {
    char events[4096];
    bool opened = false;
    while (read(m_watch, events, sizeof events) > 0) {
      opened = true;
    }
    return opened;
  }
  // A tag that loads the picture as rich text, and one that makes bold.
  QString Markup(const char* words) const {
    return QStringLiteral("<img src=%1> <b>%2</b>").arg(Path(), QString::fromUtf8(words));
  }

 private:
  QTemporaryDir m_folder;
  int m_watch = -1;
};

// Draws `widget` as the screen would, so that everything its text needs is loaded.
void Draw(QWidget& widget) {
  widget.adjustSize();
  (void)widget.grab();
}

struct BoxCase {
  const char* name;
  std::function<void(const QString& text)> show;
};
void PrintTo(const BoxCase& row, std::ostream* os) {
  *os << row.name;
}

class MessageBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxes, ShowMarkupAsItsCharacters) {
  ProbePicture probe;
  const QString text = QStringLiteral("Nie ma pliku ") + probe.Markup("gruba");
  test::ModalScript boxes;
  QLabel* label = nullptr;
  boxes.on_dialog = [&](QDialog& dialog) {
    Draw(dialog);
    label = dialog.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), text);
  };
  GetParam().show(text);
  EXPECT_EQ(boxes.Records().size(), 1u);
  EXPECT_FALSE(probe.Opened());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MessageBoxes,
    ::testing::Values(
        BoxCase{"error_report", [](const QString& text) { ShowErrorBox(nullptr, text); }},
        BoxCase{"warning", [](const QString& text) { ShowWarningBox(nullptr, text); }},
        BoxCase{"information", [](const QString& text) { ShowInformationBox(nullptr, text); }},
        BoxCase{"question", [](const QString& text) { AskYesNoBox(nullptr, text); }}),
    [](const ::testing::TestParamInfo<BoxCase>& row) { return std::string(row.param.name); });

// The tooltip that the view shows for the row at `row`, drawn; nullptr when none shows.
QLabel* ShowItemToolTip(QListWidget& list, int row) {
  QWidget* viewport = list.viewport();
  const QPoint at = list.visualItemRect(list.item(row)).center();
  QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
  QCoreApplication::sendEvent(viewport, &help);
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible()) {
      Draw(*widget);
      return qobject_cast<QLabel*>(widget);
    }
  }
  return nullptr;
}

// The text that a label shows, whatever its format.
QString Shown(const QLabel& label) {
  if (label.textFormat() == Qt::PlainText ||
      (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text()))) {
    return label.text();
  }
  QTextDocument document;
  document.setHtml(label.text());
  return document.toPlainText();
}

// The audit's game: markup in its title, a choice, an item's description and the node's text,
// played to its end in the real main window.
TEST(MainWindowTexts, MarkupOfAGameShowsAsItsCharactersAndOpensNothing) {
  ProbePicture probe;
  QTemporaryDir folder;
  const QString title = probe.Markup("Gra") + QStringLiteral(" [*]");
  const QString choice = probe.Markup("Wybor");
  const QString description = probe.Markup("opis");
  const QString node_text = probe.Markup("tekst");
  const QString game = QStringLiteral(
                           "[Projekt]\r\nNazwa=%1\r\nMax=5\r\n"
                           "[Start]\r\nTyp=S\r\nOC=1\r\nO_0=%4\r\ns1e=1\r\ns1=%2\r\ns1a=Skarb\r\n"
                           "[Skarb]\r\nTyp=I\r\nNP=Klucz\r\nJump=Koniec\r\n"
                           "[Koniec]\r\nTyp=E\r\n"
                           "[@Items]\r\nKlucz=%\"%3\"\r\n")
                           .arg(title, choice, description, node_text);
  const QString game_path = folder.filePath(QStringLiteral("gra.mud"));
  test::WriteGame(game.toUtf8(), game_path);

  test::ModalScript boxes;
  QStringList asked;
  boxes.on_dialog = [&](QDialog& dialog) {
    Draw(dialog);
    if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      asked.append(Shown(*label));
    }
  };
  MainWindow window(test::DefaultSkin());
  window.OnQuit = [] {};
  ASSERT_TRUE(window.LoadGame(game_path.toStdString()));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  Draw(window);

  const QString caption = title + QStringLiteral(" by Xywa");
  ASSERT_NE(window.windowHandle(), nullptr);
  EXPECT_EQ(window.windowHandle()->title(), caption);
  EXPECT_EQ(Shown(*window.Label(skin::Control::ChoiceLabel1)), choice);
  // The first choice, focused, is named with the node's text for screen readers.
  const QString spoken =
      QAccessible::queryAccessibleInterface(window.Button(skin::Control::Choice1))
          ->text(QAccessible::Name);
  EXPECT_TRUE(spoken.contains(node_text) && spoken.contains(QStringLiteral("1. ") + choice))
      << spoken.toStdString();
  EXPECT_EQ(window.NodeText()->toPlainText(), node_text);

  window.GameSession().Choose(1);
  ASSERT_EQ(window.InventoryList()->count(), 1);
  QLabel* tip = ShowItemToolTip(*window.InventoryList(), 0);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(Shown(*tip), description);
  QToolTip::hideText();

  window.GameSession().TakeItem();
  window.GameSession().FinishPlayThrough();
  ASSERT_EQ(asked.size(), 2) << "the score, then the replay question";
  EXPECT_EQ(asked[1], QStringLiteral("Czy chcesz uruchomić \"%1\" jeszcze raz?").arg(title));

  QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
  HistoryWindow* history = window.Aids().HistoryView();
  ASSERT_NE(history, nullptr);
  Draw(*history);
  EXPECT_TRUE(history->Text().startsWith(caption)) << history->Text().toStdString();
  EXPECT_TRUE(history->Text().contains(node_text));

  EXPECT_FALSE(probe.Opened());
}

}  // namespace
}  // namespace tw::app
