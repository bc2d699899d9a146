#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

namespace tw::app {

class GradientFill;
class HelpWindow;
class AboutWindow;

// The welcome window "Talewright Reader": open a game, help, about, quit. Closing it ends the
// program. Whenever it is shown, the open button has the focus and its focus ring shows, so
// that the keyboard alone finds the way into a game (Enter presses the focused button, F1
// opens the help).
class WelcomeWindow : public QWidget {
  Q_OBJECT
 public:
  explicit WelcomeWindow(QWidget* parent = nullptr);

  // Called by open_button ("Otwórz plik z grą"); the main window sets it to its open command
  // (dialog, load, show itself, hide this window). Unset: the button does nothing.
  std::function<void()> OnOpen;
  // Called when the program must end (quit_button, closing this window). Defaults to
  // QCoreApplication::quit; tests replace it.
  std::function<void()> OnQuit;
  // The about window that about_button shows modally (through RunModal); not owned. Null: the
  // button does nothing.
  void SetAboutWindow(AboutWindow* about) { m_about = about; }
  // The help window that help_button and F1 show; not owned. Null: they do nothing.
  void SetHelpWindow(HelpWindow* help) { m_help = help; }

  void PressOpen();
  void PressHelp();
  void PressAbout();
  void PressQuit();

  GradientFill* background = nullptr;
  QPushButton* open_button = nullptr;
  QPushButton* help_button = nullptr;
  QPushButton* about_button = nullptr;
  QPushButton* quit_button = nullptr;

 protected:
  // Closing the welcome window ends the program.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  AboutWindow* m_about = nullptr;
  HelpWindow* m_help = nullptr;
};

}  // namespace tw::app
