#include "app/core/dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <utility>

namespace tw::app {
namespace {

ModalRunner& InstalledRunner() {
  static ModalRunner runner;
  return runner;
}

// Message boxes break lines at LF only; the engine's texts use CR.
QString WithLineFeeds(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// The game player's boxes have always had English buttons, also where Qt's translations
// would give the standard buttons the desktop's language.
void KeepEnglishButtons(QMessageBox& box) {
  const struct {
    QMessageBox::StandardButton button;
    const char* text;
  } texts[] = {{QMessageBox::Ok, "OK"}, {QMessageBox::Yes, "&Yes"}, {QMessageBox::No, "&No"}};
  for (const auto& text : texts) {
    if (QAbstractButton* button = box.button(text.button)) {
      button->setText(QString::fromLatin1(text.text));
    }
  }
}

// A box shows its text as plain text, whatever it looks like: the texts come from games,
// saves and file names, and a box left to guess would take "<img src=...>" for markup and
// load the file that it names. Its buttons keep their English texts.
int RunPlainBox(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);
  KeepEnglishButtons(box);
  return RunModal(box);
}

}  // namespace

int RunModal(QDialog& dialog) {
  const ModalRunner& runner = InstalledRunner();
  if (runner) {
    return runner(dialog);
  }
  return dialog.exec();
}

ScopedModalRunner::ScopedModalRunner(ModalRunner runner)
    : m_previous(std::exchange(InstalledRunner(), std::move(runner))) {}

ScopedModalRunner::~ScopedModalRunner() {
  InstalledRunner() = std::move(m_previous);
}

void ShowErrorBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), text,
                  QMessageBox::Ok, parent);
  RunPlainBox(box);
}

void ShowWarningBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok,
                  parent);
  RunPlainBox(box);
}

void ShowInformationBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), WithLineFeeds(text),
                  QMessageBox::Ok, parent);
  RunPlainBox(box);
}

bool AskYesNoBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), WithLineFeeds(text),
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return RunPlainBox(box) == QMessageBox::Yes;
}

QString ChooseGameFileDialog(QWidget* parent, const QString& folder) {
  QFileDialog dialog(parent);
  if (!folder.isEmpty()) {
    dialog.setDirectory(folder);
  }
  dialog.setNameFilter(QStringLiteral("Gry (*.mud)"));
  dialog.setDefaultSuffix(QStringLiteral("mud"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (RunModal(dialog) != QDialog::Accepted) {
    return QString();
  }
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

}  // namespace tw::app
