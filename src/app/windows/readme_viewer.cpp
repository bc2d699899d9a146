#include "app/windows/readme_viewer.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/widgets/long_lines.h"
#include "engine/file_limits.h"
#include "formats/win1250.h"
#include "platform/files.h"

namespace tw::app {
namespace {

// The viewer's first size, in pixels.
constexpr int kViewerWidth = 640;
constexpr int kViewerHeight = 480;

}  // namespace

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
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

bool ReadmeViewer::Open(const std::string& path) {
  // Readme files are short texts; anything bigger is shown cut. Only a regular file is read,
  // so a FIFO in the readme's place cannot hold the window.
  const platform::RegularFileRead read =
      platform::TryReadRegularFile(path, engine::kMaxReadmeBytes, platform::Oversize::KeepStart);
  if (read.problem != platform::ReadProblem::None) {
    return false;
  }
  std::string_view raw(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
  // A NUL byte ends a text read from a file.
  if (const auto nul = raw.find('\0'); nul != std::string_view::npos) {
    raw = raw.substr(0, nul);
  }
  QString text = QString::fromStdString(formats::Win1250ToUtf8(raw));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  m_text->setPlainText(WithLongLinesCut(text));
  setWindowTitle(QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName());
  return true;
}

QString ReadmeViewer::Text() const {
  return m_text->toPlainText();
}

}  // namespace tw::app
