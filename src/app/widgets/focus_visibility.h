#pragma once

#include <QObject>

namespace tw::app {

// Whether the player is using the keyboard: a key press turns it on, a mouse press off. A
// focus ring is drawn only while it is on, so that a mouse player sees every control exactly
// as the skin draws it.
class FocusVisibility : public QObject {
  Q_OBJECT

 public:
  // Starts watching the application's input (once; needs a QApplication).
  static void Install();
  // True after a key press that no mouse press has followed. False before Install.
  static bool KeyboardInUse();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit FocusVisibility(QObject* parent);
  void SetKeyboardInUse(bool in_use);

  bool m_keyboard = false;
};

}  // namespace tw::app
