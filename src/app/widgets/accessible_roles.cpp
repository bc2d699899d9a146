#include "app/widgets/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QFile>
#include <QWidget>

namespace tw::app {
namespace {

// The property that marks a widget as a layout-only container.
constexpr const char* kLayoutOnlyProperty = "tw_layout_only";

// A container with nothing to say: no name, no description.
class LayoutOnlyAccessible : public QAccessibleWidget {
 public:
  explicit LayoutOnlyAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}

  QString text(QAccessible::Text) const override { return {}; }
};

// An accessible object that stands for nothing: it holds an id while a widget gets its new
// one, so that the widget cannot be handed its old id back.
class IdHolder : public QAccessibleObject {
 public:
  explicit IdHolder(QObject* object) : QAccessibleObject(object) {}

  QAccessibleInterface* parent() const override { return nullptr; }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessible::Role role() const override { return QAccessible::NoRole; }
  QAccessible::State state() const override { return {}; }
  QString text(QAccessible::Text) const override { return {}; }
};

QAccessibleInterface* RolesFactory(const QString& class_name, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) {
    return nullptr;
  }
  if (class_name == QLatin1String("tw::app::StillImage") ||
      class_name == QLatin1String("tw::app::AnimatedImage")) {
    return new QAccessibleWidget(widget, QAccessible::Graphic);
  }
  if (object->property(kLayoutOnlyProperty).toBool()) {
    return new LayoutOnlyAccessible(widget);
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
  static bool installed = false;
  if (!installed) {
    installed = true;
    QAccessible::installFactory(&RolesFactory);
  }
}

void MarkAsLayoutOnly(QWidget& widget) {
  widget.setProperty(kLayoutOnlyProperty, true);
  // An interface made before the mark (for an early event) would keep the widget's role.
  if (QAccessible::isActive()) {
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
    if (made != nullptr && made->role() != QAccessible::Client) {
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
  }
}

void SetAccessibleDescription(QWidget& widget, const QString& description) {
  if (widget.accessibleDescription() == description) {
    return;
  }
  widget.setAccessibleDescription(description);
  QAccessibleEvent changed(&widget, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

void AnnounceFocusAnew(QWidget& widget) {
  QAccessibleInterface* old = QAccessible::queryAccessibleInterface(&widget);
  if (old == nullptr) {
    return;
  }
  const QAccessible::Id old_id = QAccessible::uniqueId(old);
  QObject holder;
  const QAccessible::Id held = QAccessible::registerAccessibleInterface(new IdHolder(&holder));
  QAccessible::deleteAccessibleInterface(old_id);
  QAccessible::queryAccessibleInterface(&widget);  // made anew, with a new id
  QAccessible::deleteAccessibleInterface(held);
  QAccessibleEvent focus(&widget, QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
}

}  // namespace tw::app
