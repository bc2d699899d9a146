#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "app/main_window/node_announcement.h"
#include "app/speech/narrator.h"
#include "app/speech/notifier.h"
#include "app/windows/play_history.h"

namespace tw::app {

class HistoryWindow;
class ImageButton;
class Settings;
class MainWindow;

// Everything that lets a player play the main window by ear and by keyboard alone, without
// changing what a mouse player sees: after every shown node the keyboard focus lands on the
// first action on offer and assistive technology is told the node's text and its actions;
// Tab moves through the actions, the inventory and the menu button; a banner is announced as
// a notification;
// the program's own speech (Narrator); the text history of the play-through and its window;
// and the keys for them (F2, F3, Ctrl+T, Ctrl+], Ctrl+[, Ctrl+Shift+T, Ctrl+H).
//
// The main window makes it right after its controls and before it connects its own button
// handlers, so that an action taken reaches the history before the move it starts; it then
// tells it what its stage shows through the hooks below.
class PlayerAids : public QObject {
  Q_OBJECT

 public:
  // `window` and `settings` must outlive the aids; the window owns them and destroys them
  // before its controls.
  PlayerAids(MainWindow& window, Settings& settings);
  ~PlayerAids() override;

  // --- Hooks, called by the main window's stage operations.
  // The node text box was filled with `text` (empty while a node is being cleared).
  void NodeTextShown(const QString& text);
  // A node selected its action page.
  void ActionPageSelected();
  // The banner shows `text` (any banner, the program's own included).
  void BannerShown(const QString& text);
  // A banner that the game shows (an item added, an item missing): kept in the history.
  void GameMessage(const QString& text);
  // The information box (the score) is about to show `text`.
  void InformationShown(const QString& text);
  // The Yes/No question is about to ask `text`.
  void QuestionAsked(const QString& text);
  // A new play-through begins (a load): the history starts anew under `caption`.
  void PlayStarted(const QString& caption);

  // --- The keys.
  void RepeatNode();     // F2: the node's announcement and speech again
  void ReadInventory();  // F3: the inventory with descriptions; the focus goes to it
  void ToggleSpeech();   // Ctrl+T; switched on, it goes on to read the node
  void SpeechFaster();   // Ctrl+]
  void SpeechSlower();   // Ctrl+[
  void NextVoice();      // Ctrl+Shift+T
  void ShowHistory();    // Ctrl+H

  // Announces a node that is waiting to be announced now (it is otherwise announced from
  // the event loop, once the command that showed it has finished).
  void AnnouncePendingNode();

  // True from the start of a node's showing until it has been announced. The focus then
  // stays where it is, also on a button that its page takes away, so that the player is not
  // told of whatever control it would pass to on its way to the node's first action.
  bool NodePending() const { return m_node_pending; }

  const PlayHistory& History() const { return m_history; }
  // The history window, once Ctrl+H has opened it.
  HistoryWindow* HistoryView() const { return m_history_window.get(); }
  Narrator& Speech() { return m_narrator; }
  // The last node announced (what F2 repeats).
  const NodeAnnouncement& CurrentNode() const { return m_current; }
  // What announces the banners to assistive technology.
  const Notifier& BannerNotifier() const { return m_notifier; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetUpControls();
  void SetUpKeys();
  // A node begins to show: speech stops and its announcement is posted.
  void NodeChanging();
  // Names the actions on offer, focuses the first and tells assistive technology and the
  // narrator; `repeat` for F2.
  void Present(bool repeat);
  // Gives the control that announced the last node its own name back.
  void RestoreAnnouncingName();
  void ActionTaken(ImageButton* button);
  // The inventory's list changed: its spoken summary is made anew once the running command
  // has ended.
  void InventoryChanged();
  void UpdateInventoryDescription();
  void ShowNotice(const QString& text);

  MainWindow& m_window;
  Narrator m_narrator;
  PlayHistory m_history;
  std::unique_ptr<HistoryWindow> m_history_window;
  NodeAnnouncement m_current;
  bool m_node_pending = false;
  bool m_announcement_posted = false;
  bool m_inventory_update_posted = false;
  QStringList m_node_messages;  // banners shown while the node waits to be announced
  Notifier m_notifier;          // says the banners that come without a node
  QPointer<ImageButton> m_announcing;
  QString m_announcing_name;  // the name it announces with
  QString m_own_name;         // its name otherwise
};

}  // namespace tw::app
