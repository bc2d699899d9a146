#include "app/tfabout.h"

#include <QDesktopServices>

namespace tw::app {

TFAbout::TFAbout(QWidget* parent) : QDialog(parent) {
  setWindowTitle("O programie...");
}

QString TFAbout::AuthorName() {
  return QStringLiteral("Talewright");
}
QString TFAbout::MailAddress() {
  return QStringLiteral("talewright@example.org");
}
QString TFAbout::CopyrightLine() {
  return QStringLiteral("Talewright");
}
QUrl TFAbout::MailUrl() {
  return QUrl(QStringLiteral("mailto:") + MailAddress() + QStringLiteral("?subject=Talewright"));
}
void TFAbout::Label5Click() {
  QDesktopServices::openUrl(MailUrl());
}
void TFAbout::Button1Click() {
  close();
}
bool TFAbout::eventFilter(QObject* watched, QEvent* event) {
  return QDialog::eventFilter(watched, event);
}

}  // namespace tw::app
