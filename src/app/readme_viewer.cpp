/*
 * A window that shows a readme file as read-only, fixed-width, wrapped text. Open reads the file
 * up to a size cap, ends it at the first NUL byte, passes the bytes through Win1250ToUtf8, turns
 * every line end into a plain newline, and titles the window with the file's name. Text returns
 * what is shown.
 */
#include "app/readme_viewer.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

#include "formats/win1250.h"

namespace tw::app {
namespace {

// The viewer's first size, in pixels.
constexpr int kViewerWidth = 640;
constexpr int kViewerHeight = 480;
// Readme files are short texts; anything bigger is shown cut at this size.
constexpr qint64 kMaxReadmeBytes = 8 * 1024 * 1024;

}  // namespace

// Qt::Window makes the viewer a top-level window of its own even when it has a parent.
ReadmeViewer::ReadmeViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  m_text = new QPlainTextEdit(this);
  m_text->setReadOnly(true);
  m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_text);
  resize(kViewerWidth, kViewerHeight);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Escape closes the viewer whenever any of its widgets has the focus.
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

bool ReadmeViewer::Open(const std::string& path) {
  // decodeName turns the byte path into a QString the way the local file system encodes names.
  QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
  // An unreadable file leaves the text and title already shown unchanged.
  if (!file.open(QIODevice::ReadOnly)) {
    return false;
  }
  const QByteArray bytes = file.read(kMaxReadmeBytes);
  std::string_view raw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // A NUL byte ends a text read from a file.
  if (const auto nul = raw.find('\0'); nul != std::string_view::npos) {
    raw = raw.substr(0, nul);
  }
  QString text = QString::fromStdString(formats::Win1250ToUtf8(raw));
  // CRLF goes first, so a Windows line end becomes one break, not two; any lone CR left over then
  // becomes a break too.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  m_text->setPlainText(text);
  setWindowTitle(QFileInfo(file.fileName()).fileName());
  return true;
}

QString ReadmeViewer::Text() const {
  return m_text->toPlainText();
}

}  // namespace tw::app
