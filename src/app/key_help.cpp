/*
 * Holds the help window's table of keys, each pairing a key or key combination with Polish text
 * describing what it does, and hands the table out as a read-only span.
 */
#include "app/key_help.h"

namespace tw::app {
namespace {

// The order here is the order KeyTable gives; the strings are literals with static storage, so the
// returned views outlive every call.
constexpr KeyHelp kKeys[] = {
    {"1, 2, 3, 4", "wybiera odpowiedź o tym numerze"},
    {"\u2191 \u2193 \u2190 \u2192 (strzałki)", "idzie w tym kierunku"},
    {"Enter",
     "po podniesieniu przedmiotu idzie dalej; na końcu gry pokazuje wynik i pyta o nową grę"},
    {"F10, Shift+F10, klawisz Menu",
     "otwiera menu; strzałki i Enter albo podkreślona litera wybierają polecenie, Esc je zamyka"},
    {"F1", "otwiera to okno pomocy (także w oknie powitalnym)"},
    {"Ctrl+O", "otwiera plik z grą"},
    {"Ctrl+P", "zaczyna tę samą grę od początku"},
    {"Ctrl+S", "kończy grę i wraca do okna powitalnego"},
    {"Ctrl+A", "pokazuje informacje o grze i jej autorze"},
    {"Ctrl+R", "pokazuje plik Readme gry (gdy gra go ma)"},
    {"F5", "zapisuje grę w miejscu, w którym jesteś (każda gra ma jeden taki zapis)"},
    {"F9", "wraca do zapisanej gry: do zapisanego miejsca, z jego punktami i przedmiotami"},
    {"Ctrl+Z", "cofa ostatni ruch; ruch po ruchu można cofnąć się aż do początku gry"},
    {"Esc", "zamyka okno pomocy, okno Readme, informacje o grze i okno \u201eO programie\u201d"},
    {"Alt+F4",
     "zamyka okno; zamknięcie okna gry albo okna powitalnego kończy program, innych okien nie"},
    {"Tab, Shift+Tab, spacja, Enter",
     "w oknie powitalnym przechodzą między przyciskami i naciskają wybrany"},
};

}  // namespace

// The array converts to a span of all 16 rows with its size included, so callers need no
// terminator.
std::span<const KeyHelp> KeyTable() {
  return kKeys;
}

}  // namespace tw::app
