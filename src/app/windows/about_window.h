#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QLabel;
class QPushButton;
class QFrame;

namespace tw::app {

class GradientFill;

// The about window "O programie...": program name, copyright line, the author and a mail link.
// The author line, the mail address and the copyright line are build-time settings. Shown
// modally with exec() from the welcome window and from the main window's menu.
class AboutWindow : public QDialog {
  Q_OBJECT
 public:
  explicit AboutWindow(QWidget* parent = nullptr);

  // The build-time texts, as UTF-8 QStrings.
  static QString AuthorName();
  static QString MailAddress();
  static QString CopyrightLine();
  // The address that the mail link hands to the desktop: "mailto:" + address +
  // "?subject=Talewright".
  static QUrl MailUrl();

  // Click on the mail link: asks the desktop to open MailUrl(); the result is not checked.
  void PressMailLink();
  // OK: closes the window, ending its modal display.
  void PressOk();

  QLabel* title = nullptr;
  GradientFill* copyright_band = nullptr;
  QLabel* copyright = nullptr;
  QFrame* credits_frame = nullptr;
  QLabel* credits_heading = nullptr;
  QLabel* author = nullptr;
  QLabel* mail_icon = nullptr;
  QLabel* mail_link = nullptr;
  QPushButton* ok_button = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tw::app
