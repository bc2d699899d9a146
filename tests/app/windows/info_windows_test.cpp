// The three info windows on the offscreen platform: layout, the game-information fill from the
// header, the welcome buttons, the mail link and the gradient fills.

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <span>
#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "app/main_window/menu_look.h"
#include "app/widgets/gradient.h"
#include "app/windows/about_window.h"
#include "app/windows/game_info_window.h"
#include "app/windows/help_window.h"
#include "app/windows/welcome_window.h"
#include "formats/ini_file.h"
#include "formats/lines.h"
#include "formats/win1250.h"

namespace tw::app {
namespace {

// A game model from UTF-8 lines, stored as the Windows-1250 bytes a game file holds.
formats::IniFile GameFrom(const std::vector<std::string>& utf8_lines) {
  // Each line is converted to Windows-1250 bytes before it reaches the model. The Polish letters
  // in the rows therefore check that the window decodes them back.
  formats::Lines list;
  for (const std::string& line : utf8_lines)
    list.items.push_back(formats::Utf8ToWin1250(line));
  formats::IniFile game;
  game.SetLines(list);
  return game;
}

// One header and the nine label texts expected from it, listed in the same order as the labels in
// the fill test.
struct GameInfoCase {
  const char* name;
  std::vector<std::string> lines;
  // Expected texts: title, author, town, mail, website, Tlen, Gadu-Gadu, description, date.
  std::vector<QString> expected;
};

class GameInfoFill : public ::testing::TestWithParam<GameInfoCase> {};

// The labels are gathered in the order of the expected texts. The size ASSERT keeps the index
// inside both lists.
TEST_P(GameInfoFill, LabelsShowHeaderOrDefaults) {
  const GameInfoCase& c = GetParam();
  GameInfoWindow game_info;
  game_info.Fill(GameFrom(c.lines));
  const std::vector<QLabel*> labels = {game_info.title,     game_info.author,      game_info.town,
                                       game_info.mail,      game_info.website,     game_info.tlen,
                                       game_info.gadu_gadu, game_info.description, game_info.date};
  ASSERT_EQ(labels.size(), c.expected.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(labels[i]->text(), c.expected[i]) << "label " << i;
  }
}

// The author text has the form first name, nickname in quotes, last name. In the full row this
// gives Łucja "Żmija" Wójcik. With no author keys, the default nickname sits in quotes between the
// two empty names, leaving the outer spaces. A present but empty nickname key leaves only the
// empty quotes.
const QString kAuthorUnknown = QStringLiteral(" \"Nieznany\" ");
// Default text for the mail, website and the two messenger labels when their keys are absent.
const QString kNone = QStringLiteral("brak");

// Without a header section, or without its keys, every label takes its default: a fixed title,
// "<nieznane>" for the town, an empty description and date 03-01-01. Keys that are present but
// empty give empty text instead. Section and key names match whatever their case. Markup is
// expected to show as literal text.
INSTANTIATE_TEST_SUITE_P(
    Rows, GameInfoFill,
    ::testing::Values(
        GameInfoCase{"header_without_author_keys",
                     {"[Projekt]", "Typ=S"},
                     {"Talewright Game", kAuthorUnknown, "<nieznane>", kNone, kNone, kNone, kNone,
                      "", "03-01-01"}},
        GameInfoCase{"no_header_section",
                     {"[Start]", "Typ=E"},
                     {"Talewright Game", kAuthorUnknown, "<nieznane>", kNone, kNone, kNone, kNone,
                      "", "03-01-01"}},
        GameInfoCase{"present_empty_mail_is_not_default",
                     {"[Projekt]", "Mail=", "Xywa=", "Data="},
                     {"Talewright Game", " \"\" ", "<nieznane>", "", kNone, kNone, kNone, "", ""}},
        GameInfoCase{"all_keys_with_polish_letters",
                     {"[Projekt]", "Nazwa=Zamek", "Imie=Łucja", "Xywa=Żmija", "Nazw=Wójcik",
                      "Miasto=Kraków", "Mail=l@w.pl", "WWW=www.w.pl", "Tlen=lucja", "GG=123",
                      "Opis=Opowieść", "Data=05-06-07"},
                     {"Zamek", "Łucja \"Żmija\" Wójcik", "Kraków", "l@w.pl", "www.w.pl", "lucja",
                      "123", "Opowieść", "05-06-07"}},
        GameInfoCase{"keys_match_without_case",
                     {"[PROJEKT]", "nazwa=Gra", "MIASTO=Łódź"},
                     {"Gra", kAuthorUnknown, "Łódź", kNone, kNone, kNone, kNone, "", "03-01-01"}},
        GameInfoCase{"markup_shown_as_plain_text",
                     {"[Projekt]", "Nazwa=<b>Gra</b>"},
                     {"<b>Gra</b>", kAuthorUnknown, "<nieznane>", kNone, kNone, kNone, kNone, "",
                      "03-01-01"}}),
    [](const ::testing::TestParamInfo<GameInfoCase>& row) { return std::string(row.param.name); });

// A second fill must reset every label that the second header lacks to its default. Values from
// the first game must not stay.
TEST(AutorWindow, SecondGameShowsItsOwnValues) {
  GameInfoWindow game_info;
  game_info.Fill(GameFrom({"[Projekt]", "Nazwa=Pierwsza", "Mail=a@a.pl", "Tlen=t1"}));
  EXPECT_EQ(game_info.title->text(), "Pierwsza");
  game_info.Fill(GameFrom({"[Projekt]", "Nazwa=Druga", "GG=42"}));
  EXPECT_EQ(game_info.title->text(), "Druga");
  EXPECT_EQ(game_info.mail->text(), kNone);
  EXPECT_EQ(game_info.tlen->text(), kNone);
  EXPECT_EQ(game_info.gadu_gadu->text(), "42");
}

// A minimum size equal to the maximum size means the window cannot be resized. The town label's
// width follows its text, shrinking for a shorter town, while its position stays at (93, 72).
TEST(AutorWindow, LayoutAndLabelsGrowWithText) {
  GameInfoWindow game_info;
  EXPECT_EQ(game_info.windowTitle(), "Informacje o grze");
  EXPECT_EQ(game_info.size(), QSize(371, 157));
  EXPECT_EQ(game_info.minimumSize(), game_info.maximumSize());
  EXPECT_EQ(game_info.pos(), QPoint(429, 269));
  EXPECT_EQ(game_info.ok_button->geometry(), QRect(288, 127, 75, 25));
  EXPECT_EQ(game_info.ok_button->text(), "OK");
  EXPECT_EQ(game_info.gadu_gadu->toolTip(), "Kopiuj do schowka");
  EXPECT_TRUE(game_info.author->font().bold());
  EXPECT_TRUE(game_info.mail->font().underline());
  EXPECT_EQ(game_info.date->palette().color(QPalette::WindowText), QColor(0, 0, 64));
  EXPECT_EQ(game_info.description->palette().color(QPalette::WindowText), QColor(219, 219, 219));
  EXPECT_EQ(game_info.title->pos(), QPoint(10, 6));
  game_info.Fill(GameFrom({"[Projekt]", "Miasto=Bardzo długa nazwa miejscowości"}));
  const int long_width = game_info.town->width();
  game_info.Fill(GameFrom({"[Projekt]", "Miasto=X"}));
  EXPECT_LT(game_info.town->width(), long_width);
  EXPECT_EQ(game_info.town->pos(), QPoint(93, 72));
}

// ShowModal blocks until the window closes. The zero-delay timer fires only once the modal loop
// runs, and clicks OK inside it. Without the timer the test would never get past ShowModal.
TEST(AutorWindow, OkEndsTheModalDisplay) {
  GameInfoWindow game_info;
  QTimer::singleShot(0, &game_info,
                     [&game_info] { QTest::mouseClick(game_info.ok_button, Qt::LeftButton); });
  game_info.ShowModal(GameFrom({"[Projekt]", "Nazwa=Gra"}));
  EXPECT_FALSE(game_info.isVisible());
  EXPECT_EQ(game_info.title->text(), "Gra");
}

// Each button is 153 wide and centred: (240 - 153) / 2 is 43 in integer division. The tops run 16,
// 48, 80 and 112, so the last button ends at 137, inside the height of 152.
TEST(WelcomeWindow, LayoutAndButtons) {
  WelcomeWindow welcome;
  EXPECT_EQ(welcome.windowTitle(), "Talewright Reader");
  // Wide enough for the whole title under openbox's title bar, the buttons centred.
  EXPECT_EQ(welcome.size(), QSize(240, 152));
  EXPECT_FALSE(welcome.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(welcome.windowFlags() & Qt::WindowMaximizeButtonHint);
  const std::vector<std::pair<QPushButton*, QString>> buttons = {
      {welcome.open_button, QStringLiteral("Otwórz plik z grą")},
      {welcome.help_button, QStringLiteral("System Pomocy")},
      {welcome.about_button, QStringLiteral("O programie")},
      {welcome.quit_button, QStringLiteral("Zakończ")}};
  int top = 16;
  for (const auto& [button, text] : buttons) {
    EXPECT_EQ(button->text(), text);
    EXPECT_EQ(button->geometry(), QRect((240 - 153) / 2, top, 153, 25)) << text.toStdString();
    EXPECT_FALSE(button->icon().isNull());
    top += 32;
  }
  EXPECT_EQ(welcome.help_button->iconSize(), QSize(18, 18));
  EXPECT_EQ(welcome.open_button->iconSize(), QSize(16, 16));
}

// Help shows the help window without calling the open or quit commands, and the welcome window
// stays up. Closing the window calls OnQuit as well, which is why quit reaches 2 after one click.
TEST(WelcomeWindow, ButtonsCallTheirCommandsAndHelpOpensTheHelpWindow) {
  WelcomeWindow welcome;
  HelpWindow help;
  welcome.SetHelpWindow(&help);
  int opened = 0;
  int quit = 0;
  welcome.OnOpen = [&opened] { ++opened; };
  welcome.OnQuit = [&quit] { ++quit; };
  welcome.show();
  QTest::mouseClick(welcome.help_button, Qt::LeftButton);
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(quit, 0);
  EXPECT_TRUE(welcome.isVisible());
  QTest::mouseClick(welcome.open_button, Qt::LeftButton);
  EXPECT_EQ(opened, 1);
  QTest::mouseClick(welcome.quit_button, Qt::LeftButton);
  EXPECT_EQ(quit, 1);
  welcome.close();
  EXPECT_EQ(quit, 2);
}

// The click must show exactly one modal window, recorded with the about window's title.
TEST(WelcomeWindow, AboutButtonShowsAboutModally) {
  WelcomeWindow welcome;
  AboutWindow about;
  welcome.SetAboutWindow(&about);
  test::ModalScript script;
  QTest::mouseClick(welcome.about_button, Qt::LeftButton);
  ASSERT_EQ(script.Records().size(), 1u);
  EXPECT_EQ(script.Records()[0].title, "O programie...");
}

// Receives the URLs the desktop would open, so no mail program starts.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // URLs received, in the order they arrive.
  std::vector<QUrl> urls;
 public slots:
  // A slot because the handler is registered by its name. Q_OBJECT in this source file is why the
  // moc output is included at the end.
  void Open(const QUrl& url) { urls.push_back(url); }
};

TEST(AboutWindow, LayoutAndBuildTimeTexts) {
  AboutWindow about;
  EXPECT_EQ(about.windowTitle(), "O programie...");
  EXPECT_EQ(about.size(), QSize(272, 154));
  EXPECT_EQ(about.pos(), QPoint(312, 220));
  EXPECT_EQ(about.title->text(), "Talewright");
  EXPECT_EQ(about.title->font().pixelSize(), 35);
  EXPECT_EQ(about.credits_heading->text(), "Programowanie i grafika:");
  EXPECT_FALSE(AboutWindow::AuthorName().isEmpty());
  EXPECT_EQ(about.author->text(), AboutWindow::AuthorName());
  EXPECT_EQ(about.mail_link->text(), AboutWindow::MailAddress());
  EXPECT_EQ(about.copyright->text(), AboutWindow::CopyrightLine());
  EXPECT_EQ(about.mail_icon->pixmap().size(), QSize(14, 11));
  EXPECT_EQ(about.ok_button->geometry(), QRect(184, 128, 75, 25));
}

// The catcher is registered before the click and removed right after, so later tests use the
// normal handler. The link must ask for a mailto URL with the address and a subject.
TEST(AboutWindow, MailLinkOpensMailtoWithSubject) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "Open");
  AboutWindow about;
  about.show();
  QTest::mouseClick(about.mail_link, Qt::LeftButton);
  QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
  ASSERT_EQ(catcher.urls.size(), 1u);
  EXPECT_EQ(catcher.urls[0].toString(),
            QStringLiteral("mailto:") + AboutWindow::MailAddress() + "?subject=Talewright");
}

// The radial gradient is near white at the centre, each channel at least 250. At the corner it is
// within 4 of the button face colour.
TEST(GradientFills, RadialRunsFromWhiteToButtonFace) {
  WelcomeWindow welcome;
  const QImage image = welcome.background->grab().toImage();
  const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
  EXPECT_GE(centre.red(), 250);
  EXPECT_GE(centre.green(), 250);
  EXPECT_GE(centre.blue(), 250);
  const QColor corner = image.pixelColor(0, 0);
  const QColor face = ButtonFaceColour();
  EXPECT_NEAR(corner.red(), face.red(), 4);
  EXPECT_NEAR(corner.green(), face.green(), 4);
  EXPECT_NEAR(corner.blue(), face.blue(), 4);
}

// The caption bar runs from near black on the left to near 0xC0 on the right. Top and bottom of
// one column match, so it varies left to right only. The band goes dark to the face colour from
// top to bottom, and matching row ends show it varies top to bottom only.
TEST(GradientFills, CaptionBarBlackToSilverAndBandBlackToFace) {
  GameInfoWindow game_info;
  const QImage bar = game_info.title_bar->grab().toImage();
  EXPECT_LE(bar.pixelColor(0, 1).red(), 4);
  EXPECT_NEAR(bar.pixelColor(bar.width() - 1, 1).red(), 0xC0, 4);
  // Left to right only: a column has one colour.
  EXPECT_EQ(bar.pixelColor(100, 0), bar.pixelColor(100, bar.height() - 1));
  const QImage band = game_info.description_band->grab().toImage();
  EXPECT_LE(band.pixelColor(3, 0).red(), 16);
  EXPECT_NEAR(band.pixelColor(3, band.height() - 1).red(), ButtonFaceColour().red(), 16);
  EXPECT_EQ(band.pixelColor(0, 5), band.pixelColor(band.width() - 1, 5));
}

// Writes the pictures of the three windows and of the open menu for the README when
// TW_SCREENSHOT_DIR names a folder (docs/make-screenshots.sh runs this under Xvfb); the game
// information shows the demo game's header.
TEST(Screenshots, InfoWindowsAndMenu) {
  // Without the folder set, the test is skipped, so ordinary runs write nothing.
  const QString folder = qEnvironmentVariable("TW_SCREENSHOT_DIR");
  if (folder.isEmpty()) {
    GTEST_SKIP() << "TW_SCREENSHOT_DIR not set";
  }
  // The demo game is read as raw bytes and passed through Lines and IniFile, the same path a game
  // file takes.
  QFile demo(QStringLiteral(TW_SOURCE_DIR "/demo/demo.ini"));
  ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
  const QByteArray bytes = demo.readAll();
  formats::Lines lines;
  lines.SetText(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                    static_cast<std::size_t>(bytes.size())));
  formats::IniFile game;
  game.SetLines(lines);

  // The helper shows the window and waits until it is visible, then active for up to 1000 ms. It
  // processes events so painting is done before the grab, then hides the window again so the next
  // one is taken alone.
  auto save = [&folder](QWidget& window, const char* name) {
    window.show();
    test::WaitFor([&window] { return window.isVisible(); });
    // Active, as a player sees it: the focused button draws its ring only in an active window.
    window.activateWindow();
    test::WaitFor([&window] { return window.isActiveWindow(); }, 1000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/") + QString::fromLatin1(name)))
        << name;
    window.hide();
  };
  WelcomeWindow welcome;
  // A no-op OnQuit means no quit command runs for the welcome window here.
  welcome.OnQuit = [] {};
  save(welcome, "welcome-window.png");
  GameInfoWindow game_info;
  game_info.Fill(game);
  save(game_info, "game-info-window.png");
  AboutWindow about;
  save(about, "about-window.png");

  // One entry is disabled and another set active, so the picture shows both a greyed entry and a
  // highlighted one.
  FlatMenu menu;
  const MainMenuItems items = AddMainMenuItems(menu);
  items.readme->setEnabled(false);
  menu.popup(QPoint(40, 40));
  test::WaitFor([&menu] { return menu.isVisible(); });
  menu.setActiveAction(items.game_info);
  QCoreApplication::processEvents();
  EXPECT_TRUE(menu.grab().save(folder + QStringLiteral("/popup-menu.png")));
  menu.close();
}

}  // namespace
}  // namespace tw::app

#include "info_windows_test.moc"
