#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tw::app {

class ImageButton;
class MainWindow;

// One action the shown node offers: its button and its accessible name ("1. Wejdź do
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
  // action's own name, one to a line, as a screen reader should say them (SpokenText).
  QString FocusName(const QString& own_name) const;
};

// The node the window shows now, with `messages` (banners that came with it).
NodeAnnouncement DescribeNode(const MainWindow& window, QStringList messages);

// The caption of an action button as the player sees it: the choice's label ("Wybór N" when
// it has none), the direction, "Dalej" or "Koniec gry"; empty for other buttons.
QString ActionCaption(const MainWindow& window, const ImageButton* button);

// `text` as a screen reader should say it at its usual punctuation level, which reads some
// marks out as words: a dash standing alone between words (a dialogue dash, "- Młyn? -
// karczmarz ścisza głos.") becomes a pause, a comma after a word and nothing after
// punctuation or at a line's start, not "minus"; a colon or semicolon before a space becomes
// a comma, not "dwukropek". Hyphens inside words and signs before numbers stay.
QString SpokenText(const QString& text);

// The inventory in one sentence: each item's name with its description, or that it is empty.
QString InventorySummary(const MainWindow& window);

}  // namespace tw::app
