#include "app/widgets/focus_visibility.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace tw::app {
namespace {

// A modifier alone (Alt before a window switch, Ctrl before a click) says nothing about how
// the player moves through the window.
bool IsModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
      return true;
    default:
      return false;
  }
}

QPointer<FocusVisibility>& Watcher() {
  static QPointer<FocusVisibility> watcher;
  return watcher;
}

}  // namespace

FocusVisibility::FocusVisibility(QObject* parent) : QObject(parent) {}

void FocusVisibility::Install() {
  if (Watcher().isNull() && qApp != nullptr) {
    // Owned by the application, so that a later QApplication (in tests) gets a new one.
    Watcher() = new FocusVisibility(qApp);
    qApp->installEventFilter(Watcher().data());
  }
}

bool FocusVisibility::KeyboardInUse() {
  return !Watcher().isNull() && Watcher()->m_keyboard;
}

bool FocusVisibility::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
      if (!IsModifierKey(static_cast<QKeyEvent*>(event)->key())) {
        SetKeyboardInUse(true);
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      SetKeyboardInUse(false);
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void FocusVisibility::SetKeyboardInUse(bool in_use) {
  if (in_use == m_keyboard) {
    return;
  }
  m_keyboard = in_use;
  // The focused control draws or drops its ring.
  if (QWidget* focused = QApplication::focusWidget()) {
    focused->update();
  }
}

}  // namespace tw::app
