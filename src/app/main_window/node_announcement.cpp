/*
 * Builds what a screen reader is told about the current game node: the node text, any messages,
 * and the enabled, visible action buttons of the page shown in the action panel, each with a
 * spoken name. DescribeNode gathers these into a NodeAnnouncement with a one-sentence summary.
 * FocusName and the summary pass through SpokenText, which turns colons, semicolons and lone
 * dashes into commas. Buttons and pages are identified by comparing pointers with MainWindow's, so
 * the order of the lists here sets the order in which actions are named.
 */
#include "app/main_window/node_announcement.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include "app/main_window/main_window.h"
#include "app/widgets/image_button.h"

namespace tw::app {
namespace {

// The action buttons of a page, in the order the window shows and Tab visits them.
std::vector<ImageButton*> PageButtons(const MainWindow& window, const QWidget* page) {
  // A page that matches none of MainWindow's page widgets gives no buttons, and Summary then says
  // that no move is offered.
  if (page == window.ActionPageWidget(engine::ActionPage::Choices)) {
    return {window.Button(skin::Control::Choice1), window.Button(skin::Control::Choice2),
            window.Button(skin::Control::Choice3), window.Button(skin::Control::Choice4)};
  }
  if (page == window.ActionPageWidget(engine::ActionPage::Directions)) {
    return {window.Button(skin::Control::Up), window.Button(skin::Control::Down),
            window.Button(skin::Control::Left), window.Button(skin::Control::Right)};
  }
  if (page == window.ActionPageWidget(engine::ActionPage::Item)) {
    return {window.Button(skin::Control::ItemButton)};
  }
  if (page == window.ActionPageWidget(engine::ActionPage::End)) {
    return {window.Button(skin::Control::EndButton)};
  }
  return {};
}

QString ChoiceName(const MainWindow& window, const ImageButton* button) {
  const ImageButton* const buttons[] = {
      window.Button(skin::Control::Choice1), window.Button(skin::Control::Choice2),
      window.Button(skin::Control::Choice3), window.Button(skin::Control::Choice4)};
  // Only the four choice buttons get a number, 1 to 4 in control order. Any other button gives an
  // empty string, which DescribeNode takes as its cue to use ActionCaption.
  for (int i = 0; i < 4; ++i) {
    if (buttons[i] == button) {
      const QString caption = ActionCaption(window, button);
      return QStringLiteral("%1. %2").arg(i + 1).arg(caption);
    }
  }
  return {};
}

// The actions in one sentence, worded without colons and semicolons, which a screen reader
// at its usual punctuation level reads out as words.
QString Summary(const MainWindow& window, const QWidget* page,
                const std::vector<OfferedAction>& actions) {
  if (actions.empty()) {
    return QStringLiteral("Nie ma tu żadnego ruchu.");
  }
  QStringList names;
  for (const OfferedAction& action : actions) {
    names.append(action.name);
  }
  if (page == window.ActionPageWidget(engine::ActionPage::Choices)) {
    return QStringLiteral("Do wyboru %1.").arg(names.join(QStringLiteral(", ")));
  }
  if (page == window.ActionPageWidget(engine::ActionPage::Directions)) {
    // Direction names are joined in the middle of a sentence, so the first letter of each is
    // lowered.
    for (QString& name : names) {
      name[0] = name[0].toLower();
    }
    return QStringLiteral("Możesz iść %1.").arg(names.join(QStringLiteral(", ")));
  }
  if (page == window.ActionPageWidget(engine::ActionPage::Item)) {
    return QStringLiteral("Enter, dalej.");
  }
  // Any other page with actions can only be the end page, because PageButtons gives buttons to no
  // other remaining page.
  return QStringLiteral("Enter, koniec gry.");
}

bool IsDash(QChar c) {
  return c == QLatin1Char('-') || c == QChar(0x2013) || c == QChar(0x2014);
}

}  // namespace

ImageButton* NodeAnnouncement::FirstAction() const {
  return actions.empty() ? nullptr : actions.front().button;
}

// Empty node text is left out. The messages and then own_name follow it, one per line, and the
// whole is rewritten by SpokenText.
QString NodeAnnouncement::FocusName(const QString& own_name) const {
  QStringList lines;
  if (!text.isEmpty()) {
    lines.append(text);
  }
  lines.append(messages);
  lines.append(own_name);
  return SpokenText(lines.join(QLatin1Char('\n')));
}

QString SpokenText(const QString& text) {
  QString spoken;
  spoken.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A colon or semicolon becomes a comma only when a space or the end of the text follows, so
    // "12:30" stays as it is.
    const bool space_after = i + 1 == text.size() || text[i + 1].isSpace();
    if ((c == QLatin1Char(':') || c == QLatin1Char(';')) && space_after) {
      spoken.append(QLatin1Char(','));
      continue;
    }
    // A dash counts as alone when whitespace or the edge of the text lies on both sides. "a – b"
    // becomes "a, b", while a hyphenated word stays as it is.
    const bool alone_dash = IsDash(c) && (i == 0 || text[i - 1].isSpace()) && space_after;
    if (!alone_dash) {
      spoken.append(c);
      continue;
    }
    // The pause falls after the word before the dash; the spaces around it become one.
    while (!spoken.isEmpty() && spoken.back() == QLatin1Char(' ')) {
      spoken.chop(1);
    }
    if (!spoken.isEmpty() && spoken.back().isLetterOrNumber()) {
      spoken.append(QLatin1Char(','));
    }
    if (i + 1 < text.size() && text[i + 1] == QLatin1Char(' ')) {
      ++i;
    }
    const bool word_follows = i + 1 < text.size() && !text[i + 1].isSpace();
    // No space is added at the start or after a newline, so a dash that opens a line leaves the
    // next word at the line's start.
    if (word_follows && !spoken.isEmpty() && spoken.back() != QLatin1Char('\n')) {
      spoken.append(QLatin1Char(' '));
    }
  }
  return spoken;
}

QString ActionCaption(const MainWindow& window, const ImageButton* button) {
  const ImageButton* const choices[] = {
      window.Button(skin::Control::Choice1), window.Button(skin::Control::Choice2),
      window.Button(skin::Control::Choice3), window.Button(skin::Control::Choice4)};
  const QLabel* const labels[] = {
      window.Label(skin::Control::ChoiceLabel1), window.Label(skin::Control::ChoiceLabel2),
      window.Label(skin::Control::ChoiceLabel3), window.Label(skin::Control::ChoiceLabel4)};
  for (int i = 0; i < 4; ++i) {
    if (choices[i] == button) {
      // An empty choice label falls back to a numbered name, so the button always has something to
      // read out.
      return labels[i]->text().isEmpty() ? QStringLiteral("Wybór %1").arg(i + 1)
                                         : labels[i]->text();
    }
  }
  if (button == window.Button(skin::Control::Up)) {
    return QStringLiteral("W górę");
  }
  if (button == window.Button(skin::Control::Down)) {
    return QStringLiteral("W dół");
  }
  if (button == window.Button(skin::Control::Left)) {
    return QStringLiteral("W lewo");
  }
  if (button == window.Button(skin::Control::Right)) {
    return QStringLiteral("W prawo");
  }
  if (button == window.Button(skin::Control::ItemButton)) {
    return QStringLiteral("Dalej");
  }
  if (button == window.Button(skin::Control::EndButton)) {
    return QStringLiteral("Koniec gry");
  }
  return {};
}

NodeAnnouncement DescribeNode(const MainWindow& window, QStringList messages) {
  NodeAnnouncement node;
  node.text = window.NodeText()->toPlainText();
  node.messages = std::move(messages);
  const QWidget* page = window.ActionPanel()->currentWidget();
  for (ImageButton* button : PageButtons(window, page)) {
    // Visible once the window shows: the window itself may still be hidden.
    if (!button->isVisibleTo(&window) || !button->isEnabled()) {
      continue;
    }
    const QString choice = ChoiceName(window, button);
    // Choice buttons are named with their number through ChoiceName; all other buttons get their
    // ActionCaption.
    node.actions.push_back({button, choice.isEmpty() ? ActionCaption(window, button) : choice});
  }
  node.summary = SpokenText(Summary(window, page, node.actions));
  return node;
}

QString InventorySummary(const MainWindow& window) {
  const QListWidget& list = *window.InventoryList();
  // Entries with an accessible description are read as "name: description", others by text alone.
  // The entries are joined with semicolons and are not passed through SpokenText.
  if (list.count() == 0) {
    return QStringLiteral("Inwentarz jest pusty.");
  }
  QStringList items;
  for (int i = 0; i < list.count(); ++i) {
    const QListWidgetItem* item = list.item(i);
    const QString description = item->data(Qt::AccessibleDescriptionRole).toString();
    items.append(description.isEmpty() ? item->text()
                                       : QStringLiteral("%1: %2").arg(item->text(), description));
  }
  return QStringLiteral("Inwentarz: %1.").arg(items.join(QStringLiteral("; ")));
}

}  // namespace tw::app
