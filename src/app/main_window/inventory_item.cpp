#include "app/main_window/inventory_item.h"

#include <QTextDocument>

namespace tw::app {
namespace {

// A game's text as a tooltip shows it: the same characters, never markup. Tooltips take any
// text that looks like HTML for rich text (which loads the files its <img> tags name), so
// such a text goes in escaped, on one line as a plain tooltip keeps it; others go as they are.
QString PlainToolTip(const QString& text) {
  if (!Qt::mightBeRichText(text)) {
    return text;
  }
  return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped());
}

}  // namespace

InventoryItem::InventoryItem(const QIcon& icon, const QString& caption, QString description,
                             int image_index)
    : QListWidgetItem(icon, caption),
      m_description(std::move(description)),
      m_image_index(image_index) {
  setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

QVariant InventoryItem::data(int role) const {
  switch (role) {
    case Qt::UserRole:
      return m_description;
    case Qt::UserRole + 1:
      return m_image_index;
    case Qt::ToolTipRole:
      return m_description.isEmpty() ? QVariant() : QVariant(PlainToolTip(m_description));
    case Qt::AccessibleDescriptionRole:
      return m_description.isEmpty() ? QVariant() : QVariant(m_description);
    default:
      return QListWidgetItem::data(role);
  }
}

}  // namespace tw::app
