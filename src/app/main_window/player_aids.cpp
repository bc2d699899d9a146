#include "app/main_window/player_aids.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStackedWidget>

#include "app/main_window/main_window.h"
#include "app/widgets/accessible_roles.h"
#include "app/widgets/focus_visibility.h"
#include "app/widgets/image_button.h"
#include "app/windows/history_window.h"
#include "media/music_volume.h"

namespace tw::app {
namespace {

// How loud the music plays while the program speaks, as a fraction of its loudness.
constexpr double kMusicUnderSpeech = 0.3;

}  // namespace

PlayerAids::PlayerAids(MainWindow& window, Settings& settings)
    : m_window(window), m_narrator(settings), m_notifier(&window) {
  InstallAccessibleRoles();
  FocusVisibility::Install();
  SetUpControls();
  SetUpKeys();
  m_narrator.OnSpeakingChanged = [](bool speaking) {
    media::SetMusicVolume(speaking ? kMusicUnderSpeech : 1.0);
  };
}

PlayerAids::~PlayerAids() = default;

void PlayerAids::SetUpControls() {
  MainWindow& w = m_window;
  w.NodeText()->setAccessibleName(QStringLiteral("Opis miejsca"));
  w.InventoryList()->setAccessibleName(QStringLiteral("Inwentarz"));
  w.Label(skin::Control::BannerIcon)->setAccessibleName(QStringLiteral("Uwaga"));
  w.MainMenu()->setAccessibleName(QStringLiteral("Menu"));
  // The action pages' stack is only layout: no role is read before the focused action.
  MarkAsLayoutOnly(*w.ActionPanel());

  // Tab visits the actions on offer, the inventory and the menu button, in this order; the
  // buttons of hidden pages and hidden buttons are passed over. The mouse never focuses
  // them, so a mouse player never sees a focus ring.
  QWidget* const chain[] = {w.Button(skin::Control::Up),
                            w.Button(skin::Control::Down),
                            w.Button(skin::Control::Left),
                            w.Button(skin::Control::Right),
                            w.Button(skin::Control::Choice1),
                            w.Button(skin::Control::Choice2),
                            w.Button(skin::Control::Choice3),
                            w.Button(skin::Control::Choice4),
                            w.Button(skin::Control::ItemButton),
                            w.Button(skin::Control::EndButton),
                            w.InventoryList(),
                            w.Button(skin::Control::MenuButton)};
  for (QWidget* control : chain) {
    control->setFocusPolicy(Qt::TabFocus);
  }
  for (std::size_t i = 0; i + 1 < std::size(chain); ++i) {
    QWidget::setTabOrder(chain[i], chain[i + 1]);
  }
  // The window itself stays out of Tab's round (it still takes the keys when no control has
  // the focus, and a click on it still takes the focus from a control).
  w.setFocusPolicy(Qt::ClickFocus);
  // The inventory keeps its arrows for moving through the items; the choice keys and Enter
  // still act on the node.
  w.InventoryList()->installEventFilter(this);
  QAbstractItemModel* items = w.InventoryList()->model();
  connect(items, &QAbstractItemModel::rowsInserted, this, [this] { InventoryChanged(); });
  connect(items, &QAbstractItemModel::rowsRemoved, this, [this] { InventoryChanged(); });
  connect(items, &QAbstractItemModel::modelReset, this, [this] { InventoryChanged(); });
  UpdateInventoryDescription();

  // Connected before the window's own handlers: the action is in the history before the
  // move it starts shows anything.
  for (ImageButton* button :
       {w.Button(skin::Control::Up), w.Button(skin::Control::Down), w.Button(skin::Control::Left),
        w.Button(skin::Control::Right), w.Button(skin::Control::Choice1),
        w.Button(skin::Control::Choice2), w.Button(skin::Control::Choice3),
        w.Button(skin::Control::Choice4), w.Button(skin::Control::ItemButton),
        w.Button(skin::Control::EndButton)}) {
    connect(button, &QAbstractButton::clicked, this, [this, button] { ActionTaken(button); });
  }
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
    if (old != nullptr && old == m_announcing) {
      RestoreAnnouncingName();
    }
  });
}

void PlayerAids::SetUpKeys() {
  const auto key = [this](const char* sequence, void (PlayerAids::*action)()) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(sequence)), &m_window);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
  };
  key("F2", &PlayerAids::RepeatNode);
  key("F3", &PlayerAids::ReadInventory);
  key("Ctrl+T", &PlayerAids::ToggleSpeech);
  key("Ctrl+]", &PlayerAids::SpeechFaster);
  key("Ctrl+[", &PlayerAids::SpeechSlower);
  key("Ctrl+Shift+T", &PlayerAids::NextVoice);
  key("Ctrl+H", &PlayerAids::ShowHistory);
}

bool PlayerAids::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_window.InventoryList() && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool node_key = (key->key() >= Qt::Key_1 && key->key() <= Qt::Key_4) ||
                          key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (plain && node_key) {
      QCoreApplication::sendEvent(&m_window, event);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// --- Hooks.

void PlayerAids::NodeTextShown(const QString& text) {
  NodeChanging();
  if (!text.isEmpty()) {
    m_history.AddNode(text);
  }
}

void PlayerAids::ActionPageSelected() {
  NodeChanging();
}

void PlayerAids::NodeChanging() {
  if (!m_node_pending) {
    m_node_pending = true;
    m_node_messages.clear();
    m_narrator.NodeStarted();
  }
  if (!m_announcement_posted) {
    m_announcement_posted = true;
    // Once the command has shown the whole node: its buttons, labels and item are set then.
    QMetaObject::invokeMethod(
        this, [this] { AnnouncePendingNode(); }, Qt::QueuedConnection);
  }
}

void PlayerAids::AnnouncePendingNode() {
  m_announcement_posted = false;
  if (!m_node_pending) {
    return;
  }
  m_node_pending = false;
  RestoreAnnouncingName();
  m_current = DescribeNode(m_window, m_node_messages);
  m_node_messages.clear();
  Present(false);
}

void PlayerAids::BannerShown(const QString& text) {
  if (m_node_pending) {
    // Announced with the node it came with, after the node's text (a notification of its
    // own would be cut off by the node's announcement, or cut it off); the narrator says it
    // before the node's text, while it shows.
    m_node_messages.append(text);
  } else {
    m_notifier.Announce(SpokenText(text));
    m_narrator.SayBanner(text);
  }
}

void PlayerAids::GameMessage(const QString& text) {
  m_history.AddMessage(text);
}

void PlayerAids::InformationShown(const QString& text) {
  m_history.AddMessage(text);
  m_narrator.SayMessage(text);
}

void PlayerAids::QuestionAsked(const QString& text) {
  m_narrator.SayMessage(text);
}

void PlayerAids::PlayStarted(const QString& caption) {
  m_history.Start(caption);
}

void PlayerAids::ActionTaken(ImageButton* button) {
  m_history.AddAction(ActionCaption(m_window, button));
}

// --- Announcing.

void PlayerAids::Present(bool repeat) {
  for (const OfferedAction& action : m_current.actions) {
    action.button->setAccessibleName(action.name);
    SetAccessibleDescription(*action.button, QString());
  }
  // Without an action on offer, the menu (replay, another game) is what the player needs.
  ImageButton* target = m_current.FirstAction();
  const QString own_name = target != nullptr
                               ? m_current.actions.front().name
                               : m_window.Button(skin::Control::MenuButton)->accessibleName();
  if (target == nullptr) {
    target = m_window.Button(skin::Control::MenuButton);
  }
  m_announcing = target;
  m_own_name = own_name;
  m_announcing_name = m_current.FocusName(own_name);
  SetAccessibleDescription(*target, m_current.summary);
  target->setAccessibleName(m_announcing_name);
  if (target->hasFocus()) {
    // The same control keeps the focus: assistive technology is told again all the same.
    AnnounceFocusAnew(*target);
  } else {
    target->setFocus(Qt::OtherFocusReason);
  }
  m_narrator.SayNode(m_current.text, m_current.summary, m_current.messages, repeat);
}

void PlayerAids::RestoreAnnouncingName() {
  if (m_announcing.isNull()) {
    return;
  }
  // A name set since (a new choice label) is newer than the one kept here.
  if (m_announcing->accessibleName() == m_announcing_name) {
    m_announcing->setAccessibleName(m_own_name);
  }
  if (m_announcing == m_window.Button(skin::Control::MenuButton)) {
    SetAccessibleDescription(*m_announcing, QString());
  }
  m_announcing = nullptr;
}

void PlayerAids::InventoryChanged() {
  // A restore adds its items one row after another: the summary, which names every item, is
  // made once for them all, when the command has ended, not once a row.
  if (m_inventory_update_posted) {
    return;
  }
  m_inventory_update_posted = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_inventory_update_posted = false;
        UpdateInventoryDescription();
      },
      Qt::QueuedConnection);
}

void PlayerAids::UpdateInventoryDescription() {
  SetAccessibleDescription(*m_window.InventoryList(), InventorySummary(m_window));
}

// --- Keys.

void PlayerAids::RepeatNode() {
  AnnouncePendingNode();
  RestoreAnnouncingName();
  Present(true);
}

void PlayerAids::ReadInventory() {
  QListWidget* list = m_window.InventoryList();
  const QString summary = InventorySummary(m_window);
  SetAccessibleDescription(*list, summary);
  if (list->count() > 0 && !list->currentIndex().isValid()) {
    // The first item becomes current without being selected: nothing changes on screen.
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                            QItemSelectionModel::NoUpdate);
  }
  if (list->hasFocus()) {
    AnnounceFocusAnew(*list);
  } else {
    list->setFocus(Qt::ShortcutFocusReason);
  }
  m_narrator.SayNow(summary);
}

void PlayerAids::ShowNotice(const QString& text) {
  if (!text.isEmpty()) {
    m_window.ShowBanner(text);
  }
}

void PlayerAids::ToggleSpeech() {
  const QString notice = m_narrator.Toggle();
  ShowNotice(notice);
  if (notice.isEmpty() && m_narrator.IsOn() && !m_current.actions.empty()) {
    // Switched on in the middle of a game: where the player is comes right after.
    m_narrator.SayNode(m_current.text, m_current.summary, m_current.messages, false);
  }
}

void PlayerAids::SpeechFaster() {
  ShowNotice(m_narrator.Faster());
}

void PlayerAids::SpeechSlower() {
  ShowNotice(m_narrator.Slower());
}

void PlayerAids::NextVoice() {
  ShowNotice(m_narrator.NextVoice());
}

void PlayerAids::ShowHistory() {
  if (m_history_window == nullptr) {
    m_history_window = std::make_unique<HistoryWindow>(m_history, &m_window);
  }
  m_history_window->ShowHistory();
}

}  // namespace tw::app
