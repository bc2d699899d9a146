/*
 * Runs every message box and the game-file dialog through RunModal. RunModal calls the installed
 * ModalRunner when there is one, and exec() otherwise. The runner lives in a function-local static
 * that ScopedModalRunner swaps in and later restores. Boxes get English button texts, and the
 * information and question boxes turn CR line ends into LF.
 */
#include "app/dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <utility>

#include "app/tfgra.h"

namespace tw::app {
namespace {

ModalRunner& InstalledRunner() {
  static ModalRunner runner;
  return runner;
}

// Message boxes break lines at LF only; the engine's texts use CR.
QString WithLineFeeds(QString text) {
  // CRLF is replaced before a lone CR, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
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
    // button() is null for a button the box lacks, so an OK-only box skips Yes and No.
    if (QAbstractButton* button = box.button(text.button)) {
      button->setText(QString::fromLatin1(text.text));
    }
  }
}

}  // namespace

int RunModal(QDialog& dialog) {
  const ModalRunner& runner = InstalledRunner();
  // An empty std::function is false, so with no runner installed the dialog runs its own event
  // loop.
  if (runner) {
    return runner(dialog);
  }
  return dialog.exec();
}

// std::exchange returns the runner that was installed before, so nested scopes each restore their
// predecessor when destroyed.
ScopedModalRunner::ScopedModalRunner(ModalRunner runner)
    : m_previous(std::exchange(InstalledRunner(), std::move(runner))) {}

ScopedModalRunner::~ScopedModalRunner() {
  InstalledRunner() = std::move(m_previous);
}

void ShowErrorBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), text,
                  QMessageBox::Ok, parent);
  KeepEnglishButtons(box);
  RunModal(box);
}

void ShowInformationBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), WithLineFeeds(text),
                  QMessageBox::Ok, parent);
  KeepEnglishButtons(box);
  RunModal(box);
}

bool AskYesNoBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), WithLineFeeds(text),
                  QMessageBox::Yes | QMessageBox::No, parent);
  KeepEnglishButtons(box);
  // Enter picks Yes and Escape picks No; a test runner's return value is compared in the same way,
  // so only Yes gives true.
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return RunModal(box) == QMessageBox::Yes;
}

QString ChooseGameFileDialog(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setNameFilter(QStringLiteral("Gry (*.mud)"));
  dialog.setDefaultSuffix(QStringLiteral("mud"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // A cancelled dialog, or one a runner rejects, yields an empty path, which is also returned if
  // nothing was selected.
  if (RunModal(dialog) != QDialog::Accepted) {
    return QString();
  }
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

}  // namespace tw::app
