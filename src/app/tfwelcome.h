#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

namespace tw::app {

class GradientFill;
class HelpWindow;
class TFAbout;

// The welcome window "Talewright Reader": open a game, help, about, quit. Closing it ends the
// program. Whenever it is shown, the open button has the focus and its focus ring shows, so
// that the keyboard alone finds the way into a game (Enter presses the focused button, F1
// opens the help).
class TFWelcome : public QWidget {
  Q_OBJECT
 public:
  explicit TFWelcome(QWidget* parent = nullptr);

  // Called by BitBtn1 ("Otwórz plik z grą"); the main window sets it to its open command
  // (dialog, load, show itself, hide this window). Unset: the button does nothing.
  std::function<void()> OnOpen;
  // Called when the program must end (BitBtn4, closing this window). Defaults to
  // QCoreApplication::quit; tests replace it.
  std::function<void()> OnQuit;
  // The about window that BitBtn3 shows modally (through RunModal); not owned. Null: the button
  // does nothing.
  void SetAboutWindow(TFAbout* about) { m_about = about; }
  // The help window that BitBtn2 and F1 show; not owned. Null: they do nothing.
  void SetHelpWindow(HelpWindow* help) { m_help = help; }

  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();

  GradientFill* Gradient1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* BitBtn4 = nullptr;

 protected:
  // FormClose: closing the welcome window ends the program.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TFAbout* m_about = nullptr;
  HelpWindow* m_help = nullptr;
};

}  // namespace tw::app
