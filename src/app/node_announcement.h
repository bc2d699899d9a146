#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tw::app {

class ImageButton;
class TFGra;

// One action the shown node offers: its button and its accessible name ("1: Wejdź do
// karczmy", "W górę", "Dalej", "Koniec gry").
struct OfferedAction {
  ImageButton* button = nullptr;
  QString name;
};

// What a player without sight is told about the shown node: its text, the messages that came
// with it (an item added), the actions on offer in the window's order, and those actions in
// one sentence.
struct NodeAnnouncement {
  QString text;
  QStringList messages;
  std::vector<OfferedAction> actions;
  QString summary;

  // The control that takes the focus: the first action on offer, or null when none is.
  ImageButton* FirstAction() const;
  // The focused control's name while it announces the node: the text, the messages and the
  // action's own name, one to a line.
  QString FocusName(const QString& own_name) const;
};

// The node the window shows now, with `messages` (banners that came with it).
NodeAnnouncement DescribeNode(const TFGra& window, QStringList messages);

// The caption of an action button as the player sees it: the choice's label ("Wybór N" when
// it has none), the direction, "Dalej" or "Koniec gry"; empty for other buttons.
QString ActionCaption(const TFGra& window, const ImageButton* button);

// The inventory in one sentence: each item's name with its description, or that it is empty.
QString InventorySummary(const TFGra& window);

}  // namespace tw::app
