#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace tw::app {

class PlayHistory;

// The text history window: a read-only view of the play-through so far (PlayHistory), kept
// up to date while it is open, which can be copied, saved as a UTF-8 text file and read in a
// larger font. Not modal: the game goes on while it is open. Escape closes it.
class HistoryWindow : public QWidget {
  Q_OBJECT

 public:
  // `history` must outlive the window.
  explicit HistoryWindow(PlayHistory& history, QWidget* parent = nullptr);
  ~HistoryWindow() override;

  // Shows the window in front, the text focused, scrolled to the newest entry.
  void ShowHistory();
  // The text shown.
  QString Text() const;
  // Copies the whole text to the clipboard.
  void CopyAll();
  // Asks where to save (the file dialog, through RunModal) and saves there; a file that
  // cannot be written is reported in a box. Returns true when a file was written.
  bool SaveAs();
  // Writes the text to `path` as UTF-8 (a new file renamed into place). Returns an empty text
  // when it is written, else the message that says why not (Polish, with the path).
  QString SaveTo(const QString& path) const;
  // Makes the text's font larger (positive steps) or smaller, within readable bounds.
  void ChangeFontSize(int steps);
  int FontPointSize() const;

  QPlainTextEdit* TextBox() const { return m_text; }

 protected:
  void showEvent(QShowEvent* event) override;
  // Escape closes the window, wherever in it the focus is.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refresh();

  PlayHistory& m_history;
  QPlainTextEdit* m_text;
  QPushButton* m_copy;
  QPushButton* m_save;
  QPushButton* m_larger;
  QPushButton* m_smaller;
  QPushButton* m_close;
};

}  // namespace tw::app
