#pragma once

#include <QWidget>
#include <string>

class QPlainTextEdit;

namespace tw::app {

// A read-only window that shows a game's readme text, decoded from Windows-1250. It is not
// modal: the game goes on while it is open. Escape closes it.
class ReadmeViewer : public QWidget {
  Q_OBJECT

 public:
  explicit ReadmeViewer(QWidget* parent = nullptr);

  // Reads the file at `path` (bytes as the file system takes them) and shows it; returns false
  // and changes nothing when the file cannot be read.
  bool Open(const std::string& path);
  QString Text() const;

 private:
  QPlainTextEdit* m_text;
};

}  // namespace tw::app
