#include "app/tfwelcome.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "app/dialogs.h"
#include "app/gradient.h"
#include "app/help_window.h"
#include "app/info_pictures.h"
#include "app/info_window.h"
#include "app/screen_fit.h"
#include "app/tfabout.h"

namespace tw::app {
namespace {

// Wider than the original's 218 pixels: a window manager's title bar as wide as that (openbox's
// stock theme, with its icon and three buttons) cuts the title to "Talewrig… Reader", and
// no window hint takes its buttons away. The buttons stay centred, the look otherwise the same.
constexpr int kClientWidth = 240;
constexpr int kClientHeight = 152;
constexpr int kFontHeight = 11;
constexpr int kButtonWidth = 153;
constexpr int kButtonLeft = (kClientWidth - kButtonWidth) / 2;
constexpr int kButtonHeight = 25;

QPushButton* PictureButton(QWidget* parent, int top, const QString& text, const QImage& picture) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(kButtonLeft, top, kButtonWidth, kButtonHeight);
  const QImage keyed = KeyedByBottomLeft(picture);
  button->setIcon(QIcon(QPixmap::fromImage(keyed)));
  button->setIconSize(keyed.size());
  // Enter presses the button that has the focus, as Space does.
  button->setAutoDefault(true);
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
  KeepInsideScreenWhenShown(*this);
  OnQuit = [] { QCoreApplication::quit(); };

  Gradient1 = new GradientFill(GradientFill::Style::Radial, Qt::white, ButtonFaceColour(), this);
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

void TFWelcome::BitBtn2Click() {
  if (m_help != nullptr)
    m_help->ShowHelp();
}

void TFWelcome::BitBtn3Click() {
  if (m_about != nullptr)
    RunModal(*m_about);
}

void TFWelcome::BitBtn4Click() {
  if (OnQuit)
    OnQuit();
}

void TFWelcome::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Never a button that ends the program: a stray Enter must not lose the player's game.
  BitBtn1->setFocus(Qt::TabFocusReason);
  // The focus ring shows from the start, not only after the first Tab.
  setAttribute(Qt::WA_KeyboardFocusChange);
}

void TFWelcome::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    event->accept();
    BitBtn2Click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TFWelcome::closeEvent(QCloseEvent* event) {
  event->accept();
  if (OnQuit)
    OnQuit();
}

}  // namespace tw::app
