/*
 * Builds a fixed-size, hand-placed dialog of gradient bands and caption/value label pairs, then
 * fills the value labels from a game file's header section. Each value passes through HeaderValue:
 * it is read with a fallback, cut to kMaxShortText bytes, converted from Windows-1250 and
 * shortened by ShortText. Fill only sets label texts, so calling it again on the same window shows
 * another game. ShowModal fills the window and runs it modally, and OK accepts it.
 */
#include "app/windows/game_info_window.h"

#include <QLabel>
#include <QPushButton>
#include <string>
#include <string_view>

#include "app/core/dialogs.h"
#include "app/widgets/gradient.h"
#include "app/widgets/long_lines.h"
#include "app/widgets/screen_fit.h"
#include "app/windows/info_window.h"
#include "engine/game_rules.h"
#include "formats/ini_file.h"
#include "formats/win1250.h"

namespace tw::app {
namespace {

constexpr int kClientWidth = 371;
constexpr int kClientHeight = 157;
constexpr int kLeft = 429;
constexpr int kTop = 269;
constexpr int kFontHeight = 11;
constexpr int kCaptionFontHeight = 13;
const QString kFontFamily = QStringLiteral("Verdana");
// Tooltip shared by the two last value labels, which also get a pointing-hand cursor.
const QString kCopyHint = QStringLiteral("Kopiuj do schowka");

// A header value as the widgets show it: Windows-1250 bytes to Unicode, cut where no screen
// could show more.
QString HeaderValue(const formats::IniFile& game, std::string_view key,
                    std::string_view default_value) {
  // The cut is made on the raw bytes before conversion. Windows-1250 has one byte per character,
  // so at most kMaxShortText characters reach ShortText.
  const std::string value = game.ReadString(engine::keys::kHeader, key, default_value);
  return ShortText(QString::fromStdString(
      formats::Win1250ToUtf8(std::string_view(value).substr(0, kMaxShortText))));
}

// Value labels set in the window's family and height with the third PixelFont argument set, as for
// the bold title.
QLabel* BoldLabel(QWidget* parent, int x, int y) {
  QLabel* label = MakeLabel(parent, x, y);
  label->setFont(PixelFont(kFontFamily, kFontHeight, true));
  return label;
}

}  // namespace

GameInfoWindow::GameInfoWindow(QWidget* parent) : QDialog(parent, InfoWindowFlags()) {
  setObjectName(QStringLiteral("GameInfoWindow"));
  setWindowTitle(QStringLiteral("Informacje o grze"));
  setFont(PixelFont(kFontFamily, kFontHeight));
  FixClientSize(*this, kClientWidth, kClientHeight);
  move(kLeft, kTop);
  KeepInsideScreenWhenShown(*this);

  const QColor face = ButtonFaceColour();
  // The radial fill covers the whole client area and, created first, lies beneath every later
  // child.
  background = new GradientFill(GradientFill::Style::Radial, Qt::white, face, this);
  background->setGeometry(0, 0, kClientWidth, kClientHeight);

  // The title label is a child of this bar, so its 10, 6 is measured from the bar. The description
  // and date below are measured from the window.
  title_bar =
      new GradientFill(GradientFill::Style::Horizontal, Qt::black, QColor(0xC0, 0xC0, 0xC0), this);
  title_bar->setGeometry(8, 8, 353, 25);
  title = MakeLabel(title_bar, 10, 6);
  title->setFont(PixelFont(kFontFamily, kCaptionFontHeight, true));
  SetLabelColour(*title, Qt::white);

  description_band = new GradientFill(GradientFill::Style::Vertical, Qt::black, face, this);
  description_band->setGeometry(8, 32, 353, 17);
  // The description and date sit on the dark band; their places are relative to the window.
  description = MakeLabel(this, 18, 32);
  SetLabelColour(*description, QColor(219, 219, 219));
  date = MakeLabel(this, 303, 32);
  SetLabelColour(*date, QColor(0, 0, 64));

  // Captions sit at x 9, one row every 16 pixels from y 56 to 136. Each value's x is set to clear
  // its own caption's width.
  author_caption = MakeLabel(this, 9, 56, QStringLiteral("Autor: "));
  author = BoldLabel(this, 53, 56);
  town_caption = MakeLabel(this, 9, 72, QStringLiteral("Miejscowosc:"));
  town = BoldLabel(this, 93, 72);
  mail_caption = MakeLabel(this, 9, 88, QStringLiteral("E-Mail:"));
  mail = MakeLabel(this, 53, 88);
  MakeLinkLook(*mail);
  website_caption = MakeLabel(this, 9, 104, QStringLiteral("WWW:"));
  website = MakeLabel(this, 53, 104);
  MakeLinkLook(*website);
  tlen_caption = MakeLabel(this, 9, 120, QStringLiteral("Tlen ID:"));
  tlen = BoldLabel(this, 61, 120);
  tlen->setCursor(Qt::PointingHandCursor);
  tlen->setToolTip(kCopyHint);
  gadu_gadu_caption = MakeLabel(this, 9, 136, QStringLiteral("Gadu-Gadu #:"));
  gadu_gadu = BoldLabel(this, 98, 136);
  gadu_gadu->setCursor(Qt::PointingHandCursor);
  gadu_gadu->setToolTip(kCopyHint);

  ok_button = new QPushButton(QStringLiteral("OK"), this);
  ok_button->setGeometry(288, 127, 75, 25);
  ok_button->setDefault(true);
  connect(ok_button, &QPushButton::clicked, this, [this] { PressOk(); });
}

void GameInfoWindow::Fill(const formats::IniFile& game) {
  namespace keys = engine::keys;
  SetLabelText(*title, HeaderValue(game, keys::kTitle, "Talewright Game"));
  // Always three lookups joined: first name, the pen name in quotes, then the surname. With all
  // three keys missing the text reads ` "Nieznany" `, with a space at each end.
  SetLabelText(*author, HeaderValue(game, keys::kFirstName, "") + QStringLiteral(" \"") +
                            HeaderValue(game, keys::kPenName, "Nieznany") + QStringLiteral("\" ") +
                            HeaderValue(game, keys::kSurname, ""));
  SetLabelText(*town, HeaderValue(game, keys::kTown, "<nieznane>"));
  SetLabelText(*mail, HeaderValue(game, keys::kMail, "brak"));
  SetLabelText(*website, HeaderValue(game, keys::kWebsite, "brak"));
  SetLabelText(*tlen, HeaderValue(game, keys::kTlen, "brak"));
  SetLabelText(*gadu_gadu, HeaderValue(game, keys::kGaduGadu, "brak"));
  SetLabelText(*description, HeaderValue(game, keys::kDescription, ""));
  // An absent description leaves the dark band empty, while an absent date shows a fixed default
  // text.
  SetLabelText(*date, HeaderValue(game, keys::kDate, "03-01-01"));
}

void GameInfoWindow::ShowModal(const formats::IniFile& game) {
  // Filling first makes the modal run show the game passed now, not one from an earlier call.
  Fill(game);
  RunModal(*this);
}

void GameInfoWindow::PressOk() {
  accept();
}

}  // namespace tw::app
