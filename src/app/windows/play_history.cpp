#include "app/windows/play_history.h"

#include <utility>

namespace tw::app {
namespace {

// Texts from message boxes break lines with CR; the history is plain LF text.
QString WithLineFeeds(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

std::size_t TextBytes(const QString& text) {
  return static_cast<std::size_t>(text.size()) * sizeof(QChar);
}

}  // namespace

void PlayHistory::Start(const QString& title) {
  m_title = title;
  m_entries.clear();
  m_bytes = 0;
  if (OnChanged) {
    OnChanged();
  }
}

void PlayHistory::AddNode(const QString& text) {
  Add(WithLineFeeds(text));
}

void PlayHistory::AddAction(const QString& caption) {
  Add(QStringLiteral("> ") + caption);
}

void PlayHistory::AddMessage(const QString& text) {
  // A message is one line: the score box's two lines read as one sentence.
  Add(QStringLiteral("* ") + WithLineFeeds(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

void PlayHistory::Add(QString entry) {
  m_bytes += TextBytes(entry);
  m_entries.push_back(std::move(entry));
  while (m_entries.size() > 1 && (m_entries.size() > kMaxEntries || m_bytes > kMaxBytes)) {
    m_bytes -= TextBytes(m_entries.front());
    m_entries.pop_front();
  }
  if (OnChanged) {
    OnChanged();
  }
}

QString PlayHistory::Text() const {
  QString text = m_title;
  for (const QString& entry : m_entries) {
    if (!text.isEmpty()) {
      text += QStringLiteral("\n\n");
    }
    text += entry;
  }
  return text.isEmpty() ? text : text + QLatin1Char('\n');
}

}  // namespace tw::app
