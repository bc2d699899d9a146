#include "app/tfabout.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include "app/gradient.h"
#include "app/info_pictures.h"
#include "app/info_window.h"
#include "app/screen_fit.h"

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

// The client area is fixed at 272 by 154 and the window starts at 312,220; every child geometry
// below is set by hand within that area.
constexpr int kClientWidth = 272;
constexpr int kClientHeight = 154;
constexpr int kLeft = 312;
constexpr int kTop = 220;
constexpr int kFontHeight = 11;
constexpr int kTitleFontHeight = 35;
const QString kFontFamily = QStringLiteral("Verdana");

}  // namespace

TFAbout::TFAbout(QWidget* parent) : QDialog(parent, InfoWindowFlags()) {
  setObjectName(QStringLiteral("FAbout"));
  setWindowTitle(QStringLiteral("O programie..."));
  setFont(PixelFont(kFontFamily, kFontHeight));
  FixClientSize(*this, kClientWidth, kClientHeight);
  move(kLeft, kTop);
  KeepInsideScreenWhenShown(*this);

  Label1 = MakeLabel(this, 8, 0);
  Label1->setFont(PixelFont(kFontFamily, kTitleFontHeight, true));
  Label1->setText(QStringLiteral("Talewright"));
  Label1->setGeometry(8, 0, 256, 42);

  // The band spans y 44 to 61 and Label2 (y 46, height 13) lies over it; Label2 is created later,
  // so as the later sibling it is drawn above the band.
  Gradient1 = new GradientFill(GradientFill::Style::Radial, Qt::white, ButtonFaceColour(), this);
  Gradient1->setGeometry(8, 44, 257, 17);

  Label2 = MakeLabel(this, 8, 46);
  Label2->setText(CopyrightLine());
  Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label2->setGeometry(8, 46, 257, 13);
  SetLabelColour(*Label2, QColor(0x80, 0x80, 0x80));

  Bevel1 = new QFrame(this);
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setLineWidth(1);
  Bevel1->setGeometry(8, 67, 257, 57);

  Label3 = MakeLabel(this, 32, 72);
  QFont underlined = font();
  underlined.setUnderline(true);
  Label3->setFont(underlined);
  SetLabelText(*Label3, QStringLiteral("Programowanie i grafika:"));

  Label4 = MakeLabel(this, 32, 88);
  Label4->setFont(PixelFont(kFontFamily, kFontHeight, true));
  SetLabelText(*Label4, AuthorName());

  Image1 = new QLabel(this);
  // Lets the frame and window background show around the glyph instead of a filled label
  // rectangle.
  Image1->setAttribute(Qt::WA_TranslucentBackground);
  Image1->setPixmap(QPixmap::fromImage(KeyedByBottomLeft(MailGlyph())));
  Image1->move(32, 104);
  Image1->adjustSize();

  Label5 = MakeLabel(this, 52, 103);
  MakeLinkLook(*Label5);
  SetLabelText(*Label5, MailAddress());
  // A QLabel has no click signal, so the dialog watches the label's events itself in eventFilter.
  Label5->installEventFilter(this);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setGeometry(184, 128, 75, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

QString TFAbout::AuthorName() {
  return QString::fromUtf8(TW_ABOUT_AUTHOR);
}
QString TFAbout::MailAddress() {
  return QString::fromUtf8(TW_ABOUT_MAIL);
}
QString TFAbout::CopyrightLine() {
  return QString::fromUtf8(TW_ABOUT_COPYRIGHT);
}

QUrl TFAbout::MailUrl() {
  // The address is placed between the "mailto:" prefix and the fixed subject query as it stands,
  // so any change to the build-time address changes the link directly.
  return QUrl(QStringLiteral("mailto:") + MailAddress() + QStringLiteral("?subject=Talewright"));
}

void TFAbout::Label5Click() {
  // A failed hand-over to the desktop is silent.
  QDesktopServices::openUrl(MailUrl());
}

void TFAbout::Button1Click() {
  accept();
}

bool TFAbout::eventFilter(QObject* watched, QEvent* event) {
  // A click is a left press and release over the link, as a button would take it.
  if (watched == Label5 && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The position is relative to Label5 because the event is delivered to it; a press that is
    // dragged off the label before release does nothing, like a cancelled button press. Returning
    // true stops the label from handling the release itself.
    if (mouse->button() == Qt::LeftButton && Label5->rect().contains(mouse->position().toPoint())) {
      Label5Click();
      return true;
    }
  }
  // Every other event, and every other watched object, goes on to the base handling unchanged.
  return QDialog::eventFilter(watched, event);
}

}  // namespace tw::app
