#pragma once

#include <QListWidgetItem>
#include <QString>

namespace tw::app {

// One row of the inventory: the item's icon and caption, its description (Qt::UserRole) and
// the index of its picture in the window's image list (Qt::UserRole + 1). The description's
// tooltip and its text for screen readers are made when asked for, not kept three times over,
// so that thousands of rows are added quickly.
class InventoryItem : public QListWidgetItem {
 public:
  InventoryItem(const QIcon& icon, const QString& caption, QString description, int image_index);

  // The description for Qt::UserRole, Qt::ToolTipRole (as plain text) and
  // Qt::AccessibleDescriptionRole (none when it is empty), the image index for
  // Qt::UserRole + 1, anything else as any row keeps it.
  QVariant data(int role) const override;

 private:
  QString m_description;
  int m_image_index;
};

}  // namespace tw::app
