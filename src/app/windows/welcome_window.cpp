#include "app/windows/welcome_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "app/core/dialogs.h"
#include "app/widgets/gradient.h"
#include "app/widgets/screen_fit.h"
#include "app/windows/about_window.h"
#include "app/windows/help_window.h"
#include "app/windows/info_pictures.h"
#include "app/windows/info_window.h"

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

WelcomeWindow::WelcomeWindow(QWidget* parent) : QWidget(parent, InfoWindowFlags() & ~Qt::Dialog) {
  setWindowFlag(Qt::Window);
  setObjectName(QStringLiteral("WelcomeWindow"));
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

  background = new GradientFill(GradientFill::Style::Radial, Qt::white, ButtonFaceColour(), this);
  background->setGeometry(0, 0, kClientWidth, kClientHeight);
  open_button = PictureButton(this, 16, QStringLiteral("Otwórz plik z grą"), OpenGameGlyph());
  help_button = PictureButton(this, 48, QStringLiteral("System Pomocy"), ReadmeGlyph());
  about_button = PictureButton(this, 80, QStringLiteral("O programie"), AboutGlyph());
  quit_button = PictureButton(this, 112, QStringLiteral("Zakończ"), ExitGlyph());
  connect(open_button, &QPushButton::clicked, this, [this] { PressOpen(); });
  connect(help_button, &QPushButton::clicked, this, [this] { PressHelp(); });
  connect(about_button, &QPushButton::clicked, this, [this] { PressAbout(); });
  connect(quit_button, &QPushButton::clicked, this, [this] { PressQuit(); });
}

void WelcomeWindow::PressOpen() {
  if (OnOpen)
    OnOpen();
}

void WelcomeWindow::PressHelp() {
  if (m_help != nullptr)
    m_help->ShowHelp();
}

void WelcomeWindow::PressAbout() {
  if (m_about != nullptr)
    RunModal(*m_about);
}

void WelcomeWindow::PressQuit() {
  if (OnQuit)
    OnQuit();
}

void WelcomeWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Never a button that ends the program: a stray Enter must not lose the player's game.
  open_button->setFocus(Qt::TabFocusReason);
  // The focus ring shows from the start, not only after the first Tab.
  setAttribute(Qt::WA_KeyboardFocusChange);
}

void WelcomeWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    event->accept();
    PressHelp();
    return;
  }
  QWidget::keyPressEvent(event);
}

void WelcomeWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (OnQuit)
    OnQuit();
}

}  // namespace tw::app
