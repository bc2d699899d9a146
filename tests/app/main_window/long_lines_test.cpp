// Long node texts: a line too long to lay out quickly reaches the text box cut into shorter
// lines, while ordinary texts reach it exactly as they are (and so wrap and look as before).

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "app/main_window/main_window.h"
#include "app/widgets/long_lines.h"
#include "app/windows/readme_viewer.h"

namespace tw::app {
namespace {

QString Letters(qsizetype length) {
  QString text(length, QLatin1Char('a'));
  for (qsizetype i = 0; i < length; ++i) {
    text[i] = QLatin1Char(static_cast<char>('a' + i % 26));
  }
  return text;
}

QString Words(qsizetype length) {
  QString text = Letters(length);
  for (qsizetype i = 6; i < length; i += 7) {
    text[i] = QLatin1Char(' ');
  }
  return text;
}

struct CutCase {
  const char* name;
  QString text;
  QStringList expected_lines;
};

TEST(WithLongLinesCut, OrdinaryTextsStayAndLongLinesAreCut) {
  const qsizetype n = kMaxTextBoxLine;
  const QString words = Words(n + 100);
  // The last blank inside the first n characters: the first piece ends right after it.
  const qsizetype cut = words.lastIndexOf(QLatin1Char(' '), n - 1) + 1;
  const CutCase cases[] = {
      {"empty_text", QString(), {QString()}},
      {"ordinary_lines",
       QStringLiteral("Zażółć\n\ngęślą jaźń\n"),
       {QStringLiteral("Zażółć"), QString(), QStringLiteral("gęślą jaźń"), QString()}},
      {"line_at_the_limit", Letters(n), {Letters(n)}},
      {"unbroken_line_one_over", Letters(n + 1), {Letters(n), Letters(n + 1).mid(n)}},
      {"words_cut_after_a_blank", words, {words.left(cut), words.mid(cut)}},
      {"long_line_between_short_ones",
       QStringLiteral("x\n") + Letters(2 * n + 1) + QStringLiteral("\ny"),
       {QStringLiteral("x"), Letters(n), Letters(2 * n).mid(n), Letters(2 * n + 1).mid(2 * n),
        QStringLiteral("y")}},
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(WithLongLinesCut(c.text).split(QLatin1Char('\n')), c.expected_lines) << c.name;
  }
}

// The fault: the box lays out a line whole, and a line without a place to break costs the
// square of its length (a 300 KB line took 18 s). The box must get no line longer than the
// limit, and every character of the node's text.
TEST(NodeText, LongLineReachesTheBoxInShortBlocks) {
  MainWindow window({});
  const std::string unbroken(1 << 20, 'x');
  const std::string ordinary = "Stoisz przed starym m\xB3ynem.";
  window.SetText({ordinary, unbroken, ""});
  const QTextDocument* document = window.NodeText()->document();
  QString joined;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    EXPECT_LE(block.length() - 1, kMaxTextBoxLine);
    joined += block.text();
  }
  EXPECT_EQ(document->firstBlock().text(), QStringLiteral("Stoisz przed starym młynem."));
  EXPECT_EQ(joined,
            QStringLiteral("Stoisz przed starym młynem.") + QString(1 << 20, QLatin1Char('x')));
}

TEST(NodeText, OrdinaryTextReachesTheBoxUnchanged) {
  MainWindow window({});
  window.SetText({"Pierwsza linia, do\x9C\xE6 d\xB3uga, by si\xEA zawin\xB9\xE6 w polu tekstu.", "",
                  "Trzecia."});
  EXPECT_EQ(window.NodeText()->document()->blockCount(), 3);
  EXPECT_EQ(
      window.NodeText()->toPlainText(),
      QStringLiteral("Pierwsza linia, dość długa, by się zawinąć w polu tekstu.\n\nTrzecia."));
}

// A game title of megabytes in the replay question held the box for seconds a megabyte (about
// 8 us a character): labels, boxes and the caption get at most kMaxShortText characters, and
// ordinary texts all of theirs.
TEST(ShortTexts, GameTextsInLabelsBoxesAndCaptionAreCut) {
  MainWindow window({});
  test::ModalScript boxes;
  const std::string huge(1 << 20, 'N');
  engine::Stage& stage = window;
  stage.SetChoiceLabel(1, huge);
  stage.ShowBanner(huge);
  stage.SetCaption(huge);
  stage.AddInventoryEntry(huge, "", huge);
  stage.AskYesNo(huge);
  EXPECT_EQ(window.Label(skin::Control::ChoiceLabel1)->text().size(), kMaxShortText);
  EXPECT_EQ(window.Label(skin::Control::BannerText)->text().size(), kMaxShortText);
  EXPECT_EQ(window.windowTitle().size(), kMaxShortText);
  EXPECT_EQ(window.InventoryList()->item(0)->text().size(), kMaxShortText);
  ASSERT_EQ(boxes.Records().size(), 1u);
  EXPECT_EQ(boxes.Records()[0].text.size(), kMaxShortText);

  stage.SetChoiceLabel(2, "Id\x9F do m\xB3yna");
  stage.AskYesNo("Czy chcesz uruchomi\xE6 \"Gra\" jeszcze raz?");
  EXPECT_EQ(window.Label(skin::Control::ChoiceLabel2)->text(), QStringLiteral("Idź do młyna"));
  EXPECT_EQ(boxes.Records().back().text,
            QStringLiteral("Czy chcesz uruchomić \"Gra\" jeszcze raz?"));
}

TEST(ReadmeViewerText, LongLineIsCutToo) {
  QTemporaryDir folder;
  const QString path = folder.filePath("Readme.txt");
  test::WriteFile(path, QByteArray(300 << 10, 'r'));
  ReadmeViewer viewer;
  ASSERT_TRUE(viewer.Open(path.toStdString()));
  const qsizetype pieces = ((300 << 10) + kMaxTextBoxLine - 1) / kMaxTextBoxLine;
  EXPECT_EQ(viewer.Text().split(QLatin1Char('\n')).size(), pieces);
}

}  // namespace
}  // namespace tw::app
