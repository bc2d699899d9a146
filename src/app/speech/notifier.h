#pragma once

#include <QObject>
#include <QString>

namespace tw::app {

// A notification for assistive technology, with nothing on screen: Announce makes a screen
// reader say a text at once, wherever the focus is. Screen readers speak an object of the
// notification role when it appears, and pass over a label or an alert that appears inside a
// window; so the banner's label stays a plain label and this object speaks for it.
class Notifier : public QObject {
  Q_OBJECT

 public:
  // `parent` (a widget) is the notification's parent for assistive technology.
  explicit Notifier(QObject* parent);

  // Tells assistive technology that a notification saying `text` has appeared.
  void Announce(const QString& text);
  // The text of the last announcement.
  const QString& Text() const { return m_text; }

 private:
  QString m_text;
};

}  // namespace tw::app
