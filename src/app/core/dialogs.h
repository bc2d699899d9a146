#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace tw::app {

// The application's title: message boxes and the application name.
inline constexpr const char* kApplicationTitle = "Talewright Reader";

// Every modal box and dialog of the main window runs through RunModal, so that tests can
// answer them without a blocking event loop. The runner gets the fully built dialog and
// returns what exec() would (a QMessageBox::StandardButton for message boxes,
// QDialog::Accepted or Rejected otherwise).
using ModalRunner = std::function<int(QDialog&)>;

// Runs `dialog` modally through the installed runner (exec() when none is installed).
int RunModal(QDialog& dialog);

// Installs `runner` for the lifetime of the object and restores the previous one after it.
class ScopedModalRunner {
 public:
  explicit ScopedModalRunner(ModalRunner runner);
  ~ScopedModalRunner();
  ScopedModalRunner(const ScopedModalRunner&) = delete;
  ScopedModalRunner& operator=(const ScopedModalRunner&) = delete;

 private:
  ModalRunner m_previous;
};

// The boxes below show their text as plain text, never as markup, whatever it holds.

// The default error report: a critical box titled with the application title, one OK button.
// `text` is shown as given (the caller has added the full stop).
void ShowErrorBox(QWidget* parent, const QString& text);
// A warning box titled with the application title, one OK button.
void ShowWarningBox(QWidget* parent, const QString& text);
// An information box with OK; a CR (alone or before LF) breaks the line.
void ShowInformationBox(QWidget* parent, const QString& text);
// A confirmation box with Yes (the default) and No; true only for Yes.
bool AskYesNoBox(QWidget* parent, const QString& text);
// The open-file dialog for games, starting in `folder` (the loaded game's) unless that is
// empty: the chosen path, or an empty text when cancelled.
QString ChooseGameFileDialog(QWidget* parent, const QString& folder);

}  // namespace tw::app
