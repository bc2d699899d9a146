/*
 * Gives the program's picture widgets the Graphic role and labels carrying the tw_alert property
 * the AlertMessage role, through an accessibility factory that Qt consults for each object.
 * InstallAccessibleRoles adds the factory, and MarkAsAlert sets the property. MarkAsAlert also
 * drops an interface Qt already made, so that the next query goes through the factory. The
 * remaining functions send accessibility events, so that screen readers read an alert, a
 * description change or a focus again.
 */
#include "app/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFile>
#include <QLabel>

namespace tw::app {
namespace {

// The property that marks a label as an alert.
constexpr const char* kAlertProperty = "tw_alert";

// A label announced as an alert: its text is its name.
class AlertAccessible : public QAccessibleWidget {
 public:
  explicit AlertAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::AlertMessage) {}

  // For the name, the label's own accessible name wins; when it is empty, the visible text is
  // read, so an alert "Brak pliku" with no accessible name is announced as "Brak pliku".
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      const auto* label = static_cast<const QLabel*>(widget());
      return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
    }
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* RolesFactory(const QString& class_name, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  // A null result lets Qt fall back to its default interface, so objects that are not widgets keep
  // their usual handling.
  if (widget == nullptr) {
    return nullptr;
  }
  // Qt passes the class name from the meta-object, which includes the namespace, so the qualified
  // names must be matched.
  if (class_name == QLatin1String("tw::app::StillImage") ||
      class_name == QLatin1String("tw::app::AnimatedImage")) {
    return new QAccessibleWidget(widget, QAccessible::Graphic);
  }
  if (class_name == QLatin1String("QLabel") && object->property(kAlertProperty).toBool()) {
    return new AlertAccessible(static_cast<QLabel*>(widget));
  }
  return nullptr;
}

}  // namespace

QString PictureName(const std::string& path) {
  const QString name =
      QFile::decodeName(QByteArray::fromStdString(path)).section(QLatin1Char('/'), -1);
  return name.isEmpty() ? QStringLiteral("Obraz") : name;
}

void InstallAccessibleRoles() {
  // The flag keeps repeated calls from adding the factory more than once.
  static bool installed = false;
  if (!installed) {
    installed = true;
    QAccessible::installFactory(&RolesFactory);
  }
}

void MarkAsAlert(QLabel& label) {
  label.setProperty(kAlertProperty, true);
  // An interface made before the mark (for an early event) would keep the label's role.
  if (QAccessible::isActive()) {
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&label);
    // An interface that already has the alert role is kept; any other one is deleted, so that the
    // next query rebuilds it through the factory.
    if (made != nullptr && made->role() != QAccessible::AlertMessage) {
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
  }
}

void AnnounceAlert(QLabel& label) {
  // ObjectShow goes first and Alert second, so that a label shown again is announced again.
  QAccessibleEvent shown(&label, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
  QAccessibleEvent alert(&label, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

void SetAccessibleDescription(QWidget& widget, const QString& description) {
  // An unchanged description sends no event, so repeated calls do not make a reader repeat itself.
  if (widget.accessibleDescription() == description) {
    return;
  }
  widget.setAccessibleDescription(description);
  QAccessibleEvent changed(&widget, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

void AnnounceFocus(QWidget& widget) {
  QAccessibleEvent focus(&widget, QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
}

}  // namespace tw::app
