#pragma once

#include <QString>
#include <deque>
#include <functional>

namespace tw::app {

// What one play-through has shown, in order, as text a player can read back: the nodes'
// texts, the actions taken, the item and banner messages and the score. A new play-through
// (a replay, another game) starts it anew.
class PlayHistory {
 public:
  // The most entries kept, and the most text they hold together (16 MB: some 40 000 nodes of
  // ordinary text, yet a few dozen megabytes for the window that shows it); the oldest go
  // first when a play-through is longer. The newest entry always stays, however long.
  static constexpr std::size_t kMaxEntries = 20000;
  static constexpr std::size_t kMaxBytes = 16u * 1024 * 1024;

  // Starts a new play-through headed by `title` (the game's caption); drops all entries.
  void Start(const QString& title);
  // A node's text as shown.
  void AddNode(const QString& text);
  // An action taken, by its caption: shown as "> caption".
  void AddAction(const QString& caption);
  // A banner message or the score; shown as "* text".
  void AddMessage(const QString& text);

  // The whole history: the title, then every entry, a blank line between entries.
  QString Text() const;

  // Called after every change.
  std::function<void()> OnChanged;

 private:
  void Add(QString entry);

  QString m_title;
  std::deque<QString> m_entries;
  std::size_t m_bytes = 0;  // of the entries' text
};

}  // namespace tw::app
