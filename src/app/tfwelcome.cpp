#include "app/tfwelcome.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "app/tfabout.h"

namespace tw::app {

TFWelcome::TFWelcome(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Talewright Reader");
  OnQuit = [] { QCoreApplication::quit(); };
}

void TFWelcome::BitBtn1Click() {
  if (OnOpen)
    OnOpen();
}
void TFWelcome::BitBtn2Click() {}
void TFWelcome::BitBtn3Click() {
  if (m_about)
    m_about->exec();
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
