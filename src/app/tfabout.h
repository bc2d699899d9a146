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
class TFAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TFAbout(QWidget* parent = nullptr);

  // The build-time texts, as UTF-8 QStrings.
  static QString AuthorName();
  static QString MailAddress();
  static QString CopyrightLine();
  // The address that the mail link hands to the desktop: "mailto:" + address +
  // "?subject=Talewright".
  static QUrl MailUrl();

  // Click on the mail link: asks the desktop to open MailUrl(); the result is not checked.
  void Label5Click();
  // OK: closes the window, ending its modal display.
  void Button1Click();

  QLabel* Label1 = nullptr;
  GradientFill* Gradient1 = nullptr;
  QLabel* Label2 = nullptr;
  QFrame* Bevel1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label5 = nullptr;
  QPushButton* Button1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tw::app
