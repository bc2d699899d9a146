#include "app/tfwelcome.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "app/dialogs.h"
#include "app/gradient.h"
#include "app/info_pictures.h"
#include "app/info_window.h"
#include "app/tfabout.h"

namespace tw::app {
namespace {

constexpr int kClientWidth = 218;
constexpr int kClientHeight = 152;
constexpr int kFontHeight = 11;
constexpr int kButtonLeft = 32;
constexpr int kButtonWidth = 153;
constexpr int kButtonHeight = 25;

QPushButton* PictureButton(QWidget* parent, int top, const QString& text, const QImage& picture) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(kButtonLeft, top, kButtonWidth, kButtonHeight);
  const QImage keyed = KeyedByBottomLeft(picture);
  button->setIcon(QIcon(QPixmap::fromImage(keyed)));
  button->setIconSize(keyed.size());
  return button;
}

}  // namespace

TFWelcome::TFWelcome(QWidget* parent) : QWidget(parent, InfoWindowFlags() & ~Qt::Dialog) {
  setWindowFlag(Qt::Window);
  setObjectName(QStringLiteral("FWelcome"));
  setWindowTitle(QStringLiteral("Talewright Reader"));
  setFont(PixelFont(QStringLiteral("MS Sans Serif"), kFontHeight));
  FixClientSize(*this, kClientWidth, kClientHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - kClientWidth) / 2,
         area.top() + (area.height() - kClientHeight) / 2);
  }
  OnQuit = [] { QCoreApplication::quit(); };

  Gradient1 = new GradientFill(GradientFill::Style::Radial, Qt::white, ButtonFaceColor(), this);
  Gradient1->setGeometry(0, 0, kClientWidth, kClientHeight);
  BitBtn1 = PictureButton(this, 16, QStringLiteral("Otwórz plik z grą"), OpenGameGlyph());
  BitBtn2 = PictureButton(this, 48, QStringLiteral("System Pomocy"), ReadmeGlyph());
  BitBtn3 = PictureButton(this, 80, QStringLiteral("O programie"), AboutGlyph());
  BitBtn4 = PictureButton(this, 112, QStringLiteral("Zakończ"), ExitGlyph());
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
}

void TFWelcome::BitBtn1Click() {
  if (OnOpen)
    OnOpen();
}

// The help system was never part of the program; the button stays for its place in the layout.
void TFWelcome::BitBtn2Click() {}

void TFWelcome::BitBtn3Click() {
  if (m_about != nullptr)
    RunModal(*m_about);
}

void TFWelcome::BitBtn4Click() {
  if (OnQuit)
    OnQuit();
}

void TFWelcome::closeEvent(QCloseEvent* event) {
  event->accept();
  if (OnQuit)
    OnQuit();
}

}  // namespace tw::app
