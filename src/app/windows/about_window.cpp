#include "app/windows/about_window.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include "app/widgets/gradient.h"
#include "app/widgets/screen_fit.h"
#include "app/windows/info_pictures.h"
#include "app/windows/info_window.h"

// Build-time texts of the about window (see tfabout.cmake); the fallbacks only serve a build
// that bypasses it.
#ifndef TW_ABOUT_AUTHOR
#define TW_ABOUT_AUTHOR "Talewright Reader"
#endif
#ifndef TW_ABOUT_MAIL
#define TW_ABOUT_MAIL "talewright@example.org"
#endif
#ifndef TW_ABOUT_COPYRIGHT
#define TW_ABOUT_COPYRIGHT "(c) 2026 Talewright Reader"
#endif

namespace tw::app {
namespace {

// Client size and first top-left position in pixels. Every child below is placed by hand inside
// this 272 x 154 area.
constexpr int kClientWidth = 272;
constexpr int kClientHeight = 154;
constexpr int kLeft = 312;
constexpr int kTop = 220;
constexpr int kFontHeight = 11;
constexpr int kTitleFontHeight = 35;
const QString kFontFamily = QStringLiteral("Verdana");

}  // namespace

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent, InfoWindowFlags()) {
  setObjectName(QStringLiteral("AboutWindow"));
  setWindowTitle(QStringLiteral("O programie..."));
  setFont(PixelFont(kFontFamily, kFontHeight));
  FixClientSize(*this, kClientWidth, kClientHeight);
  move(kLeft, kTop);
  KeepInsideScreenWhenShown(*this);

  // The position given to MakeLabel is overridden at once by setGeometry, which also fixes the
  // title's box at 256 x 42.
  title = MakeLabel(this, 8, 0);
  title->setFont(PixelFont(kFontFamily, kTitleFontHeight, true));
  title->setText(QStringLiteral("Talewright"));
  title->setGeometry(8, 0, 256, 42);

  copyright_band =
      new GradientFill(GradientFill::Style::Radial, Qt::white, ButtonFaceColour(), this);
  copyright_band->setGeometry(8, 44, 257, 17);

  copyright = MakeLabel(this, 8, 46);
  copyright->setText(CopyrightLine());
  copyright->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  copyright->setGeometry(8, 46, 257, 13);
  SetLabelColour(*copyright, QColor(0x80, 0x80, 0x80));

  // The frame comes before the heading, author and mail widgets, so they stack above it instead of
  // being covered.
  credits_frame = new QFrame(this);
  credits_frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  credits_frame->setLineWidth(1);
  credits_frame->setGeometry(8, 67, 257, 57);

  credits_heading = MakeLabel(this, 32, 72);
  QFont underlined = font();
  underlined.setUnderline(true);
  credits_heading->setFont(underlined);
  SetLabelText(*credits_heading, QStringLiteral("Programowanie i grafika:"));

  author = MakeLabel(this, 32, 88);
  author->setFont(PixelFont(kFontFamily, kFontHeight, true));
  SetLabelText(*author, AuthorName());

  mail_icon = new QLabel(this);
  mail_icon->setAttribute(Qt::WA_TranslucentBackground);
  mail_icon->setPixmap(QPixmap::fromImage(KeyedByBottomLeft(MailGlyph())));
  mail_icon->move(32, 104);
  // adjustSize comes after setPixmap, so the label takes the pixmap's size.
  mail_icon->adjustSize();

  mail_link = MakeLabel(this, 52, 103);
  MakeLinkLook(*mail_link);
  SetLabelText(*mail_link, MailAddress());
  // The dialog sees the label's events first; eventFilter decides what counts as a click.
  mail_link->installEventFilter(this);

  ok_button = new QPushButton(QStringLiteral("OK"), this);
  ok_button->setGeometry(184, 128, 75, 25);
  ok_button->setDefault(true);
  connect(ok_button, &QPushButton::clicked, this, [this] { PressOk(); });
}

QString AboutWindow::AuthorName() {
  return QString::fromUtf8(TW_ABOUT_AUTHOR);
}
QString AboutWindow::MailAddress() {
  return QString::fromUtf8(TW_ABOUT_MAIL);
}
QString AboutWindow::CopyrightLine() {
  return QString::fromUtf8(TW_ABOUT_COPYRIGHT);
}

QUrl AboutWindow::MailUrl() {
  // Built from MailAddress() each time, so the link follows the build-time address with a fixed
  // subject.
  return QUrl(QStringLiteral("mailto:") + MailAddress() + QStringLiteral("?subject=Talewright"));
}

void AboutWindow::PressMailLink() {
  // A failed hand-over to the desktop is silent.
  QDesktopServices::openUrl(MailUrl());
}

void AboutWindow::PressOk() {
  accept();
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
  // A click is a left press and release over the link, as a button would take it.
  if (watched == mail_link && event->type() == QEvent::MouseButtonRelease) {
    // The cast holds because only a mouse release reaches this branch.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Only the release is checked: its button must be the left one and its position inside the
    // label's own rectangle. A release dragged outside the label does nothing.
    if (mouse->button() == Qt::LeftButton &&
        mail_link->rect().contains(mouse->position().toPoint())) {
      PressMailLink();
      // Returning true consumes the release, so the label never sees it.
      return true;
    }
  }
  // Every other event and watched object goes to the base filter unchanged.
  return QDialog::eventFilter(watched, event);
}

}  // namespace tw::app
