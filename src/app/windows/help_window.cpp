/*
 * Builds a non-modal help dialog holding an HTML guide in a read-only text browser, with a close
 * button below it. GuideHtml assembles the guide from fixed Polish paragraphs, each escaped from
 * UTF-8 before it is inserted. It adds two-column tables made by Table: the rows of KeyTable() and
 * the menu commands listed here. The HTML is built once, in the constructor, so the window keeps
 * the key list it had then. ShowHelp brings back the same instance, and the close button rejects,
 * which only hides it.
 */
#include "app/windows/help_window.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/windows/key_help.h"

namespace tw::app {
namespace {

// The window's first client size, in pixels: it must fit a 800 x 600 screen with its frame.
constexpr int kWidth = 480;
constexpr int kHeight = 440;

// All guide text passes through here, so '<', '&' and quotes in it stay plain text. The literals
// are UTF-8, hence fromUtf8.
QString Escaped(const char* utf8) {
  return QString::fromUtf8(utf8).toHtmlEscaped();
}

// The menu's commands and what they do, in the menu's order.
constexpr KeyHelp kMenuCommands[] = {
    {"Otwórz plik z grą", "wybiera plik gry (.mud) i zaczyna ją od początku"},
    {"Zagraj ponownie", "zaczyna bieżącą grę od nowa: punkty i przedmioty przepadają"},
    {"Koniec gry", "zatrzymuje muzykę i wraca do okna powitalnego"},
    {"Informacje o grze", "tytuł, autor i jego adresy"},
    {"Plik Readme", "plik Readme.txt dołączony do gry (gdy gra go ma)"},
    {"O programie", "nazwa i autor programu"},
    {"Koniec", "kończy program"},
};

// Each row puts the keys in bold beside their action. Both cells are top-aligned, so an action
// that wraps keeps its keys beside its first line. An empty span gives a table with no rows.
QString Table(std::span<const KeyHelp> rows) {
  QString html = QStringLiteral("<table cellspacing='0' cellpadding='3'>");
  for (const KeyHelp& row : rows) {
    html += QStringLiteral("<tr><td valign='top'><b>") + Escaped(row.keys) +
            QStringLiteral("</b></td><td valign='top'>") + Escaped(row.action) +
            QStringLiteral("</td></tr>");
  }
  return html + QStringLiteral("</table>");
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("System Pomocy"));
  // Non-modal, so other windows keep taking input while the guide stays open.
  setModal(false);
  Text = new QTextBrowser(this);
  Text->setObjectName(QStringLiteral("HelpText"));
  // The browser follows no link itself. The guide holds no anchors, since every text is escaped,
  // so nothing ever navigates away from it.
  Text->setOpenLinks(false);
  Text->setHtml(GuideHtml());
  CloseButton = new QPushButton(QStringLiteral("Zamknij"), this);
  CloseButton->setDefault(true);
  // reject hides the dialog. Escape goes through QDialog's own handling to the same reject.
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text);
  layout->addWidget(CloseButton, 0, Qt::AlignRight);
  // This is the dialog's whole size; the layout's margins are counted inside it.
  resize(kWidth, kHeight);
}

void HelpWindow::ShowHelp() {
  // show, raise and activateWindow together bring either a hidden window or one already open to
  // the front.
  show();
  raise();
  activateWindow();
  // Focus on the default button lets Enter or Space close the guide at once.
  CloseButton->setFocus();
}

QString HelpWindow::GuideHtml() {
  QString html;
  html += QStringLiteral("<h3>Jak grać</h3><p>") +
          Escaped(
              "Gra prowadzi cię od miejsca do miejsca. Każde ma kilka linijek tekstu, czasem "
              "obrazek albo animację i dźwięk. Pod tekstem wybierasz, co dalej: jedną z "
              "ponumerowanych odpowiedzi, kierunek, podniesienie przedmiotu albo koniec gry. "
              "Niesione przedmioty widać po prawej; niektóre ruchy ich wymagają, a pasek na "
              "dole okna mówi, gdy czegoś brakuje. Za ruchy dostajesz punkty, a na końcu "
              "dowiesz się, ile ich zdobyłeś, i możesz zagrać jeszcze raz.") +
          QStringLiteral("</p>");
  // The keys section is taken from KeyTable(), so it lists whatever that table holds when the
  // guide is built.
  html += QStringLiteral("<h3>Klawisze</h3>") + Table(KeyTable());
  html += QStringLiteral("<h3>Zapis gry</h3><p>") +
          Escaped(
              "Gra zapamiętuje się po każdym ruchu, więc nic nie ginie, nawet gdy program "
              "zostanie zamknięty, przerwany albo wyłączony razem z komputerem. Gdy otworzysz "
              "tę samą grę następnym razem, program zapyta, czy wrócić tam, gdzie skończyłeś. "
              "Tak samo pamięta grę, którą opuścisz, otwierając inną albo kończąc ją z menu. "
              "Ten zapis nie zastępuje zapisu spod F5. Zapisy leżą w folderze "
              "~/.local/share/talewright/saves (albo $XDG_DATA_HOME/talewright/saves).") +
          QStringLiteral("</p>");
  // The menu table follows its short paragraph within the same section, in kMenuCommands order.
  html += QStringLiteral("<h3>Polecenia menu</h3><p>") +
          Escaped("Menu otwiera przycisk menu u góry okna gry albo klawisz F10.") +
          QStringLiteral("</p>") + Table(kMenuCommands);
  html += QStringLiteral("<h3>Gra bez wzroku i bez myszy</h3><p>") +
          Escaped(
              "Po każdym ruchu fokus staje na pierwszym możliwym ruchu, a czytnik ekranu "
              "(na przykład Orca) czyta tekst miejsca i możliwe ruchy. Tab przechodzi między "
              "ruchami, inwentarzem i przyciskiem menu. Kto nie używa czytnika ekranu, włącza "
              "mowę programu klawiszem Ctrl+T. Historia gry (Ctrl+H) pozwala przeczytać "
              "jeszcze raz wszystko, co się wydarzyło.") +
          QStringLiteral("</p>");
  html += QStringLiteral("<h3>Skąd dźwięk</h3><p>") +
          Escaped(
              "Dźwięki i muzyka w tle grają na domyślnym urządzeniu dźwiękowym (przez SDL). "
              "Muzykę MIDI gra syntezator FluidSynth z bankiem brzmień TimGM6mb (pakiet "
              "timgm6mb-soundfont); inny bank brzmień wskazuje zmienna SDL_SOUNDFONTS. Bez "
              "urządzenia dźwiękowego gra toczy się dalej w ciszy, a pasek na dole okna raz "
              "mówi dlaczego.") +
          QStringLiteral("</p>");
  return html;
}

}  // namespace tw::app
