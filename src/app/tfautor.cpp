/*
 * Builds the game-information dialog and fills it from the game's header section. The constructor
 * lays out a window-wide radial gradient, a horizontal caption bar holding the game name, a
 * vertical band carrying the description and date, and rows of caption and value labels. The Tlen
 * and Gadu-Gadu values get a pointing cursor and the copy hint tooltip. The value labels stay
 * empty until FormShow reads each one through HeaderValue. ShowModal calls FormShow before
 * RunModal, so the labels match the game passed in.
 */
#include "app/tfautor.h"

#include <QLabel>
#include <QPushButton>
#include <string>
#include <string_view>

#include "app/dialogs.h"
#include "app/gradient.h"
#include "app/info_window.h"
#include "app/long_lines.h"
#include "app/screen_fit.h"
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
const QString kCopyHint = QStringLiteral("Kopiuj do schowka");

// A header value as the widgets show it: Windows-1250 bytes to Unicode, cut where no screen
// could show more.
QString HeaderValue(const formats::IniFile& game, std::string_view key,
                    std::string_view default_value) {
  // Only a missing key gives default_value; a key present with an empty value comes back empty.
  const std::string value = game.ReadString(engine::keys::kHeader, key, default_value);
  // The cut is made on the Windows-1250 bytes before conversion. That encoding uses one byte per
  // character, so cutting at kMaxShortText bytes never splits a character.
  return ShortText(QString::fromStdString(
      formats::Win1250ToUtf8(std::string_view(value).substr(0, kMaxShortText))));
}

QLabel* BoldLabel(QWidget* parent, int x, int y) {
  QLabel* label = MakeLabel(parent, x, y);
  label->setFont(PixelFont(kFontFamily, kFontHeight, true));
  return label;
}

}  // namespace

TFAutor::TFAutor(QWidget* parent) : QDialog(parent, InfoWindowFlags()) {
  setObjectName(QStringLiteral("FAutor"));
  setWindowTitle(QStringLiteral("Informacje o grze"));
  setFont(PixelFont(kFontFamily, kFontHeight));
  FixClientSize(*this, kClientWidth, kClientHeight);
  move(kLeft, kTop);
  KeepInsideScreenWhenShown(*this);

  const QColor face = ButtonFaceColour();
  Gradient1 = new GradientFill(GradientFill::Style::Radial, Qt::white, face, this);
  // The gradient covers the whole client area and is created first, so every later sibling is
  // drawn on top of it.
  Gradient1->setGeometry(0, 0, kClientWidth, kClientHeight);

  NazwaBar =
      new GradientFill(GradientFill::Style::Horizontal, Qt::black, QColor(0xC0, 0xC0, 0xC0), this);
  NazwaBar->setGeometry(8, 8, 353, 25);
  // Nazwa is a child of NazwaBar, so (10,6) is relative to the bar, which puts it at (18,14) in
  // the window.
  Nazwa = MakeLabel(NazwaBar, 10, 6);
  Nazwa->setFont(PixelFont(kFontFamily, kCaptionFontHeight, true));
  SetLabelColour(*Nazwa, Qt::white);

  Gradient2 = new GradientFill(GradientFill::Style::Vertical, Qt::black, face, this);
  Gradient2->setGeometry(8, 32, 353, 17);
  // The description and date sit on the dark band; their places are relative to the window.
  LSub = MakeLabel(this, 18, 32);
  SetLabelColour(*LSub, QColor(219, 219, 219));
  // The date starts at x 303 inside a band that ends at x 361, which leaves it 58 pixels.
  LData = MakeLabel(this, 303, 32);
  SetLabelColour(*LData, QColor(0, 0, 64));

  Label1 = MakeLabel(this, 9, 56, QStringLiteral("Autor: "));
  // Rows are 16 pixels apart from y 56 to 136, and each value's x is set just past its caption's
  // width.
  LAutor = BoldLabel(this, 53, 56);
  Label2 = MakeLabel(this, 9, 72, QStringLiteral("Miejscowosc:"));
  LMiasto = BoldLabel(this, 93, 72);
  Label3 = MakeLabel(this, 9, 88, QStringLiteral("E-Mail:"));
  LEmail = MakeLabel(this, 53, 88);
  MakeLinkLook(*LEmail);
  Label4 = MakeLabel(this, 9, 104, QStringLiteral("WWW:"));
  Lwww = MakeLabel(this, 53, 104);
  MakeLinkLook(*Lwww);
  Label5 = MakeLabel(this, 9, 120, QStringLiteral("Tlen ID:"));
  LTlen = BoldLabel(this, 61, 120);
  LTlen->setCursor(Qt::PointingHandCursor);
  LTlen->setToolTip(kCopyHint);
  Label7 = MakeLabel(this, 9, 136, QStringLiteral("Gadu-Gadu #:"));
  LGG = BoldLabel(this, 98, 136);
  LGG->setCursor(Qt::PointingHandCursor);
  LGG->setToolTip(kCopyHint);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setGeometry(288, 127, 75, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TFAutor::FormShow(const formats::IniFile& game) {
  namespace keys = engine::keys;
  SetLabelText(*Nazwa, HeaderValue(game, keys::kTitle, "Talewright Game"));
  // The author line is first name, quoted pen name, surname: first name A, pen name B and surname
  // C give A "B" C. With only the pen name missing it reads A "Nieznany" C.
  SetLabelText(*LAutor, HeaderValue(game, keys::kFirstName, "") + QStringLiteral(" \"") +
                            HeaderValue(game, keys::kPenName, "Nieznany") + QStringLiteral("\" ") +
                            HeaderValue(game, keys::kSurname, ""));
  SetLabelText(*LMiasto, HeaderValue(game, keys::kTown, "<nieznane>"));
  SetLabelText(*LEmail, HeaderValue(game, keys::kMail, "brak"));
  SetLabelText(*Lwww, HeaderValue(game, keys::kWebsite, "brak"));
  SetLabelText(*LTlen, HeaderValue(game, keys::kTlen, "brak"));
  SetLabelText(*LGG, HeaderValue(game, keys::kGaduGadu, "brak"));
  SetLabelText(*LSub, HeaderValue(game, keys::kDescription, ""));
  SetLabelText(*LData, HeaderValue(game, keys::kDate, "03-01-01"));
}

void TFAutor::ShowModal(const formats::IniFile& game) {
  // Filling comes first so that the dialog never appears showing an earlier game's data.
  FormShow(game);
  RunModal(*this);
}

void TFAutor::Button1Click() {
  accept();
}

}  // namespace tw::app
