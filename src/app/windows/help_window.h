#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

namespace tw::app {

// The help window "System Pomocy": a short Polish guide (how to play, the keys of KeyTable(),
// the menu commands, where sound comes from). Not modal, so the game goes on beside it;
// Escape, its button and its close box hide it, and hiding it never ends the program.
class HelpWindow : public QDialog {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the window (raised and active when it is open already).
  void ShowHelp();
  // The guide as HTML, built from KeyTable() for its list of keys.
  static QString GuideHtml();

  QTextBrowser* Text = nullptr;
  QPushButton* CloseButton = nullptr;
};

}  // namespace tw::app
