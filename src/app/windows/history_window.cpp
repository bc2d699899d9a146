/*
 * Shows a PlayHistory's text in a separate read-only window and keeps it current. The constructor
 * replaces the history's OnChanged callback with one that refreshes only while the window is
 * visible, and every show event refreshes as well, so a hidden window catches up when it appears.
 * The destructor clears that callback, so the history must outlive the window. Buttons and window
 * shortcuts copy the text, save it as UTF-8 through an atomic write, or step the font size within
 * fixed bounds.
 */
#include "app/windows/history_window.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <span>

#include "app/core/dialogs.h"
#include "app/core/error_guard.h"
#include "app/windows/play_history.h"
#include "platform/files.h"
#include "platform/write_error.h"

namespace tw::app {
namespace {

// The window's first size, in pixels.
constexpr int kWidth = 560;
constexpr int kHeight = 480;
// The text's font size bounds and step, in points.
constexpr int kMinPoints = 6;
constexpr int kMaxPoints = 48;
// Each press changes the size by 2 points, clamped to 6..48.
constexpr int kPointStep = 2;

// WindowShortcut makes the keys work anywhere inside this window, including while the text has
// focus, but not in other windows.
void AddShortcut(QWidget* window, const QKeySequence& keys, const std::function<void()>& action) {
  auto* shortcut = new QShortcut(keys, window);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, window, action);
}

}  // namespace

HistoryWindow::HistoryWindow(PlayHistory& history, QWidget* parent)
    : QWidget(parent, Qt::Window), m_history(history) {
  setObjectName(QStringLiteral("HistoryWindow"));
  setWindowTitle(QStringLiteral("Historia gry"));
  m_text = new QPlainTextEdit(this);
  m_text->setObjectName(QStringLiteral("HistoryText"));
  m_text->setReadOnly(true);
  // Read-only, but the caret moves, so that a screen reader can read it line by line.
  m_text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  m_text->setAccessibleName(QStringLiteral("Historia gry"));

  // '&' marks the next letter as the button's Alt mnemonic.
  m_copy = new QPushButton(QStringLiteral("&Kopiuj wszystko"), this);
  m_save = new QPushButton(QStringLiteral("&Zapisz jako…"), this);
  m_larger = new QPushButton(QStringLiteral("&Większa czcionka"), this);
  m_smaller = new QPushButton(QStringLiteral("&Mniejsza czcionka"), this);
  m_close = new QPushButton(QStringLiteral("Zamknij"), this);
  connect(m_copy, &QPushButton::clicked, this, [this] { CopyAll(); });
  connect(m_save, &QPushButton::clicked, this, [this] { SaveAs(); });
  connect(m_larger, &QPushButton::clicked, this, [this] { ChangeFontSize(1); });
  connect(m_smaller, &QPushButton::clicked, this, [this] { ChangeFontSize(-1); });
  connect(m_close, &QPushButton::clicked, this, &QWidget::close);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {m_copy, m_save, m_larger, m_smaller}) {
    buttons->addWidget(button);
  }
  buttons->addStretch();
  buttons->addWidget(m_close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_text);
  layout->addLayout(buttons);
  resize(kWidth, kHeight);

  AddShortcut(this, QKeySequence::Save, [this] { SaveAs(); });
  AddShortcut(this, QKeySequence::ZoomIn, [this] { ChangeFontSize(1); });
  // A second binding for a larger font, besides the platform's ZoomIn keys.
  AddShortcut(this, QKeySequence(QStringLiteral("Ctrl+=")), [this] { ChangeFontSize(1); });
  AddShortcut(this, QKeySequence::ZoomOut, [this] { ChangeFontSize(-1); });

  // Changes that arrive while the window is hidden are skipped here; showEvent refreshes instead.
  m_history.OnChanged = [this] {
    if (isVisible()) {
      Refresh();
    }
  };
  // Filled at construction, so Text() returns the history even before the window is first shown.
  Refresh();
}

HistoryWindow::~HistoryWindow() {
  // Cleared so a later change to the history cannot call into a destroyed window. Whatever
  // callback was set before construction is not put back.
  m_history.OnChanged = nullptr;
}

void HistoryWindow::showEvent(QShowEvent* event) {
  Refresh();
  QWidget::showEvent(event);
}

void HistoryWindow::keyPressEvent(QKeyEvent* event) {
  // Only a plain Escape closes. With any modifier the key goes on to the base class.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void HistoryWindow::Refresh() {
  const QString text = m_history.Text();
  // An unchanged text is left alone, so the reader's caret, selection and scroll position survive
  // a refresh that brings nothing new.
  if (text == m_text->toPlainText()) {
    return;
  }
  m_text->setPlainText(text);
  // The newest entry is what the player wants to read first.
  m_text->moveCursor(QTextCursor::End);
  // Scrolling to the maximum after moving the caret puts the last line at the bottom of the view.
  m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->maximum());
}

void HistoryWindow::ShowHistory() {
  // Refreshing here also covers a window that is already visible, for which show() sends no show
  // event.
  Refresh();
  show();
  raise();
  activateWindow();
  m_text->setFocus();
}

QString HistoryWindow::Text() const {
  return m_text->toPlainText();
}

void HistoryWindow::CopyAll() {
  QGuiApplication::clipboard()->setText(Text());
}

bool HistoryWindow::SaveAs() {
  QFileDialog dialog(this, QStringLiteral("Zapisz historię gry"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("Tekst (*.txt)"));
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.setDirectory(QDir::homePath());
  // With the default suffix, a typed name without an extension is saved with a .txt ending.
  dialog.selectFile(QStringLiteral("historia.txt"));
  // A cancelled dialog, or one with no selected file, returns false with no message.
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return false;
  }
  const QString problem = SaveTo(dialog.selectedFiles().front());
  if (problem.isEmpty()) {
    return true;
  }
  // Only a failed write warns. The return value tells the caller whether the file was written.
  ShowWarningBox(this, problem);
  return false;
}

QString HistoryWindow::SaveTo(const QString& path) const {
  // Saved as UTF-8, whatever the system locale.
  const QByteArray bytes = Text().toUtf8();
  try {
    // encodeName turns the path into the local 8-bit form that this byte-string call takes.
    platform::WriteFileAtomically(
        QFile::encodeName(path).toStdString(),
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                  static_cast<std::size_t>(bytes.size())));
  } catch (const platform::WriteError& failure) {
    // Only WriteError is caught and turned into a message. An empty string means the write
    // succeeded.
    return WriteFailureText(failure);
  }
  return QString();
}

void HistoryWindow::ChangeFontSize(int steps) {
  QFont font = m_text->font();
  // Clamped at both ends: at 48 one step up stays 48, and at 6 one step down stays 6.
  font.setPointSize(std::clamp(font.pointSize() + steps * kPointStep, kMinPoints, kMaxPoints));
  m_text->setFont(font);
}

int HistoryWindow::FontPointSize() const {
  return m_text->font().pointSize();
}

}  // namespace tw::app
