/*
 * Gives each Notifier an accessible interface of the notification role, through a factory
 * installed once per process. Announce stores the text and sends an ObjectShow event; a screen
 * reader then asks the interface for its name, which is that text.
 */
#include "app/speech/notifier.h"

#include <QAccessible>
#include <QAccessibleObject>

namespace tw::app {
namespace {

class NotifierAccessible : public QAccessibleObject {
 public:
  explicit NotifierAccessible(Notifier* notifier) : QAccessibleObject(notifier) {}

  QAccessibleInterface* parent() const override {
    // The accessible parent is the interface of the QObject parent, so the notification sits in
    // that widget's window.
    return QAccessible::queryAccessibleInterface(object()->parent());
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? static_cast<const Notifier*>(object())->Text() : QString();
  }
};

QAccessibleInterface* NotifierFactory(const QString& class_name, QObject* object) {
  // The class name comes from the metaobject and includes the namespace; for any other class the
  // factory gives nullptr.
  if (class_name == QLatin1String("tw::app::Notifier")) {
    return new NotifierAccessible(static_cast<Notifier*>(object));
  }
  return nullptr;
}

}  // namespace

Notifier::Notifier(QObject* parent) : QObject(parent) {
  // Static flag: a factory is installed only once, however many notifiers are made.
  static bool installed = false;
  if (!installed) {
    installed = true;
    QAccessible::installFactory(&NotifierFactory);
  }
}

void Notifier::Announce(const QString& text) {
  // Stored before the event, because the name is asked for while the event is handled.
  m_text = text;
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace tw::app
